#pragma once

#include "engine/match/candidatefilter.h"

#include <cstddef>
#include <string_view>

namespace morvane {

// Where one needle may start in a long text, found a vector of positions at a time: a position is a
// candidate when both of the needle's probes pass there (a text byte passes a probe when, with the
// probe's case bits set, it equals the probe's byte). A needle that stands in the text always passes;
// the caller verifies what passes. Only on processors with vector lanes wider than SSE2: elsewhere
// the caller searches as it did before.
class ProbePair final {
public:
    using Probe = CandidateFilter::Probe;
    using Lanes = CandidateFilter::Lanes;

    ProbePair(Probe first, Probe second, Lanes lanes = CandidateFilter::widestLanes());

    // Whether the pair scans with vector lanes here; the functions below must not be called if not.
    bool scans() const { return lanes_ == Lanes::Avx2 || lanes_ == Lanes::Avx512; }

    // The bytes a candidate's probes read from where it starts.
    std::size_t reach() const { return reach_; }

    // The first candidate in [from, end) of `text`, or `end` when there is none; `end` + reach() - 1
    // must not lie beyond the text's end.
    std::size_t next(std::string_view text, std::size_t from, std::size_t end) const;
    // The last candidate in [from, end), or `end` when there is none, under the same condition.
    std::size_t previous(std::string_view text, std::size_t from, std::size_t end) const;

private:
    Probe first_;
    Probe second_;
    Lanes lanes_;
    std::size_t reach_;
};

} // namespace morvane
