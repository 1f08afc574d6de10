#include "engine/compilationscope.h"

#include "engine/matchtally.h"
#include "engine/resultpage.h"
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

CompilationScope::CompilationScope(const SearchText& text, MatchTally& tally)
    : text_(text),
      tally_(tally),
      searchText_(text.match),
      titleMarker_(kTitleMarker),
      titleEnd_(kTitleEnd),
      linkItem_(kLinkItem),
      boldItem_(kBoldItem),
      markers_{&titleMarker_, &searchText_}
{
}

void CompilationScope::writeHead(LineSink& page)
{
    ResultPage(page, kCompilationsPage, text_.display).writeHead();
}

void CompilationScope::startPage(std::string_view listLine)
{
    listLine_ = listLine;
}

LineVerdict CompilationScope::examine(const PageLine& line, LineSink& page)
{
    if (line.holds(kTitle)) {
        const std::optional<std::string_view> title = cut(line, kTitle, titleMarker_, 0, titleEnd_);
        if (!title) {
            return LineFault{kTitleEnd};
        }
        pendingTitle_ = *title;
    }
    if (!line.holds(kSearchText)) {
        return std::nullopt;
    }
    tally_.record();
    writeRows(line, page);
    return std::nullopt;
}

void CompilationScope::writeRows(const PageLine& line, LineSink& page)
{
    ResultPage result(page, kCompilationsPage, text_.display);
    if (!pendingTitle_.empty()) {
        result.writeRow("<P><a href=\"comps/" + listLine_ + "\"><font size=\"+1\">" + pendingTitle_ +
                        "</font></a><BR>");
        pendingTitle_.clear();
    }
    // The page's "../" belongs to the marker, so the link target is relative to the data folder,
    // where the result page lies.
    const std::string_view text = line.raw();
    row_.clear();
    if (const std::size_t link = findLast(text, linkItem_); link != kNotFound) {
        row_ += "<a href=\"";
        row_ += text.substr(link + linkItem_.size());
    } else if (const std::size_t bold = findLast(text, boldItem_); bold != kNotFound) {
        row_ += text.substr(bold + kListItemTagLength);
    } else {
        return;
    }
    row_ += "<BR>";
    result.writeRow(row_);
}

void CompilationScope::writeTail(LineSink& page)
{
    ResultPage(page, kCompilationsPage, text_.display).writeEnd(tally_.anyMatch());
}

} // namespace morvane
