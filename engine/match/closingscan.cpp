#include "engine/match/closingscan.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__)
#define MORVANE_X86_LANES 1
#include <immintrin.h>
#endif

namespace morvane {
namespace {

constexpr std::size_t kBlock = 64;

} // namespace

ClosingScan::ClosingScan(unsigned char closing, std::span<const Probe> markerProbes, Lanes lanes)
    : closing_(closing),
      count_(std::min(markerProbes.size(), kMaxMarkers)),
      lanes_(CandidateFilter::hasLanes(lanes) ? lanes : Lanes::Scalar)
{
    std::copy_n(markerProbes.begin(), count_, probes_.begin());
    for (std::size_t k = 0; k < count_; ++k) {
        reach_ = std::max<std::size_t>(reach_, probes_[k].offset + std::size_t{1});
    }
}

bool ClosingScan::startsAt(std::string_view text, std::size_t position) const
{
    return std::any_of(probes_.begin(), probes_.begin() + static_cast<std::ptrdiff_t>(count_), [&](const Probe& probe) {
        const std::size_t at = position + probe.offset;
        return at < text.size() && (static_cast<std::uint8_t>(text[at]) | probe.caseBits) == probe.byte;
    });
}

// A candidate is open from its closing byte on until the next closing byte, which closes it (and may
// open the next), or the next line end, which leaves it open.
bool ClosingScan::mayLeaveOpenScalar(std::string_view text, std::size_t from, bool open) const
{
    for (std::size_t at = from; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (open && byte == '\r') {
            return true;
        }
        if (byte == closing_) {
            open = startsAt(text, at);
        }
    }
    return open;
}

bool ClosingScan::mayLeaveOpen(std::string_view text) const
{
    switch (lanes_) {
    case Lanes::Avx512:
        return mayLeaveOpenAvx512(text);
    case Lanes::Avx2:
        return mayLeaveOpenAvx2(text);
    case Lanes::Sse2:
    case Lanes::Scalar:
        break;
    }
    return mayLeaveOpenScalar(text);
}

#if MORVANE_X86_LANES

namespace {

struct BlockMarks {
    std::uint64_t closings;
    std::uint64_t lineEnds;
    std::uint64_t starts;
};

// Whether a block's candidates are left open, and whether one is still open after it. A block's
// bytes are either special (a closing byte or a line end) or plain; a candidate's one bit, added just
// after it, carries through the plain bytes after it and lands on the next special byte: the sum of
// the plain bytes' bits and those ones marks every landing at once, the carry out of the word one
// still open at the block's end. One open before the block lands on its first special byte, which
// no other carry reaches, so that it is told apart and the blocks do not wait for each other's sums.
bool leftOpen(const BlockMarks& marks, bool& open)
{
    const std::uint64_t special = marks.closings | marks.lineEnds;
    const std::uint64_t starts = marks.starts & marks.closings;
    unsigned long long sum = 0;
    const auto carried = static_cast<std::uint64_t>(__builtin_uaddll_overflow(~special, starts << 1, &sum));
    // In bits rather than branches: which way they go is a coin toss from block to block.
    const auto wasOpen = static_cast<std::uint64_t>(open);
    const std::uint64_t openLandsOnLineEnd = (0 - wasOpen) & special & (0 - special) & marks.lineEnds;
    open = (carried | (starts >> 63) | (wasOpen & static_cast<std::uint64_t>(special == 0))) != 0;
    return ((sum & special & marks.lineEnds) | openLandsOnLineEnd) != 0;
}

__attribute__((target("avx2"))) std::uint64_t equalAvx2(const char* bytes, unsigned char caseBits, unsigned char byte)
{
    const __m256i bits = _mm256_set1_epi8(static_cast<char>(caseBits));
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
    std::uint64_t mask = 0;
    for (std::size_t part = 0; part < kBlock; part += 32) {
        const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + part));
        mask |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(loaded, bits), wanted))))
             << part;
    }
    return mask;
}

__attribute__((target("avx512bw"))) std::uint64_t equalAvx512(const char* bytes, unsigned char caseBits,
                                                              unsigned char byte)
{
    const __m512i loaded = _mm512_loadu_si512(bytes);
    return _mm512_cmpeq_epi8_mask(_mm512_or_si512(loaded, _mm512_set1_epi8(static_cast<char>(caseBits))),
                                  _mm512_set1_epi8(static_cast<char>(byte)));
}

} // namespace

// Both kinds of lanes differ only in how a block's bytes are compared. The callers are flattened,
// so that each is compiled with its comparisons inline.
template <auto equal>
bool ClosingScan::mayLeaveOpenWith(std::string_view text) const
{
    // Whole blocks while every probe of each can be read.
    const std::size_t wholeBlocksEnd = text.size() >= kBlock + reach_ - 1 ? text.size() - (kBlock + reach_ - 1) + 1 : 0;
    std::size_t at = 0;
    bool open = false;
    for (; at < wholeBlocksEnd; at += kBlock) {
        const char* block = text.data() + at;
        BlockMarks marks{equal(block, 0, closing_), equal(block, 0, '\r'), 0};
        for (std::size_t k = 0; k < count_; ++k) {
            marks.starts |= equal(block + probes_[k].offset, probes_[k].caseBits, probes_[k].byte);
        }
        if (leftOpen(marks, open)) {
            return true;
        }
    }
    return mayLeaveOpenScalar(text, at, open);
}

__attribute__((target("avx2"), flatten)) bool ClosingScan::mayLeaveOpenAvx2(std::string_view text) const
{
    return mayLeaveOpenWith<equalAvx2>(text);
}

__attribute__((target("avx512bw"), flatten)) bool ClosingScan::mayLeaveOpenAvx512(std::string_view text) const
{
    return mayLeaveOpenWith<equalAvx512>(text);
}

#else

bool ClosingScan::mayLeaveOpenAvx2(std::string_view text) const
{
    return mayLeaveOpenScalar(text);
}

bool ClosingScan::mayLeaveOpenAvx512(std::string_view text) const
{
    return mayLeaveOpenScalar(text);
}

#endif

} // namespace morvane
