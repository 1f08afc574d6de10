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
    std::span<const Needle* const> triggers() const override { return triggers_; }

private:
    const SearchText& text_;
    MatchTally& tally_;
    Needle searchText_;
    Needle entryMarker_;
    // Only entry lines count; the search text is looked for once the entry is cleaned.
    std::array<const Needle*, 1> triggers_;
    std::vector<std::string> rows_;
};

} // namespace morvane
