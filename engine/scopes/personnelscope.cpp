#include "engine/scopes/personnelscope.h"

#include "engine/pages/rowwriter.h"
#include "engine/text/searchtext.h"

namespace morvane {
namespace {

// Double quotes would break the row's markup and the script's strings; the catalogue's names and
// band names take apostrophes in their place. Exact comparison.
std::string withApostrophes(std::string_view text)
{
    return replacedAll(text, "\"", "'");
}

// A name cell may open with the bracket of a bracketed note; only that one character goes.
std::string cleanedName(std::string_view cell)
{
    std::string name = withApostrophes(cell);
    if (name.starts_with('(')) {
        name.erase(0, 1);
    }
    return name;
}

struct SplitName {
    std::string_view first;
    std::string_view last;
};

// At the last space: every earlier word belongs to the first name.
SplitName splitAtLastSpace(std::string_view name)
{
    const std::size_t space = name.rfind(' ');
    if (space == std::string_view::npos) {
        return {name, ""};
    }
    return {name.substr(0, space), name.substr(space + 1)};
}

} // namespace

// A name row without a name shows the band alone.
void PersonnelMatch::writeRows(RowWriter& rows) const
{
    if (name.empty()) {
        rows.write(LinkedBand{link, band});
    } else {
        rows.write(LinkedBand{link, band}, " - ", name, " - ", instrument, "<BR>");
    }
}

void PersonnelMatch::listFields(FieldSink& fields) const
{
    fields.text("band", band);
    fields.text("link", link);
    fields.text("name", name);
    fields.text("first_name", first);
    fields.text("last_name", last);
    fields.text("instrument", instrument);
}

PersonnelScope::PersonnelScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      header_("<TD WIDTH=250><B>Personnel"),
      nameCell_("<TD WIDTH=250>"),
      instrumentCell_("<TD WIDTH=150>"),
      cellEnd_("<"),
      tableEnd_("</table"),
      section_({kAnchor, kHeading, kAnchorCut, kHeadingCut}),
      markers_{&section_.anchorMarker(),
               &section_.headingMarker(),
               &nameCell_,
               &instrumentCell_,
               &tableEnd_,
               &searchText_,
               &header_},
      cuts_{section_.anchorCut(), section_.headingCut(), MarkerCut{kNameCell, 0, &cellEnd_},
            MarkerCut{kInstrumentCell, 0, &cellEnd_}}
{
}

// Every rule starts from one of the markers, so a line holding none of the markers the rule's
// state can use changes nothing.
NeedleSet PersonnelScope::triggers() const
{
    const auto bit = [](Marker marker) { return NeedleSet{1} << marker; };
    const NeedleSet sections = bit(kAnchor) | bit(kHeading);
    // Outside a personnel table only its header counts.
    if (!inPersonnel_) {
        return sections | bit(kHeader);
    }
    // Inside, a name row counts only when it holds the search text, an instrument row only while a
    // name waits for it.
    const NeedleSet inside = sections | bit(kSearchText) | bit(kTableEnd);
    return namePending_ ? inside | bit(kInstrumentCell) : inside;
}

// Without the search text no name row is taken, so unless a name waits for its instrument nothing is
// reported and nothing is cut but the section's; the section's lines, the table's header and its end
// each set what they set whatever came before them.
std::optional<QuietPage> PersonnelScope::quietPage() const
{
    if (namePending_) {
        return std::nullopt;
    }
    const auto bit = [](Marker marker) { return NeedleSet{1} << marker; };
    return QuietPage{.text = kSearchText, .lastLine = bit(kAnchor) | bit(kHeading) | bit(kHeader) | bit(kTableEnd)};
}

void PersonnelScope::startPage(std::string_view listLine)
{
    section_.startPage(listLine);
}

void PersonnelScope::restart()
{
    section_.restart();
    inPersonnel_ = false;
    namePending_ = false;
    pendingName_.clear();
    heading_.clear();
}

void PersonnelScope::takeOver(const ScopeRule& ahead)
{
    const auto& other = static_cast<const PersonnelScope&>(ahead);
    section_.takeOver(other.section_);
    inPersonnel_ = other.inPersonnel_;
    namePending_ = other.namePending_;
    pendingName_ = other.pendingName_;
}

LineVerdict PersonnelScope::examine(const PageLine& line)
{
    if (LineVerdict fault = section_.follow(line).fault) {
        return fault;
    }
    if (line.holds(kHeader)) {
        inPersonnel_ = true;
    }
    if (inPersonnel_) {
        if (LineVerdict fault = examinePersonnelRow(line)) {
            return fault;
        }
    }
    if (line.holds(kTableEnd)) {
        inPersonnel_ = false;
    }
    return std::nullopt;
}

// The name row, then the instrument row, tested on the same line: a line that holds both cells is
// a whole match.
LineVerdict PersonnelScope::examinePersonnelRow(const PageLine& line)
{
    if (line.holds(kSearchText)) {
        // Seen inside a personnel table is enough to spare the page its apology, match or not.
        printer_.textSeen();
        if (line.holds(kNameCell)) {
            const auto name = line.cut(kNameCut);
            if (!name) {
                return LineFault{cellEnd_.text()};
            }
            pendingName_ = cleanedName(*name);
            namePending_ = true;
        }
    }
    if (namePending_ && line.holds(kInstrumentCell)) {
        const auto instrument = line.cut(kInstrumentCut);
        if (!instrument) {
            return LineFault{cellEnd_.text()};
        }
        record(*instrument);
    }
    return std::nullopt;
}

void PersonnelScope::record(std::string_view instrument)
{
    heading_ = withApostrophes(section_.heading());
    const SplitName name = splitAtLastSpace(pendingName_);
    printer_.matchFound(PersonnelMatch{.link = section_.link(),
                                       .band = heading_,
                                       .name = pendingName_,
                                       .first = name.first,
                                       .last = name.last,
                                       .instrument = instrument});
    pendingName_.clear();
    namePending_ = false;
}

} // namespace morvane
