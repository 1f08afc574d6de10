#pragma once

#include "engine/match/candidatefilter.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace morvane {

// Tells, in one pass over a text, whether a line of it may hold a marker with no closing byte after
// it in the line, where the markers begin with that byte and hold it nowhere else (as a table cell
// "<TD>" and the "<" that closes its value). A marker may start wherever the closing byte stands and
// the marker's second probe passes (as CandidateFilter's probes pass); a line holding a marker that
// is not closed always answers yes, and the answer is no only where no candidate is left open.
class ClosingScan final {
public:
    using Probe = CandidateFilter::Probe;
    using Lanes = CandidateFilter::Lanes;

    static constexpr std::size_t kMaxMarkers = 4;

    // `closing` has no capitals; at most kMaxMarkers probes, one for each marker.
    ClosingScan(unsigned char closing, std::span<const Probe> markerProbes,
                Lanes lanes = CandidateFilter::widestLanes());

    // Whether some line of `text` may hold a marker that no closing byte follows in the line; the
    // text's end ends its last line.
    bool mayLeaveOpen(std::string_view text) const;

    // The same a byte at a time, from `from`, with a candidate left open there when `open`.
    bool mayLeaveOpenScalar(std::string_view text, std::size_t from = 0, bool open = false) const;

private:
    bool startsAt(std::string_view text, std::size_t position) const;
    template <auto equal>
    bool mayLeaveOpenWith(std::string_view text) const;
    bool mayLeaveOpenAvx2(std::string_view text) const;
    bool mayLeaveOpenAvx512(std::string_view text) const;

    unsigned char closing_;
    std::array<Probe, kMaxMarkers> probes_{};
    std::size_t count_ = 0;
    std::size_t reach_ = 1;
    Lanes lanes_;
};

} // namespace morvane
