#include "engine/scopes/discographyscope.h"

#include "engine/pages/rowwriter.h"
#include "engine/text/searchtext.h"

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

void DiscographyScope::KeptText::keepOwnCopy()
{
    if (view_.data() != own_.data()) {
        own_ = view_;
        view_ = own_;
    }
}

void DiscographyScope::KeptText::copy(const KeptText& other)
{
    own_ = other.view_;
    view_ = own_;
}

DiscographyScope::DiscographyScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      recordTypeCell_(kRecordTypeCellText),
      recordTypeNames_(std::begin(kRecordTypeNames), std::end(kRecordTypeNames)),
      cellEnd_("<"),
      rowEnd_("</TR>"),
      tableEnd_("</table"),
      captionStart_{Needle("<B>")},
      // A bold title cell is a table's caption row, never a record's title.
      cells_{{{Needle("<TD WIDTH=300>"), kTitleCell, kTitleCut, kCaptionRow, true},
              {Needle("<TD WIDTH=250>"), kLabelCell, kLabelCut, std::nullopt, true},
              {Needle("<TD>"), kYearCell, kYearCut, std::nullopt, false}}},
      section_({kAnchor, kHeading, kAnchorCut, kHeadingCut}),
      markers_{&section_.anchorMarker(),
               &section_.headingMarker(),
               &recordTypeCell_,
               &cells_[kTitle].marker,
               &cells_[kLabel].marker,
               &cells_[kYear].marker,
               &rowEnd_,
               &tableEnd_,
               &searchText_},
      // A row's first cell, from its last occurrence up to its closing tag. It is never searched,
      // and a cell without its closing tag breaks nothing: the value runs to the line's end.
      cuts_{section_.anchorCut(),
            section_.headingCut(),
            MarkerCut{kRecordTypeCell, 0, &cellEnd_, MarkerCut::End::FirstClosingOrLine},
            MarkerCut{kTitleCell, 0, &cellEnd_},
            MarkerCut{kLabelCell, 0, &cellEnd_},
            MarkerCut{kYearCell, 0, &cellEnd_}},
      followers_{MarkerFollowers{kRecordTypeCell, recordTypeNames_}, MarkerFollowers{kTitleCell, captionStart_}}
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

// Without the search text no row matches, so unless one matched before the page nothing is
// reported. A table's end then leaves the table, the cells and the record type as they are outside
// every table, whatever came before: before the page's last table end only its section lines count,
// and a cell line there only if its cell cannot be cut, which fails the run.
std::optional<QuietPage> DiscographyScope::quietPage() const
{
    static constexpr std::array<std::size_t, 3> kCellCuts{kTitleCut, kLabelCut, kYearCut};
    if (rowMatch_) {
        return std::nullopt;
    }
    return QuietPage{.text = kSearchText,
                     .lastLine = (NeedleSet{1} << kAnchor) | (NeedleSet{1} << kHeading),
                     .settler = kTableEnd,
                     .settledCuts = kCellCuts};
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
    if (!inDiscography_ && line.holds(kRecordTypeCell) && line.followed(kOpensTable)) {
        inDiscography_ = true;
    }
    if (inDiscography_) {
        if (line.holds(kRecordTypeCell)) {
            recordType_.take(*line.cut(kRecordTypeCut));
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
        const auto value = line.cut(cell.cut);
        if (!value) {
            return LineFault{cellEnd_.text()};
        }
        cell.value.take(*value);
        if (cell.searched && line.holds(kSearchText)) {
            rowMatch_ = true;
        }
    }
    if (line.holds(kRowEnd) && rowMatch_ && rowComplete()) {
        list();
    }
    return std::nullopt;
}

bool DiscographyScope::takesCell(const PageLine& line, const Cell& cell) const
{
    return line.holds(cell.index) && !(cell.unlessFollowed && line.followed(*cell.unlessFollowed));
}

// Outside a table, with no row's mark and no cell kept, only the section outlives a page.
bool DiscographyScope::standsNew() const
{
    return !inDiscography_ && !rowMatch_ && recordType_.empty()
        && std::all_of(cells_.begin(), cells_.end(), [](const Cell& cell) { return cell.value.empty(); });
}

void DiscographyScope::restart()
{
    section_.restart();
    inDiscography_ = false;
    rowMatch_ = false;
    clearRecord();
}

void DiscographyScope::takeOver(const ScopeRule& ahead)
{
    const auto& other = static_cast<const DiscographyScope&>(ahead);
    section_.takeOver(other.section_);
    inDiscography_ = other.inDiscography_;
    rowMatch_ = other.rowMatch_;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].value.copy(other.cells_[i].value);
    }
    recordType_.copy(other.recordType_);
}

void DiscographyScope::endPage()
{
    for (Cell& cell : cells_) {
        cell.value.keepOwnCopy();
    }
    recordType_.keepOwnCopy();
}

bool DiscographyScope::rowComplete() const
{
    return std::all_of(cells_.begin(), cells_.end(), [](const Cell& cell) { return !cell.value.empty(); });
}

void DiscographyScope::list()
{
    printer_.matchFound(DiscographyMatch{.link = section_.link(),
                                         .band = section_.heading(),
                                         .title = cells_[kTitle].value.view(),
                                         .label = cells_[kLabel].value.view(),
                                         .year = cells_[kYear].value.view(),
                                         .recordType = recordType_.view()});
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
