#pragma once

#include "engine/match/matcher.h"
#include "engine/pages/printer.h"
#include "engine/scopes/scoperule.h"
#include "engine/scopes/sectiontracker.h"

#include <array>
#include <string>

namespace morvane {

class RowWriter;
struct SearchText;

// A person of a personnel table whose name row holds the search text, with their instrument.
struct PersonnelMatch {
    std::string_view link; // the band's section: list line, "#", anchor name
    std::string_view band; // the section's heading
    std::string_view name; // as the row shows it; first and last name split it at its last space
    std::string_view first;
    std::string_view last;
    std::string_view instrument;

    // The bullet and the band linked to its section, then the name and the instrument.
    void writeRows(RowWriter& rows) const;
    ScriptValues scriptValues() const { return {link, band, first, last, instrument}; }
    void listFields(FieldSink& fields) const;
};

// Finds people in the personnel tables of the main catalogue pages: a name row inside a personnel
// table that holds the search text, completed by the next instrument row, is one match. Where a
// name waits for its instrument, and whether a personnel table is open, carry over table ends and
// page ends.
class PersonnelScope final : public ScopeRule {
public:
    PersonnelScope(const SearchText& text, Printer& printer);

    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override;
    std::span<const MarkerCut> cuts() const override { return cuts_; }
    std::optional<QuietPage> quietPage() const override;
    // Outside a personnel table and with no name waiting, only the section outlives a page.
    bool standsNew() const override { return !inPersonnel_ && !namePending_; }
    bool reportsOnItsPage() const override { return section_.sectionOnPage(); }
    void takeOver(const ScopeRule& ahead) override;
    void restart() override;

private:
    enum Marker { kAnchor, kHeading, kNameCell, kInstrumentCell, kTableEnd, kSearchText, kHeader, kMarkerCount };
    enum Cut { kAnchorCut, kHeadingCut, kNameCut, kInstrumentCut, kCutCount };

    LineVerdict examinePersonnelRow(const PageLine& line);
    void record(std::string_view instrument);

    Printer& printer_;
    Needle searchText_;
    Needle header_;
    Needle nameCell_;
    Needle instrumentCell_;
    Needle cellEnd_;
    Needle tableEnd_;
    SectionTracker section_;
    std::array<const Needle*, kMarkerCount> markers_;
    std::array<MarkerCut, kCutCount> cuts_;
    bool inPersonnel_ = false;
    bool namePending_ = false;
    std::string pendingName_;
    std::string heading_; // the section's heading as the matches show it, kept for its buffer
};

} // namespace morvane
