#pragma once

#include "engine/match/candidatefilter.h"
#include "engine/match/matcher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

// Which of a list of needles a line holds: bit i for the needle at index i.
using NeedleSet = std::uint32_t;

inline constexpr std::size_t kMaxNeedleSet = std::numeric_limits<NeedleSet>::digits;
// Every needle a walk takes may need a filter mark of its own.
static_assert(kMaxNeedleSet <= CandidateFilter::kMaxNeedles);

// Walks, in page order, the lines of a page that hold at least one of a set of needles (ignoring
// letter case), and tells for each which needles it holds and where their last occurrences start.
// All needles are looked for in one pass over the page's bytes (CandidateFilter marks where they may
// start, and each mark is verified); the lines in between are never split off. Lines follow the line rule (CR
// ends a line, an LF right after it belongs to the line end); a needle that would run over a line
// end is no occurrence.
class HitLines final {
public:
    struct Line {
        std::size_t start;
        std::size_t end; // one past the line's last byte, at its CR or the page's end
        NeedleSet held;
        // By needle: where the needle's last occurrence starts, from the line's start; only the
        // entries of the needles held count.
        const std::size_t* lastAt;
    };

    // Whether HitLines can take these needles: at most kMaxNeedleSet, and none empty (every line
    // holds an empty needle, which is no reason to skip any).
    static bool canWalk(std::span<const Needle* const> needles);

    // The needles must outlive the walker, and canWalk(needles) must hold.
    explicit HitLines(std::span<const Needle* const> needles);

    // Starts on `page`, which must outlive the walk, at `from`, where one of its lines starts.
    void reset(std::string_view page, std::size_t from = 0);

    // The next lines holding a needle, in page order, a batch at a time; empty once there are none.
    // They stay valid until the next call.
    std::span<const Line> nextLines();

private:
    // Lines are found a batch at a time, so that the scan runs in long stretches; one block can
    // end a line at each of its positions.
    static constexpr std::size_t kBatch = 64;
    static constexpr std::size_t kMostFound = kBatch + CandidateFilter::kBlock;

    void takeNeedlesAt(std::size_t position, NeedleSet needles);
    void endLine(std::size_t end);
    void walkBlock(std::size_t at, const CandidateFilter::Masks& masks);
    CandidateFilter::Bits findNeedles(std::size_t at, const CandidateFilter::Masks& masks);
    bool standsAt(std::size_t position, const Needle& needle) const
    {
        // An LF right after a CR belongs to the line end before it.
        if (needle.folded().front() == '\n' && position > 0 && page_[position - 1] == '\r') {
            return false;
        }
        return needle.standsAt(page_, position);
    }
    std::size_t lineStartBefore(std::size_t at, CandidateFilter::Bits lineEndsBefore) const;

    // The needles the filter tests (those that can stand in a line), in the filter's order, and
    // the index each has in the caller's list.
    std::vector<std::uint8_t> indexOf_;
    std::vector<const Needle*> filtered_;
    CandidateFilter filter_;

    std::string_view page_;
    std::size_t position_ = 0;            // where the next block starts
    std::size_t lastLineEnd_ = kNotFound; // the last CR before position_
    bool open_ = false;                   // a line holding a needle has started and not yet ended
    std::size_t openStart_ = 0;
    NeedleSet openHeld_ = 0;
    std::array<std::size_t, kMaxNeedleSet> openLastAt_{};     // by needle, for the needles held
    std::array<NeedleSet, CandidateFilter::kBlock> heldAt_{}; // by block position, while a block is walked
    std::array<Line, kMostFound> found_{};
    std::size_t foundCount_ = 0;
    std::array<std::array<std::size_t, kMaxNeedleSet>, kMostFound> lastAt_{}; // the found lines' Line::lastAt
};

// The number, counted from 1, of the line that starts at `offset` of `page`.
long lineNumberAt(std::string_view page, std::size_t offset);

} // namespace morvane
