/*
 * Turns 64-byte blocks of page bytes into bit masks: for each needle, the positions where both its
 * probes pass, plus the union of these and the CRs. The constructor settles once which
 * instructions run, falling back to scalar where the processor lacks those asked for, and prepares
 * each probe repeated across a vector. scan then dispatches on that choice, and each path gives
 * the same marks. A block near the page's end, with fewer than reach() bytes left, must go to
 * scanScalar directly, since scan takes reach() bytes for granted.
 */
#include "engine/match/candidatefilter.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__)
#define MORVANE_X86_LANES 1
#include <immintrin.h>
#endif

namespace morvane {
namespace {

using Bits = CandidateFilter::Bits;

// With case bits 0x20, 'T' (0x54) and 't' (0x74) both become 0x74. The probe's byte must already
// have its case bits set, or nothing can pass.
bool passes(const char* block, std::size_t available, std::size_t position, const CandidateFilter::Probe& probe)
{
    const std::size_t at = position + probe.offset;
    return at < available && (static_cast<std::uint8_t>(block[at]) | probe.caseBits) == probe.byte;
}

bool sameProbe(const CandidateFilter::Probe& a, const CandidateFilter::Probe& b)
{
    return a.offset == b.offset && a.caseBits == b.caseBits && a.byte == b.byte;
}

constexpr CandidateFilter::Probe kLineEnd{0, 0, '\r'};

} // namespace

CandidateFilter::Lanes CandidateFilter::widestLanes()
{
    for (const Lanes lanes : {Lanes::Avx512, Lanes::Avx2, Lanes::Sse2}) {
        if (hasLanes(lanes)) {
            return lanes;
        }
    }
    return Lanes::Scalar;
}

bool CandidateFilter::hasLanes(Lanes lanes)
{
#if MORVANE_X86_LANES
    switch (lanes) {
    case Lanes::Scalar:
    case Lanes::Sse2:
        // SSE2 is part of the x86-64 baseline, so it needs no check.
        return true;
    case Lanes::Avx2:
        return __builtin_cpu_supports("avx2");
    case Lanes::Avx512:
        // Comparing single bytes into a 64-bit mask takes AVX-512BW; the base AVX-512 set lacks
        // it.
        return __builtin_cpu_supports("avx512bw");
    }
    return false;
#else
    return lanes == Lanes::Scalar;
#endif
}

CandidateFilter::CandidateFilter(std::span<const NeedleProbes> needles, Lanes lanes)
    : lanes_(hasLanes(lanes) ? lanes : Lanes::Scalar),
      count_(needles.size())
{
    std::copy(needles.begin(), needles.end(), needles_.begin());
    static constexpr auto spread = [](const Probe& probe) {
        SpreadProbe spread{};
        spread.caseBits.fill(probe.caseBits);
        spread.byte.fill(probe.byte);
        spread.offset = probe.offset;
        return spread;
    };
    for (std::size_t j = 0; j < count_; ++j) {
        const NeedleProbes& needle = needles_[j];
        // Decides how far past the block the loads run: with a furthest offset of 5, reach() is
        // 69.
        furthestOffset_ = std::max<std::size_t>({furthestOffset_, needle.lead.offset, needle.other.offset});
        // Only the needle directly before is compared, so marks are shared just when needles with
        // the same lead stand next to each other.
        spread_[j] = {spread(needle.lead), spread(needle.other), j > 0 && sameProbe(needle.lead, needles_[j - 1].lead)};
    }
    lineEnd_ = spread(kLineEnd);
}

// The positions of `from` where `probe` passes.
Bits CandidateFilter::passingScalar(const char* block, std::size_t available, const Probe& probe, Bits from)
{
    Bits bits = 0;
    // Visits the set bits from the lowest up, each step clearing the one just tested: 0b1010 gives
    // positions 1 and 3.
    for (; from != 0; from &= from - 1) {
        const auto b = static_cast<std::size_t>(std::countr_zero(from));
        if (passes(block, available, b, probe)) {
            bits |= Bits{1} << b;
        }
    }
    return bits;
}

// As the vector forms, a position at a time.
void CandidateFilter::scanScalar(const char* block, std::size_t available, Masks& masks) const
{
    const std::size_t positions = std::min(available, kBlock);
    // A shift by 64 would be undefined, so the full block is its own case; 3 positions give 0b111.
    const Bits everyPosition = positions == kBlock ? ~Bits{0} : (Bits{1} << positions) - 1;
    masks.lineEnds = passingScalar(block, available, kLineEnd, everyPosition);
    masks.any = 0;
    Bits lead = 0;
    for (std::size_t j = 0; j < count_; ++j) {
        if (!spread_[j].leadAsBefore) {
            lead = passingScalar(block, available, needles_[j].lead, everyPosition);
        }
        // Starting from the lead's marks, the second probe is tested just where the first passed.
        const Bits marks = passingScalar(block, available, needles_[j].other, lead);
        masks.needles[j] = marks;
        masks.any |= marks;
    }
}

void CandidateFilter::scan(const char* block, Masks& masks) const
{
    switch (lanes_) {
    case Lanes::Scalar:
        scanScalar(block, reach(), masks);
        return;
    case Lanes::Sse2:
        scanSse2(block, masks);
        return;
    case Lanes::Avx2:
        scanAvx2(block, masks);
        return;
    case Lanes::Avx512:
        scanAvx512(block, masks);
        return;
    }
}

#if MORVANE_X86_LANES

namespace {

Bits passingSse2(const char* block, const CandidateFilter::SpreadProbe& probe)
{
    // The aligned loads rely on SpreadProbe's alignas; page bytes may lie at any address, so they
    // are loaded unaligned below.
    const __m128i caseBits = _mm_load_si128(reinterpret_cast<const __m128i*>(probe.caseBits.data()));
    const __m128i byte = _mm_load_si128(reinterpret_cast<const __m128i*>(probe.byte.data()));
    Bits bits = 0;
    for (std::size_t part = 0; part < CandidateFilter::kBlock; part += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + probe.offset + part));
        const __m128i pass = _mm_cmpeq_epi8(_mm_or_si128(bytes, caseBits), byte);
        // Each group of 16 results gets its own place in the word: byte 5 of the second group
        // becomes bit 21.
        bits |= static_cast<Bits>(static_cast<std::uint32_t>(_mm_movemask_epi8(pass))) << part;
    }
    return bits;
}

