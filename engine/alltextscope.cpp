#include "engine/alltextscope.h"

#include "engine/matchtally.h"
#include "engine/resultpage.h"
#include "engine/searchtext.h"

namespace morvane {
namespace {

constexpr std::string_view kAnchorMarker = "<a name=";
constexpr std::string_view kAnchorEnd = "\">";
constexpr std::string_view kHeadingMarker =
    "<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>";
constexpr std::string_view kHeadingEnd = "</b></font></h3>";

// The anchor name begins after the quote that opens it; one character is passed over whatever it is.
constexpr std::size_t kAnchorQuoteLength = 1;

} // namespace

AllTextScope::AllTextScope(const SearchText& text, MatchTally& tally)
    : text_(text),
      tally_(tally),
      searchText_(text.match),
      anchorMarker_(kAnchorMarker),
      anchorEnd_(kAnchorEnd),
      headingMarker_(kHeadingMarker),
      headingEnd_(kHeadingEnd)
{
}

void AllTextScope::writeHead(LineSink& page)
{
    ResultPage(page, kAllTextPage, text_.display).writeHead();
}

void AllTextScope::startPage(std::string_view listLine)
{
    listLine_ = listLine;
    inSection_ = false;
}

LineVerdict AllTextScope::examine(const PageLine& line, LineSink& page)
{
    if (contains(line, anchorMarker_)) {
        const std::optional<std::string_view> name = cut(line, anchorMarker_, kAnchorQuoteLength, anchorEnd_);
        if (!name) {
            return LineFault{kAnchorEnd};
        }
        sectionLink_ = listLine_ + "#" + std::string(*name);
        inSection_ = false;
    }
    const bool headingLine = contains(line, headingMarker_);
    if (headingLine) {
        const std::optional<std::string_view> heading = cut(line, headingMarker_, 0, headingEnd_);
        if (!heading) {
            return LineFault{kHeadingEnd};
        }
        sectionHeading_ = *heading;
        inSection_ = true;
    }
    if (!inSection_ || !contains(line, searchText_)) {
        return std::nullopt;
    }
    tally_.markAnyMatch();
    tally_.announce();
    tally_.advance();
    if (headingLine) {
        // Stays bold for the later matches of the section, until the next heading line.
        sectionHeading_ = "<B>" + sectionHeading_ + "</B>";
    }
    ResultPage(page, kAllTextPage, text_.display)
        .writeRow("<a href=\"" + sectionLink_ + "\">" + sectionHeading_ + "</a><BR>");
    return std::nullopt;
}

void AllTextScope::writeTail(LineSink& page)
{
    ResultPage(page, kAllTextPage, text_.display).writeEnd(tally_.anyMatch());
}

} // namespace morvane
