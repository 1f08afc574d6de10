#include "engine/bandscope.h"

#include "engine/matchtally.h"
#include "engine/resultpage.h"
#include "engine/searchtext.h"

namespace morvane {
namespace {

// The entry as the reader sees it: non-breaking spaces as plain spaces, superscripts run into the
// name. Exact comparisons, as the index pages write these tags.
std::string cleanedEntry(std::string_view line)
{
    std::string cleaned = replacedAll(line, "&nbsp;", " ");
    cleaned = replacedAll(cleaned, "<SUP>", "");
    return replacedAll(cleaned, "</SUP>", "");
}

} // namespace

BandScope::BandScope(const SearchText& text, MatchTally& tally)
    : text_(text),
      tally_(tally),
      searchText_(text.match),
      entryMarker_("<img src=\"blob.gif\" width=\"10\" height=\"10\">")
{
}

void BandScope::writeHead(LineSink& page)
{
    ResultPage(page, kBandNamesPage, text_.display).writeHead();
}

void BandScope::startPage(std::string_view) {}

LineVerdict BandScope::examine(const PageLine& line, LineSink&)
{
    if (!contains(line, entryMarker_)) {
        return std::nullopt;
    }
    std::string entry = cleanedEntry(line.raw);
    if (!containsIgnoringCase(entry, searchText_)) {
        return std::nullopt;
    }
    rows_.push_back(std::move(entry));
    tally_.announce();
    tally_.advance();
    tally_.markAnyMatch();
    return std::nullopt;
}

void BandScope::writeTail(LineSink& page)
{
    ResultPage result(page, kBandNamesPage, text_.display);
    for (const std::string& row : rows_) {
        result.writeRow(row);
    }
    result.writeEnd(tally_.anyMatch());
}

} // namespace morvane
