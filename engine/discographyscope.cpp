#include "engine/discographyscope.h"

#include "engine/discographypage.h"
#include "engine/matchtally.h"
#include "engine/searchtext.h"

#include <algorithm>

namespace morvane {
namespace {

// The first cell of a discography row names the kind of record; any of these opens a table.
constexpr std::string_view kRecordTypeCell = "<TD WIDTH=50><B>";
constexpr std::string_view kRecordTypes[] = {
    "<TD WIDTH=50><B>ALBUM",
    "<TD WIDTH=50><B>45",
    "<TD WIDTH=50><B>CD",
    "<TD WIDTH=50><B>EP",
    "<TD WIDTH=50><B>12\"",
    "<TD WIDTH=50><B>Unreleased Demos/Acetates",
    "<TD WIDTH=50><B>10\"",
    "<TD WIDTH=50><B>Acetate",
    "<TD WIDTH=50><B>RETROSPECTIVE ",
    "<TD WIDTH=50><B>Special Juke Box Disc",
    "<TD WIDTH=50><B>MINI ALBUM",
    "<TD WIDTH=50><B>Reissue",
};

enum CellIndex { kTitle, kLabel, kYear };

} // namespace

DiscographyScope::DiscographyScope(const SearchText& text, MatchTally& tally)
    : text_(text),
      tally_(tally),
      searchText_(text.match),
      recordTypeCell_(kRecordTypeCell),
      recordTypes_(std::begin(kRecordTypes), std::end(kRecordTypes)),
      cellEnd_("<"),
      rowEnd_("</TR>"),
      tableEnd_("</table"),
      // A bold title cell is a table's caption row, never a record's title.
      cells_{{{Needle("<TD WIDTH=300>"), Needle("<TD WIDTH=300><B>"), true},
              {Needle("<TD WIDTH=250>"), std::nullopt, true},
              {Needle("<TD>"), std::nullopt, false}}}
{
}

void DiscographyScope::writeHead(LineSink& page)
{
    ScriptPage(page, kDiscographyPageLayout, text_).writeHead();
}

void DiscographyScope::startPage(std::string_view listLine)
{
    section_.startPage(listLine);
}

LineVerdict DiscographyScope::examine(const PageLine& line, LineSink&)
{
    if (LineVerdict fault = section_.follow(line)) {
        return fault;
    }
    if (opensDiscography(line)) {
        inDiscography_ = true;
    }
    if (inDiscography_) {
        if (LineVerdict fault = examineRecordRow(line)) {
            return fault;
        }
    }
    if (contains(line, tableEnd_)) {
        // The row's mark outlives the table: only listing a record clears it.
        inDiscography_ = false;
        clearRecord();
    }
    return std::nullopt;
}

bool DiscographyScope::opensDiscography(const PageLine& line) const
{
    // Every record type starts with the same cell, so most lines are settled by one test.
    if (!contains(line, recordTypeCell_)) {
        return false;
    }
    return std::any_of(recordTypes_.begin(), recordTypes_.end(),
                       [&](const Needle& marker) { return contains(line, marker); });
}

LineVerdict DiscographyScope::examineRecordRow(const PageLine& line)
{
    for (Cell& cell : cells_) {
        if (!takesCell(line, cell)) {
            continue;
        }
        const auto value = cut(line, cell.marker, 0, cellEnd_);
        if (!value) {
            return LineFault{cellEnd_.text()};
        }
        cell.value = *value;
        if (cell.searched && contains(line, searchText_)) {
            rowMatch_ = true;
        }
    }
    if (contains(line, rowEnd_) && rowMatch_ && rowComplete()) {
        list();
    }
    return std::nullopt;
}

bool DiscographyScope::takesCell(const PageLine& line, const Cell& cell) const
{
    return contains(line, cell.marker) && !(cell.unless && contains(line, *cell.unless));
}

bool DiscographyScope::rowComplete() const
{
    return std::all_of(cells_.begin(), cells_.end(), [](const Cell& cell) { return !cell.value.empty(); });
}

void DiscographyScope::list()
{
    const std::string& title = cells_[kTitle].value;
    const std::string& label = cells_[kLabel].value;
    const std::string& year = cells_[kYear].value;
    ScriptMatch match;
    match.row = SectionTracker::linkedHeading(section_.link(), section_.heading()) + " - " + title + " " + label +
                " " + year + "<BR>";
    match.values = {section_.link(), section_.heading(), title, label, year};
    matches_.push_back(std::move(match));
    tally_.announce();
    tally_.advance();
    clearRecord();
    rowMatch_ = false;
    tally_.markAnyMatch();
}

void DiscographyScope::clearRecord()
{
    for (Cell& cell : cells_) {
        cell.value.clear();
    }
}

void DiscographyScope::writeTail(LineSink& page)
{
    ScriptPage(page, kDiscographyPageLayout, text_).writeRest(matches_, tally_.anyMatch());
}

} // namespace morvane
