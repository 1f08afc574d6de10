/*
 * Turns one entry of the catalogue's mainPages into a finished HTML page. write() looks up the
 * page and its index page, puts the same pager line above and below the content, and calls
 * addSection for each band in the page's run of catalogue_.bands. The links from contents() find
 * their targets because addSection writes the same band.anchor. Everything is appended to one
 * TextFile, so the order of the calls is the order on the page.
 */
#include "mainpagewriter.h"

#include "cataloguemodel.h"
#include "htmltext.h"
#include "pagelayout.h"

namespace morvane {
namespace {

// The h3 tag has 17 characters, the font tag 51 and the b tag 3, which makes 71. An edit that
// changes the length stops the build here.
static_assert(MainPageWriter::headingMarker.size() == 71);

// Cells must arrive with their own TD tags, since only the row tags are added here.
void addRow(TextFile& file, std::initializer_list<std::string> cells)
{
    file.add("<TR>");
    for (const auto& cell : cells) {
        file.add(cell);
    }
    file.add("</TR>");
}

} // namespace

MainPageWriter::MainPageWriter(const Catalogue& catalogue)
    : catalogue_(catalogue)
{
}

// position must be below mainPages.size(); it is used as an index without a check.
TextFile MainPageWriter::write(std::size_t position) const
{
    const auto& page = catalogue_.mainPages[position];
    const auto& index = catalogue_.indexPages[page.indexPage];
    TextFile file(page.fileName);
    openPage(file, {titleLine("Bands - " + pageLabel(page)), "", ""});
    file.add("<P class=\"crumbs\"><a href=\"welcome.html\">Morvane</a> &rsaquo; <a href=\"" + index.fileName
             + "\">Bands &ndash; " + std::string(1, page.letter) + "</a> &rsaquo; " + pageLabel(page) + "</P>");
    file.add(pager(position));
    file.add(contents(page));
    // One rule goes here and one after each section, so three bands give four rules and the lower
    // pager follows the last.
    file.add("<HR class=\"rule\">");
    for (std::size_t band = page.firstBand; band < page.firstBand + page.bandCount; ++band) {
        addSection(file, catalogue_.bands[band]);
        file.add("<HR class=\"rule\">");
    }
    file.add(pager(position));
    closePage(file);
    return file;
}

std::string MainPageWriter::pager(std::size_t position) const
{
    const auto& page = catalogue_.mainPages[position];
    const auto& index = catalogue_.indexPages[page.indexPage];
    // position > 0 is tested first because position - 1 on an unsigned 0 would wrap to a huge
    // index. Comparing letters keeps the pager within one letter, which relies on the pages of a
    // letter being neighbours in mainPages. On B1, right after A4, the back link leads to the
    // index page and not to A4.
    const bool hasPrevious = position > 0 && catalogue_.mainPages[position - 1].letter == page.letter;
    const bool hasNext =
        position + 1 < catalogue_.mainPages.size() && catalogue_.mainPages[position + 1].letter == page.letter;
    const std::string back = hasPrevious ? catalogue_.mainPages[position - 1].fileName : index.fileName;
    const std::string backText = hasPrevious ? pageLabel(catalogue_.mainPages[position - 1]) : "Index";

    std::string line = "<P class=\"pager\"><a href=\"" + back
                     + "\"><img src=\"prev.gif\" width=\"30\" height=\"30\" "
                       "border=\"0\" align=\"middle\" alt=\"Back\"></a> <a href=\""
                     + back + "\">" + backText + "</a>";
    line += " &middot; <B>" + pageLabel(page) + "</B>";
    if (hasNext) {
        const auto& next = catalogue_.mainPages[position + 1];
        line += " &middot; <a href=\"" + next.fileName + "\">" + pageLabel(next) + " &rsaquo;</a>";
    }
    line += " &middot; <a href=\"" + index.fileName + "\">Index " + std::string(1, page.letter) + "</a></P>";
    return line;
}

std::string MainPageWriter::contents(const MainPage& page) const
{
    std::string line = "<P class=\"contents\">On this page: ";
    for (std::size_t band = page.firstBand; band < page.firstBand + page.bandCount; ++band) {
        if (band > page.firstBand) {
            line += " &middot; ";
        }
        line += "<a href=\"#" + catalogue_.bands[band].anchor + "\">" + bandNameHtml(catalogue_.bands[band]) + "</a>";
    }
    return line + "</P>";
}

// The style and the paragraphs go in as they stand, so they must already be HTML; town and region
// are escaped here.
void MainPageWriter::addSection(TextFile& file, const Band& band) const
{
    file.add("<a name=\"" + band.anchor + "\"></a>");
    file.add(std::string(headingMarker) + bandNameHtml(band) + std::string(headingEnd));
    file.add("<P class=\"facts\"><B>From:</B> " + escapeHtml(band.town) + ", " + escapeHtml(band.region)
             + " &middot; <B>Active:</B> " + activeYears(band) + " &middot; <B>Style:</B> " + band.style + "</P>");
    for (const auto& paragraph : band.paragraphs) {
        file.add(paragraph);
    }
    addPersonnel(file, band);
    addDiscography(file, band);
}

// The heading row is written even when the band has no members.
void MainPageWriter::addPersonnel(TextFile& file, const Band& band)
{
    file.add("<table class=\"personnel\" border=\"0\" cellspacing=\"0\" cellpadding=\"3\">");
    addRow(file, {"<TD WIDTH=250><B>Personnel</B></TD>", "<TD WIDTH=150><B>Instrument</B></TD>"});
    for (const auto& member : band.members) {
        addRow(file, {"<TD WIDTH=250>" + escapeHtml(member.name) + "</TD>",
                      "<TD WIDTH=150>" + escapeHtml(member.instrument) + "</TD>"});
    }
    file.add("</table>");
}

void MainPageWriter::addDiscography(TextFile& file, const Band& band)
{
    file.add("<table class=\"discography\" border=\"0\" cellspacing=\"0\" cellpadding=\"3\">");
    addRow(file, {"<TD WIDTH=50><B>Format</B></TD>", "<TD WIDTH=300><B>Title</B></TD>",
                  "<TD WIDTH=250><B>Label</B></TD>", "<TD><B>Year</B></TD>"});
    for (const auto& record : band.records) {
        addRow(file,
               {"<TD WIDTH=50><B>" + escapeHtml(record.format) + "</B></TD>",
                "<TD WIDTH=300>" + escapeHtml(record.title) + "</TD>",
                "<TD WIDTH=250>" + escapeHtml(record.label) + "</TD>", "<TD>" + std::to_string(record.year) + "</TD>"});
    }
    file.add("</table>");
}

} // namespace morvane
