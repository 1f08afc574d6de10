#pragma once

#include "engine/matcher.h"
#include "engine/scope.h"

#include <array>
#include <string>

namespace morvane {

class MatchTally;
struct SearchText;

// Finds the search text in the compilation pages. Every matching line brings out the title of its
// compilation (once) and, when it is a list item, the item itself; rows are written as they are
// found.
class CompilationScope final : public ScopeRule {
public:
    CompilationScope(const SearchText& text, MatchTally& tally);

    void writeHead(LineSink& page) override;
    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line, LineSink& page) override;
    void writeTail(LineSink& page) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    // A title line or a match: nothing else changes anything.
    NeedleSet triggers() const override { return (NeedleSet{1} << kMarkerCount) - 1; }

private:
    enum Marker { kTitle, kSearchText, kMarkerCount };

    void writeRows(const PageLine& line, LineSink& page);

    const SearchText& text_;
    MatchTally& tally_;
    Needle searchText_;
    Needle titleMarker_;
    Needle titleEnd_;
    Needle linkItem_;
    Needle boldItem_;
    std::array<const Needle*, kMarkerCount> markers_;
    std::string listLine_;
    std::string row_; // the item row being made, kept for its buffer
    // Cut from the last title line read and kept, across pages too, until a match writes it.
    std::string pendingTitle_;
};

} // namespace morvane
