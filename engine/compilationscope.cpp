/*
 * Turns the lines of compilation pages that hold the search text into matches for the printer.
 * startPage notes the list line, then examine takes the page's lines in order: a title line
 * replaces the current title, and a matching line goes out with that title and the list item it
 * holds. titleListed_ carries over from line to line, so that writeRows heads only the first match
 * under a title.
 */
#include "engine/compilationscope.h"

#include "engine/printer.h"
#include "engine/rowwriter.h"
#include "engine/searchtext.h"

namespace morvane {
namespace {

constexpr std::string_view kTitleMarker = "<Title>";
constexpr std::string_view kTitleEnd = "<";
constexpr std::string_view kLinkItem = "<LI><A HREF=\"../";
constexpr std::string_view kBoldItem = "<LI><B>";

// "<LI>" is dropped from a bold item; the row begins with the bold tag as the page spells it.
constexpr std::size_t kListItemTagLength = 4;

} // namespace

void CompilationMatch::writeRows(RowWriter& rows) const
{
    if (firstUnderTitle && !title.empty()) {
        rows.write("<P><a href=\"comps/", page, "\"><font size=\"+1\">", title, "</font></a><BR>");
    }
    switch (item) {
    case Item::Linked:
        // The page's "../" belongs to the marker, so the link target is relative to the data
        // folder, where the result page lies.
        rows.write("<a href=\"", itemText, "<BR>");
        break;
    case Item::Bold:
        rows.write(itemText, "<BR>");
        break;
    case Item::None:
        break;
    }
}

// markers_ follows the order of the Marker values, by which examine asks a line what it holds. The
// item needles stay out of it because matchIn looks for them in matching lines only.
CompilationScope::CompilationScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      titleMarker_(kTitleMarker),
      titleEnd_(kTitleEnd),
      linkItem_(kLinkItem),
      boldItem_(kBoldItem),
      markers_{&titleMarker_, &searchText_}
{
}

// The title and its listed mark stay as they are, so a match ahead of a page's first title line
// still goes under the last title read.
void CompilationScope::startPage(std::string_view listLine)
{
    listLine_ = listLine;
}

LineVerdict CompilationScope::examine(const PageLine& line)
{
    // The title is taken before the search text is looked for, so a title line that itself matches
    // is listed under its own title.
    if (line.holds(kTitle)) {
        const std::optional<std::string_view> title = cut(line, kTitle, titleMarker_, 0, titleEnd_);
        if (!title) {
            return LineFault{kTitleEnd};
        }
        title_ = *title;
        titleListed_ = false;
    }
    if (!line.holds(kSearchText)) {
        return std::nullopt;
    }
    printer_.matchFound(matchIn(line.raw()));
    // Set only after matchIn has read it; set earlier, no match would ever be the first under its
    // title.
    titleListed_ = true;
    return std::nullopt;
}

CompilationMatch CompilationScope::matchIn(std::string_view line) const
{
    CompilationMatch match{.page = listLine_,
                           .title = title_,
                           .firstUnderTitle = !titleListed_,
                           .item = CompilationMatch::Item::None,
                           .itemText = {}};
    // A link item wins over a bold one wherever they stand in the line, and the last of several
    // counts.
    if (const std::size_t link = findLast(line, linkItem_); link != kNotFound) {
        match.item = CompilationMatch::Item::Linked;
        // For <LI><A HREF="../x.htm">Name this leaves x.htm">Name, and writeRows puts the opening
        // of the tag back in front.
        match.itemText = line.substr(link + linkItem_.size());
    } else if (const std::size_t bold = findLast(line, boldItem_); bold != kNotFound) {
        match.item = CompilationMatch::Item::Bold;
        match.itemText = line.substr(bold + kListItemTagLength);
    }
    return match;
}

} // namespace morvane
