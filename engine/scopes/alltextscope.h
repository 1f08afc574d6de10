#pragma once

#include "engine/match/matcher.h"
#include "engine/scopes/scoperule.h"
#include "engine/scopes/sectiontracker.h"

#include <array>
#include <string>

namespace morvane {

class FieldSink;
class Printer;
class RowWriter;
struct SearchText;

// A line of a band section's text that holds the search text.
struct SectionMatch {
    std::string_view link;    // the section: list line, "#", anchor name
    std::string_view heading; // the section's heading
    bool headingMatched;      // the heading line itself held the search text: the rows show it bold

    // One row linking to the section under its heading.
    void writeRows(RowWriter& rows) const;
    void listFields(FieldSink& fields) const;
};

// Finds the search text in the band sections of the main pages. A section starts at its anchor
// and its text at the section heading; every matching line there is a match of its section.
class AllTextScope final : public ScopeRule {
public:
    AllTextScope(const SearchText& text, Printer& printer);

    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override;
    std::span<const MarkerCut> cuts() const override { return cuts_; }
    std::optional<QuietPage> quietPage() const override;
    // Only the section outlives a page.
    bool standsNew() const override { return true; }
    bool reportsOnItsPage() const override { return section_.sectionOnPage(); }
    void takeOver(const ScopeRule& ahead) override;
    void restart() override;

private:
    enum Marker { kAnchor, kHeading, kSearchText, kMarkerCount };
    enum Cut { kAnchorCut, kHeadingCut, kCutCount };

    Printer& printer_;
    Needle searchText_;
    // Link and heading of the last section seen in the run; a page without an anchor or heading
    // of its own goes on using them.
    SectionTracker section_;
    std::array<const Needle*, kMarkerCount> markers_;
    std::array<MarkerCut, kCutCount> cuts_;
    bool inSection_ = false;
    // Whether the last heading line read held the search text; it stays so for the section's later
    // matches, until the next heading line.
    bool headingMatched_ = false;
};

} // namespace morvane
