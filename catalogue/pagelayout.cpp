/*
 * Builds the markup that catalogue pages have in common. openPage writes the head and opens the
 * body, the caller adds its content, and closePage must come last to close what openPage opened.
 * The other functions return strings and leave it to the caller to place them.
 */
#include "pagelayout.h"

#include "cataloguemodel.h"
#include "textfile.h"

namespace morvane {

void openPage(TextFile& page, const PageHead& head)
{
    page.add("<HTML><HEAD>");
    page.add(head.titleLine);
    page.add("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">");
    page.add("<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"" + std::string(head.rootPrefix)
             + "standard.css\" TITLE=\"standard\">");
    page.add("</HEAD>");
    const std::string bodyClass = head.bodyClass.empty() ? "" : " CLASS=\"" + std::string(head.bodyClass) + "\"";
    page.add("<BODY" + bodyClass + " BGCOLOR=\"#FFFFFF\" link=\"#006666\" text=\"#663300\" vlink=\"#CC33FF\">");
}

void closePage(TextFile& page)
{
    page.add("</BODY></HTML>");
}

// The title goes in unescaped, so it must already be HTML.
std::string titleLine(std::string_view title)
{
    return "<TITLE>Morvane: " + std::string(title) + "</TITLE>";
}

// Expects indexPages to hold scale pages for each letter, in alphabetical order: with a scale of
// 3, C is letter 2 and its first page is at 6. An empty current matches no letter, so all 26 are
// linked.
std::string letterBar(const Catalogue& catalogue, std::optional<char> current, std::string_view target)
{
    const std::string targetAttribute = target.empty() ? "" : " target=\"" + std::string(target) + "\"";
    std::string bar = "<P class=\"letters\">";
    for (std::size_t letter = 0; letter < 26; ++letter) {
        const char name = static_cast<char>('A' + letter);
        if (current == name) {
            bar += "<B>";
            bar += name;
            bar += "</B>";
        } else {
            const auto& firstIndexPage = catalogue.indexPages[letter * static_cast<std::size_t>(catalogue.scale)];
            bar += "<a href=\"" + firstIndexPage.fileName + "\"" + targetAttribute + ">" + name + "</a>";
        }
        bar += letter + 1 < 26 ? " " : "";
    }
    return bar + "</P>";
}

std::string pageLabel(const MainPage& page)
{
    return "Page " + std::string(1, page.letter) + std::to_string(page.number);
}

std::string activeYears(const Band& band)
{
    return std::to_string(band.formed) + "&ndash;" + std::to_string(band.split);
}

} // namespace morvane