__attribute__((target("avx2"))) Bits passingAvx2(const char* block, const CandidateFilter::SpreadProbe& probe)
{
    const __m256i caseBits = _mm256_load_si256(reinterpret_cast<const __m256i*>(probe.caseBits.data()));
    const __m256i byte = _mm256_load_si256(reinterpret_cast<const __m256i*>(probe.byte.data()));
    Bits bits = 0;
    for (std::size_t part = 0; part < CandidateFilter::kBlock; part += 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + probe.offset + part));
        const __m256i pass = _mm256_cmpeq_epi8(_mm256_or_si256(bytes, caseBits), byte);
        // Bit 31 of the movemask may be set, which makes the int negative; without the cast to
        // uint32_t, sign extension would fill the upper 32 bits.
        bits |= static_cast<Bits>(static_cast<std::uint32_t>(_mm256_movemask_epi8(pass))) << part;
    }
    return bits;
}

__attribute__((target("avx512bw"))) Bits passingAvx512(const char* block, const CandidateFilter::SpreadProbe& probe)
{
    const __m512i caseBits = _mm512_load_si512(probe.caseBits.data());
    const __m512i byte = _mm512_load_si512(probe.byte.data());
    const __m512i bytes = _mm512_loadu_si512(block + probe.offset);
    return _mm512_cmpeq_epi8_mask(_mm512_or_si512(bytes, caseBits), byte);
}

} // namespace

// The three vector forms differ only in how many bytes one instruction compares. Each takes the
// marks of every probe across the block, and a needle's marks are those of its two probes together.
// Needles that start alike (most markers start with '<') share their first probe's marks. The
// callers are flattened, so that this and the probes are compiled inline for their processor.
template <auto passing>
void CandidateFilter::scanWith(const char* block, Masks& masks) const
{
    masks.lineEnds = passing(block, lineEnd_);
    const std::size_t count = count_;
    Bits any = 0;
    Bits lead = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const SpreadNeedle& needle = spread_[j];
        if (!needle.leadAsBefore) {
            lead = passing(block, needle.lead);
        }
        const Bits marks = lead & passing(block, needle.other);
        // Entries from count on are left as they were, so they hold nothing about this block.
        masks.needles[j] = marks;
        any |= marks;
    }
    masks.any = any;
}

__attribute__((flatten)) void CandidateFilter::scanSse2(const char* block, Masks& masks) const
{
    scanWith<passingSse2>(block, masks);
}

__attribute__((target("avx2"), flatten)) void CandidateFilter::scanAvx2(const char* block, Masks& masks) const
{
    scanWith<passingAvx2>(block, masks);
}

// The target has to match that of passingAvx512, as a function compiled for AVX-512BW cannot be
// inlined into one that is not.
__attribute__((target("avx512bw"), flatten)) void CandidateFilter::scanAvx512(const char* block, Masks& masks) const
{
    scanWith<passingAvx512>(block, masks);
}

#else

// In this build hasLanes accepts Scalar alone, so the constructor stores no other value and scan
// does not get here; the three forms give its switch something to call.
void CandidateFilter::scanSse2(const char* block, Masks& masks) const
{
    scanScalar(block, reach(), masks);
}

void CandidateFilter::scanAvx2(const char* block, Masks& masks) const
{
    scanScalar(block, reach(), masks);
}

void CandidateFilter::scanAvx512(const char* block, Masks& masks) const
{
    scanScalar(block, reach(), masks);
}

#endif

} // namespace morvane
