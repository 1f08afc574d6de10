#pragma once

#include "engine/matcher.h"
#include "engine/scope.h"

#include <array>
#include <string>
#include <vector>

namespace morvane {

class MatchTally;
struct SearchText;

// Finds the band entries of the band index pages: the lines with the bullet picture whose text,
// once the non-breaking spaces and superscript tags are cleaned away, holds the search text.
class BandScope final : public ScopeRule {
public:
    BandScope(const SearchText& text, MatchTally& tally);

    void writeHead(LineSink& page) override;
    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line, LineSink& page) override;
    void writeTail(LineSink& page) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override { return NeedleSet{1} << kEntry; }

private:
    // Only entry lines count. The other markers tell whether cleaning can change the entry (where
    // the line holds neither of its texts, in any case, it cannot), and if not, whether it matches.
    enum Marker { kEntry, kSearchText, kSpace, kSuperscript, kMarkerCount };

    void record(std::string entry);

    const SearchText& text_;
    MatchTally& tally_;
    Needle searchText_;
    Needle entryMarker_;
    Needle space_;
    Needle superscript_;
    std::array<const Needle*, kMarkerCount> markers_;
    std::vector<std::string> rows_;
};

} // namespace morvane
