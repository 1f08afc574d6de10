/*
 * Finds the nearest position, forwards or backwards, at which two chosen bytes of a needle both
 * match, testing 64 starts at once with vector instructions. The constructor settles which
 * instruction set to use, and next and previous branch on it to reach a search compiled for that
 * set. Both directions share one pattern: whole blocks become 64-bit masks, and the positions left
 * over are tested singly. A hit is only a candidate, which Needle::findIn and Needle::findLastIn
 * then verify in full.
 */
#include "engine/match/probepair.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__x86_64__)
#define MORVANE_X86_LANES 1
#include <immintrin.h>
#endif

namespace morvane {
namespace {

using Probe = ProbePair::Probe;

// One position for each bit of the 64-bit mask that a block yields.
constexpr std::size_t kBlock = 64;

// Setting the case bits first lets both cases pass with one comparison: with case bits 0x20 and
// byte 0x6B, 'K' (0x4B) and 'k' (0x6B) both give 0x6B. With case bits 0 the byte must match
// exactly.
bool passes(std::string_view text, std::size_t position, const Probe& probe)
{
    return (static_cast<std::uint8_t>(text[position + probe.offset]) | probe.caseBits) == probe.byte;
}

bool bothPass(std::string_view text, std::size_t position, const Probe& first, const Probe& second)
{
    return passes(text, position, first) && passes(text, position, second);
}

#if MORVANE_X86_LANES

// Bit b set where both probes pass at block + b.
__attribute__((target("avx2"))) std::uint64_t passingAvx2(const char* block, const Probe& first, const Probe& second)
{
    const __m256i firstBits = _mm256_set1_epi8(static_cast<char>(first.caseBits));
    const __m256i firstByte = _mm256_set1_epi8(static_cast<char>(first.byte));
    const __m256i secondBits = _mm256_set1_epi8(static_cast<char>(second.caseBits));
    const __m256i secondByte = _mm256_set1_epi8(static_cast<char>(second.byte));
    std::uint64_t bits = 0;
    for (std::size_t part = 0; part < kBlock; part += 32) {
        // Each probe loads from its own offset, so lane b of both vectors speaks about the same
        // start, block + b. The loads are unaligned because a block may begin at any byte.
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + first.offset + part));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + second.offset + part));
        const __m256i pass = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, firstBits), firstByte),
                                              _mm256_cmpeq_epi8(_mm256_or_si256(b, secondBits), secondByte));
        // The mask arrives as a signed int. Without the step through uint32_t, a pass in lane 31
        // would make it negative, and widening would set all the upper bits as false hits.
        bits |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(pass))) << part;
    }
    return bits;
}

__attribute__((target("avx512bw"))) std::uint64_t passingAvx512(const char* block, const Probe& first,
                                                                const Probe& second)
{
    const __m512i a = _mm512_loadu_si512(block + first.offset);
    const __m512i b = _mm512_loadu_si512(block + second.offset);
    return _mm512_cmpeq_epi8_mask(_mm512_or_si512(a, _mm512_set1_epi8(static_cast<char>(first.caseBits))),
                                  _mm512_set1_epi8(static_cast<char>(first.byte)))
         & _mm512_cmpeq_epi8_mask(_mm512_or_si512(b, _mm512_set1_epi8(static_cast<char>(second.caseBits))),
                                  _mm512_set1_epi8(static_cast<char>(second.byte)));
}

// The two directions for both kinds of lanes, whole blocks by vector and the rest a byte at a time.
// Flattened, so that each is compiled with its lanes' code inline.
template <auto passing>
std::size_t nextWith(std::string_view text, std::size_t from, std::size_t end, const Probe& first, const Probe& second)
{
    std::size_t at = from;
    // A block is taken only if all its 64 starts lie before `end`, so the vectors read no byte
    // that testing those starts singly would not. The subtraction is unsigned and needs `from` <=
    // `end`.
    for (; end - at >= kBlock; at += kBlock) {
        if (const std::uint64_t bits = passing(text.data() + at, first, second); bits != 0) {
            return at + static_cast<std::size_t>(std::countr_zero(bits));
        }
    }
    for (; at < end; ++at) {
        if (bothPass(text, at, first, second)) {
            return at;
        }
    }
    return end;
}

template <auto passing>
std::size_t previousWith(std::string_view text, std::size_t from, std::size_t end, const Probe& first,
                         const Probe& second)
{
    std::size_t at = end;
    for (; at - from >= kBlock; at -= kBlock) {
        if (const std::uint64_t bits = passing(text.data() + at - kBlock, first, second); bits != 0) {
            // The highest set bit is the last hit in the block: with `at` 200 and bit 10 highest,
            // the block starts at 136 and the result is 146.
            return at - kBlock + static_cast<std::size_t>(std::bit_width(bits)) - 1;
        }
    }
    while (at > from) {
        --at;
        if (bothPass(text, at, first, second)) {
            return at;
        }
    }
    // Hits lie below `end`, so `end` itself can only mean that none was found.
    return end;
}

__attribute__((target("avx2"), flatten)) std::size_t nextAvx2(std::string_view text, std::size_t from, std::size_t end,
                                                              const Probe& first, const Probe& second)
{
    return nextWith<passingAvx2>(text, from, end, first, second);
}

__attribute__((target("avx512bw"), flatten)) std::size_t
nextAvx512(std::string_view text, std::size_t from, std::size_t end, const Probe& first, const Probe& second)
{
    return nextWith<passingAvx512>(text, from, end, first, second);
}

__attribute__((target("avx2"), flatten)) std::size_t
previousAvx2(std::string_view text, std::size_t from, std::size_t end, const Probe& first, const Probe& second)
{
    return previousWith<passingAvx2>(text, from, end, first, second);
}

__attribute__((target("avx512bw"), flatten)) std::size_t
previousAvx512(std::string_view text, std::size_t from, std::size_t end, const Probe& first, const Probe& second)
{
    return previousWith<passingAvx512>(text, from, end, first, second);
}

#endif

} // namespace

// Lanes the processor lacks are replaced by Scalar. The reach is one more than the larger offset,
// so offsets 0 and 255 give 256.
ProbePair::ProbePair(Probe first, Probe second, Lanes lanes)
    : first_(first),
      second_(second),
      lanes_(CandidateFilter::hasLanes(lanes) ? lanes : Lanes::Scalar),
      reach_(std::max(first.offset, second.offset) + std::size_t{1})
{
}

std::size_t ProbePair::next(std::string_view text, std::size_t from, std::size_t end) const
{
#if MORVANE_X86_LANES
    if (lanes_ == Lanes::Avx512) {
        return nextAvx512(text, from, end, first_, second_);
    }
    // Everything but Avx512 lands here, Scalar included, so callers must check scans() beforehand,
    // as Needle::scansFor does.
    return nextAvx2(text, from, end, first_, second_);
#else
    (void)text;
    (void)from;
    return end;
#endif
}

std::size_t ProbePair::previous(std::string_view text, std::size_t from, std::size_t end) const
{
#if MORVANE_X86_LANES
    if (lanes_ == Lanes::Avx512) {
        return previousAvx512(text, from, end, first_, second_);
    }
    return previousAvx2(text, from, end, first_, second_);
#else
    (void)text;
    (void)from;
    return end;
#endif
}

} // namespace morvane
