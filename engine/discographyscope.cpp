#include "engine/discographyscope.h"

#include "engine/rowwriter.h"
#include "engine/searchtext.h"

#include <algorithm>

namespace morvane {
namespace {

// The first cell of a discography row names the kind of record; the cell followed by any of these
// names opens a table.
constexpr std::string_view kRecordTypeCellText = "<TD WIDTH=50><B>";
constexpr std::string_view kRecordTypeNames[] = {
    "ALBUM",
    "45",
    "CD",
    "EP",
    "12\"",
    "Unreleased Demos/Acetates",
    "10\"",
    "Acetate",
    "RETROSPECTIVE ",
    "Special Juke Box Disc",
    "MINI ALBUM",
    "Reissue",
};

enum CellIndex { kTitle, kLabel, kYear };

} // namespace

void DiscographyMatch::writeRows(RowWriter& rows) const
{
    rows.write(LinkedBand{link, band}, " - ", title, " ", label, " ", year, "<BR>");
}

void DiscographyMatch::listFields(FieldSink& fields) const
{
    fields.text("band", band);
    fields.text("link", link);
    fields.text("title", title);
    fields.text("label", label);
    fields.text("year", year);
    fields.text("record_type", recordType);
}

DiscographyScope::DiscographyScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      recordTypeCell_(kRecordTypeCellText),
      recordTypeNames_(std::begin(kRecordTypeNames), std::end(kRecordTypeNames)),
      cellEnd_("<"),
      rowEnd_("</TR>"),
      tableEnd_("</table"),
      // A bold title cell is a table's caption row, never a record's title.
      cells_{{{Needle("<TD WIDTH=300>"), kTitleCell, {Needle("<B>")}, true},
              {Needle("<TD WIDTH=250>"), kLabelCell, {}, true},
              {Needle("<TD>"), kYearCell, {}, false}}},
      section_(kAnchor, kHeading),
      markers_{&section_.anchorMarker(),
               &section_.headingMarker(),
               &recordTypeCell_,
               &cells_[kTitle].marker,
               &cells_[kLabel].marker,
               &cells_[kYear].marker,
               &rowEnd_,
               &tableEnd_,
               &searchText_}
{
}

// Every rule starts from one of the markers, the search text counting only in a cell's line, so a
// line holding none of the markers the rule's state can use changes nothing.
NeedleSet DiscographyScope::triggers() const
{
    const auto bit = [](Marker marker) { return NeedleSet{1} << marker; };
    const NeedleSet sections = bit(kAnchor) | bit(kHeading);
    // Outside a table only a row that opens one counts: the cells' values are empty there.
    if (!inDiscography_) {
        return sections | bit(kRecordTypeCell);
    }
    // Inside, another row's opening cell names its record type, and a row end lists only a row that
    // matched.
    const NeedleSet inside =
        sections | bit(kRecordTypeCell) | bit(kTitleCell) | bit(kLabelCell) | bit(kYearCell) | bit(kTableEnd);
    return rowMatch_ ? inside | bit(kRowEnd) : inside;
}

void DiscographyScope::startPage(std::string_view listLine)
{
    section_.startPage(listLine);
}

LineVerdict DiscographyScope::examine(const PageLine& line)
{
    if (LineVerdict fault = section_.follow(line).fault) {
        return fault;
    }
    // Inside a table, a row's opening cell only names its record type.
    if (!inDiscography_ && holdsFollowedBy(line, kRecordTypeCell, recordTypeCell_, recordTypeNames_)) {
        inDiscography_ = true;
    }
    if (inDiscography_) {
        if (line.holds(kRecordTypeCell)) {
            takeRecordType(line);
        }
        if (LineVerdict fault = examineRecordRow(line)) {
            return fault;
        }
    }
    if (line.holds(kTableEnd)) {
        // The row's mark outlives the table: only listing a record clears it.
        inDiscography_ = false;
        clearRecord();
    }
    return std::nullopt;
}

LineVerdict DiscographyScope::examineRecordRow(const PageLine& line)
{
    for (Cell& cell : cells_) {
        if (!takesCell(line, cell)) {
            continue;
        }
        const auto value = cut(line, cell.index, cell.marker, 0, cellEnd_);
        if (!value) {
            return LineFault{cellEnd_.text()};
        }
        cell.value = *value;
        if (cell.searched && line.holds(kSearchText)) {
            rowMatch_ = true;
        }
    }
    if (line.holds(kRowEnd) && rowMatch_ && rowComplete()) {
        list();
    }
    return std::nullopt;
}

// The row's first cell, from its last occurrence up to its closing tag. It is never searched, and
// a cell without its closing tag breaks nothing: the value runs to the line's end.
void DiscographyScope::takeRecordType(const PageLine& line)
{
    const std::string_view rest = line.raw().substr(line.lastAt(kRecordTypeCell) + recordTypeCell_.size());
    recordType_ = rest.substr(0, rest.find('<'));
}

bool DiscographyScope::takesCell(const PageLine& line, const Cell& cell) const
{
    return line.holds(cell.index)
        && (cell.unlessFollowedBy.empty() || !holdsFollowedBy(line, cell.index, cell.marker, cell.unlessFollowedBy));
}

bool DiscographyScope::rowComplete() const
{
    return std::all_of(cells_.begin(), cells_.end(), [](const Cell& cell) { return !cell.value.empty(); });
}

void DiscographyScope::list()
{
    printer_.matchFound(DiscographyMatch{.link = section_.link(),
                                         .band = section_.heading(),
                                         .title = cells_[kTitle].value,
                                         .label = cells_[kLabel].value,
                                         .year = cells_[kYear].value,
                                         .recordType = recordType_});
    clearRecord();
    rowMatch_ = false;
}

void DiscographyScope::clearRecord()
{
    for (Cell& cell : cells_) {
        cell.value.clear();
    }
    recordType_.clear();
}

} // namespace morvane
