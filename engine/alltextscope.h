#pragma once

#include "engine/matcher.h"
#include "engine/scope.h"
#include "engine/sectiontracker.h"

#include <array>
#include <string>

namespace morvane {

class MatchTally;
struct SearchText;

// Finds the search text in the band sections of the main pages. A section starts at its anchor
// and its text at the section heading; every matching line there gets a row linking to the
// section under its heading, written as it is found.
class AllTextScope final : public ScopeRule {
public:
    AllTextScope(const SearchText& text, MatchTally& tally);

    void writeHead(LineSink& page) override;
    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line, LineSink& page) override;
    void writeTail(LineSink& page) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override;

private:
    enum Marker { kAnchor, kHeading, kSearchText, kMarkerCount };

    const SearchText& text_;
    MatchTally& tally_;
    Needle searchText_;
    // Link and heading of the last section seen in the run; a page without an anchor or heading
    // of its own goes on using them.
    SectionTracker section_;
    // The heading as the rows show it: in bold once the heading line itself matched.
    std::string shownHeading_;
    // The row every match writes, the same until the section or its heading changes.
    std::string row_;
    bool rowStale_ = true;
    std::array<const Needle*, kMarkerCount> markers_;
    bool inSection_ = false;
};

} // namespace morvane
