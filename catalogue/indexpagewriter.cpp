/*
 * Renders one index page, which covers all or part of a letter's bands. write() adds the frame and
 * a summary, addPageGroup() adds a block for each main page, and entryLine() a line for each band.
 * All of this relies on runs in the catalogue: an index page covers pageCount neighbouring main
 * pages, and a main page bandCount neighbouring bands. No run may be empty, because its last
 * element is found at the count minus one. The catalogue is held by reference and must outlive the
 * writer.
 */
#include "indexpagewriter.h"

#include "cataloguemodel.h"
#include "htmltext.h"
#include "pagelayout.h"

namespace morvane {
namespace {

// Replaces spaces everywhere, inside tags as well, so it may only be given HTML whose tags contain
// none. Band names qualify, since the only tag added to them is a plain SUP.
std::string withNonBreakingSpaces(std::string html)
{
    std::string joined;
    for (const char c : html) {
        if (c == ' ') {
            joined += "&nbsp;";
        } else {
            joined += c;
        }
    }
    return joined;
}

} // namespace

IndexPageWriter::IndexPageWriter(const Catalogue& catalogue)
    : catalogue_(catalogue)
{
}

TextFile IndexPageWriter::write(const IndexPage& index) const
{
    TextFile page(index.fileName);
    openPage(page, {titleLine(heading(index)), "", ""});
    page.add("<P class=\"crumbs\"><a href=\"welcome.html\">Morvane</a> &rsaquo; Bands &rsaquo; "
             + std::string(1, index.letter) + "</P>");
    page.add(letterBar(catalogue_, index.letter, ""));
    page.add("<H1>" + heading(index) + "</H1>");

    const auto& firstPage = catalogue_.mainPages[index.firstPage];
    const auto& lastPage = catalogue_.mainPages[index.firstPage + index.pageCount - 1];
    // Counts from the first band of the first page to the end of the last page, so pages in
    // between are included. If the first page starts at band 40 and the last holds 12 bands from
    // 58, that is 58 + 12 - 40 = 30.
    const auto bandCount = lastPage.firstBand + lastPage.bandCount - firstPage.firstBand;
    page.add("<P class=\"summary\">" + std::to_string(bandCount) + " bands on " + std::to_string(index.pageCount)
             + (index.pageCount == 1 ? " page" : " pages") + ", from "
             + bandNameHtml(catalogue_.bands[firstPage.firstBand]) + " to "
             + bandNameHtml(catalogue_.bands[lastPage.firstBand + lastPage.bandCount - 1])
             + ". Follow a name to its entry: history, personnel and discography.</P>");
    // The links between parts stand both above and below the groups, and a letter on a single
    // index page has none.
    if (index.parts > 1) {
        page.add(partsBar(index));
    }
    for (std::size_t mainPage = index.firstPage; mainPage < index.firstPage + index.pageCount; ++mainPage) {
        addPageGroup(page, mainPage);
    }
    if (index.parts > 1) {
        page.add(partsBar(index));
    }
    page.add("<HR class=\"rule\">");
    page.add(letterBar(catalogue_, index.letter, ""));
    page.add("<P class=\"colophon\">Morvane &middot; a reference catalogue of bands, line-ups and records</P>");
    closePage(page);
    return page;
}

// The result is finished HTML with an entity in it, used for both the title and the H1, so it must
// not be escaped again.
std::string IndexPageWriter::heading(const IndexPage& index) const
{
    std::string text = "Bands &ndash; " + std::string(1, index.letter);
    if (index.parts > 1) {
        text += " (part " + std::to_string(index.part) + " of " + std::to_string(index.parts) + ")";
    }
    return text;
}

void IndexPageWriter::addPageGroup(TextFile& page, std::size_t mainPage) const
{
    const auto& main = catalogue_.mainPages[mainPage];
    const auto& first = catalogue_.bands[main.firstBand];
    const auto& last = catalogue_.bands[main.firstBand + main.bandCount - 1];
    page.add("<H2 class=\"pagegroup\"><a href=\"" + main.fileName + "\">" + pageLabel(main)
             + "</a> <span class=\"range\">" + bandNameHtml(first) + " &ndash; " + bandNameHtml(last) + "</span></H2>");
    page.add("<P class=\"entries\">");
    for (std::size_t band = main.firstBand; band < main.firstBand + main.bandCount; ++band) {
        page.add(entryLine(band));
    }
    page.add("</P>");
}

std::string IndexPageWriter::entryLine(std::size_t bandIndex) const
{
    const auto& band = catalogue_.bands[bandIndex];
    auto name = bandNameHtml(band);
    // Only the visible name is changed; the address in the link is built separately and keeps its
    // form.
    if (band.nonBreakingInIndex) {
        name = withNonBreakingSpaces(std::move(name));
    }
    return std::string(bullet) + " <a href=\"" + sectionAddress(band, catalogue_.mainPages[band.page]) + "\">" + name
         + "</a> <span class=\"years\">" + activeYears(band) + "</span><BR>";
}

std::string IndexPageWriter::partsBar(const IndexPage& index) const
{
    std::string bar = "<P class=\"parts\">Parts:";
    // Goes through the index pages of all letters and keeps those of this one, so the parts appear
    // in their stored order. The current part is bold instead of a link.
    for (const auto& other : catalogue_.indexPages) {
        if (other.letter != index.letter) {
            continue;
        }
        const auto number = std::to_string(other.part);
        bar += other.part == index.part ? " <B>" + number + "</B>"
                                        : " <a href=\"" + other.fileName + "\">" + number + "</a>";
    }
    return bar + "</P>";
}

} // namespace morvane
