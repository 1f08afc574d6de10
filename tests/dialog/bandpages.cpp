/*
 * Builds a small catalogue whose pages hold a known number of entries matching "bandit", so that a
 * test can work out the match count after each page of a search.
 */
#include "tests/dialog/bandpages.h"

#include "tests/support/tempcatalogue.h"

#include <string>

namespace morvane::testkit {
namespace {

std::string bandEntry(const std::string& anchor, const std::string& name)
{
    return "<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html#" + anchor + "\">" + name
         + "</a><BR>\r\n";
}

} // namespace

void writeBandPages(const TempCatalogue& catalogue, const std::vector<int>& matchesPerPage)
{
    std::string list;
    for (std::size_t page = 0; page < matchesPerPage.size(); ++page) {
        const std::string name = "index" + std::to_string(page) + ".html";
        std::string lines = "<HTML><BODY>\r\n";
        for (int band = 0; band < matchesPerPage[page]; ++band) {
            // Numbered from 0 on each page: counts {3, 0} give index0.html the entries Bandit 0 to
            // Bandit 2 and index1.html none but "Other".
            lines += bandEntry("b" + std::to_string(band), "Bandit " + std::to_string(band));
        }
        lines += bandEntry("x", "Other");
        catalogue.write(name, lines + "</BODY></HTML>\r\n");
        list += name + "\r\n";
    }
    catalogue.write("bandfilelist.txt", list);
}

} // namespace morvane::testkit
