#include "engine/bandscope.h"

#include "engine/matchtally.h"
#include "engine/resultpage.h"
#include "engine/searchtext.h"

namespace morvane {
namespace {

// The entry as the reader sees it: non-breaking spaces as plain spaces, superscripts run into the
// name. Exact comparisons, as the index pages write these tags. A pass whose text the line cannot
// hold is left out: no pass makes the text of a later one.
std::string cleanedEntry(std::string_view line, bool mayHoldSpaces, bool mayHoldSuperscripts)
{
    std::string cleaned(line);
    if (mayHoldSpaces) {
        cleaned = replacedAll(cleaned, "&nbsp;", " ");
    }
    if (mayHoldSuperscripts) {
        cleaned = replacedAll(cleaned, "<SUP>", "");
        cleaned = replacedAll(cleaned, "</SUP>", "");
    }
    return cleaned;
}

} // namespace

BandScope::BandScope(const SearchText& text, MatchTally& tally)
    : text_(text),
      tally_(tally),
      searchText_(text.match),
      entryMarker_("<img src=\"blob.gif\" width=\"10\" height=\"10\">"),
      space_("&nbsp;"),
      superscript_("sup>"),
      markers_{&entryMarker_, &searchText_, &space_, &superscript_}
{
}

void BandScope::writeHead(LineSink& page)
{
    ResultPage(page, kBandNamesPage, text_.display).writeHead();
}

void BandScope::startPage(std::string_view) {}

LineVerdict BandScope::examine(const PageLine& line, LineSink&)
{
    if (!line.holds(kEntry)) {
        return std::nullopt;
    }
    if (line.holds(kSpace) || line.holds(kSuperscript)) {
        std::string entry = cleanedEntry(line.raw(), line.holds(kSpace), line.holds(kSuperscript));
        if (contains(entry, searchText_)) {
            record(std::move(entry));
        }
    } else if (line.holds(kSearchText)) {
        record(std::string(line.raw()));
    }
    return std::nullopt;
}

void BandScope::record(std::string entry)
{
    rows_.push_back(std::move(entry));
    tally_.record();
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
