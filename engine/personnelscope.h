#pragma once

#include "engine/matcher.h"
#include "engine/scope.h"
#include "engine/scriptpage.h"
#include "engine/sectiontracker.h"

#include <array>
#include <string>
#include <vector>

namespace morvane {

class MatchTally;
struct SearchText;

// Finds people in the personnel tables of the main catalogue pages: a name row inside a personnel
// table that holds the search text, completed by the next instrument row, is one match. Where a
// name waits for its instrument, and whether a personnel table is open, carry over table ends and
// page ends.
class PersonnelScope final : public ScopeRule {
public:
    PersonnelScope(const SearchText& text, MatchTally& tally);

    void writeHead(LineSink& page) override;
    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line, LineSink& page) override;
    void writeTail(LineSink& page) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override;

private:
    enum Marker { kAnchor, kHeading, kNameCell, kInstrumentCell, kTableEnd, kSearchText, kHeader, kMarkerCount };

    LineVerdict examinePersonnelRow(const PageLine& line);
    void record(std::string_view instrument);

    const SearchText& text_;
    MatchTally& tally_;
    Needle searchText_;
    Needle header_;
    Needle nameCell_;
    Needle instrumentCell_;
    Needle cellEnd_;
    Needle tableEnd_;
    SectionTracker section_;
    std::array<const Needle*, kMarkerCount> markers_;
    bool inPersonnel_ = false;
    bool namePending_ = false;
    std::string pendingName_;
    std::string row_; // the row being made, kept for its buffer
    ScriptMatches matches_;
};

} // namespace morvane
