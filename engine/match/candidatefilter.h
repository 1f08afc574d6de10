#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace morvane {

// Marks, one block of page bytes at a time, where each of a set of needles may start, and where
// the lines end. A needle is tested by two probes, each a byte at a fixed offset from the start:
// a page byte passes a probe when, with the probe's case bits set, it equals the probe's byte, so
// that both letter cases pass. What passes is only a candidate, for the caller to verify; a
// needle that stands in the page always passes.
class CandidateFilter final {
public:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kMaxNeedles = 32;
    static constexpr std::size_t kMaxOffset = 15;

    using Bits = std::uint64_t; // bit b for block position b

    struct Probe {
        std::uint8_t offset; // at most kMaxOffset
        std::uint8_t caseBits;
        std::uint8_t byte;
    };

    struct NeedleProbes {
        Probe lead; // the needle's first byte, offset 0
        Probe other;
    };

    struct Masks {
        Bits lineEnds;                         // the CRs
        Bits any;                              // the union of the needles' marks
        std::array<Bits, kMaxNeedles> needles; // where needle j may start
    };

    // The vector code a filter runs on, the widest the processor has unless told otherwise.
    enum class Lanes { Scalar, Sse2, Avx2, Avx512 };
    static Lanes widestLanes();
    static bool hasLanes(Lanes lanes);

    // At most kMaxNeedles needles.
    explicit CandidateFilter(std::span<const NeedleProbes> needles, Lanes lanes = widestLanes());

    // How many bytes a block reads from its start.
    std::size_t reach() const { return kBlock + furthestOffset_; }

    // The marks of the block at `block`, of which reach() bytes can be read; the same marks as
    // scanScalar gives.
    void scan(const char* block, Masks& masks) const;

    // The marks of a block of which only `available` bytes exist (fewer than reach() near the end of
    // a page): a probe beyond them fails, and no position beyond them is marked.
    void scanScalar(const char* block, std::size_t available, Masks& masks) const;

    // A probe's case bits and byte, each repeated across a vector, for the vector code (the part of it
    // compiled for each kind of lanes takes them).
    struct SpreadProbe {
        alignas(kBlock) std::array<std::uint8_t, kBlock> caseBits;
        alignas(kBlock) std::array<std::uint8_t, kBlock> byte;
        std::size_t offset;
    };
    struct SpreadNeedle {
        SpreadProbe lead;
        SpreadProbe other;
        bool leadAsBefore; // the same first probe as the needle before it, so its lanes are reused
    };

private:
    template <auto passing>
    void scanWith(const char* block, Masks& masks) const;
    static Bits passingScalar(const char* block, std::size_t available, const Probe& probe, Bits from);

    void scanSse2(const char* block, Masks& masks) const;
    void scanAvx2(const char* block, Masks& masks) const;
    void scanAvx512(const char* block, Masks& masks) const;

    Lanes lanes_;
    std::array<NeedleProbes, kMaxNeedles> needles_{};
    std::array<SpreadNeedle, kMaxNeedles> spread_{};
    SpreadProbe lineEnd_{};
    std::size_t count_ = 0;
    std::size_t furthestOffset_ = 0;
};

} // namespace morvane
