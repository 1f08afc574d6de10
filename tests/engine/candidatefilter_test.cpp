/*
 * Checks the filter that marks, as bits of a mask, the places in a block of text where a needle
 * may begin. A needle is reduced to two probes, each testing one byte at an offset from the
 * candidate place. The byte-by-byte scanScalar is pinned down by hand-worked masks first, and then
 * serves as the reference for the vector scan on random blocks.
 */
#include "engine/match/candidatefilter.h"

#include "engine/text/textcase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Bits = CandidateFilter::Bits;
using Lanes = CandidateFilter::Lanes;
using Probe = CandidateFilter::Probe;
using NeedleProbes = CandidateFilter::NeedleProbes;

// The byte must be given in its small form, because capitalBits derives from it which bits may
// differ in its capital.
Probe probe(std::uint8_t offset, unsigned char small)
{
    return {offset, capitalBits(small), small};
}

// The masks start at zero, and bit i of the result stands for a needle that may begin at byte i of
// the block.
Bits marksOf(const CandidateFilter& filter, const std::string& block, std::size_t needle)
{
    CandidateFilter::Masks masks{};
    filter.scanScalar(block.data(), block.size(), masks);
    return masks.needles[needle];
}

struct FilterCase {
    const char* name;
    NeedleProbes needle;
    std::string block;
    Bits marks;
};

// In "td Td tD TD t" the pairs begin at bytes 0, 3, 6 and 9, giving 0b1001001001, and the lone t
// at 12 has no byte after it to test. Byte 1C is '<' with bit 20 hex cleared, and must not pass as
// its capital. The capital of FF is 9F, which differs in two bits, so BF and DF pass as well: the
// filter may let extra bytes through but must not miss one.
const FilterCase kFilterCases[] = {
    {"both cases of a letter pass", {probe(0, 't'), probe(1, 'd')}, "td Td tD TD t", 0b1001001001},
    {"a byte with no capital passes alone",
     {probe(0, '<'), probe(3, '>')},
     "<td><TD>\x1C"
     "TD>",
     0b10001},
    {"S caron passes in both forms", {probe(0, 0x9A), probe(0, 0x9A)}, "\x8A\x9A\x9B\xAA", 0b11},
    {"y diaeresis passes its capital and two others", {probe(0, 0xFF), probe(0, 0xFF)}, "\x9F\xFF\xBF\xDF\x7F", 0b1111},
    {"the multiplication sign is no capital of the division sign", {probe(0, 0xF7), probe(0, 0xF7)}, "\xD7\xF7", 0b10},
    {"a probe beyond the available bytes fails", {probe(0, 'a'), probe(2, 'c')}, "abcab", 0b1},
};

TEST(CandidateFilter, scanScalar_marksWhereBothProbesPass)
{
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(c.name);
        const CandidateFilter filter(std::vector<NeedleProbes>{c.needle});
        EXPECT_EQ(marksOf(filter, c.block, 0), c.marks);
    }
}

// Only carriage returns count as line ends: they stand at bytes 1, 3 and 7, while the line feeds
// at 4 and 6 leave no bit. With no needles, nothing is marked in the combined mask.
TEST(CandidateFilter, scanScalar_marksTheLineEnds)
{
    const CandidateFilter filter(std::vector<NeedleProbes>{});
    CandidateFilter::Masks masks{};
    const std::string block = "a\rb\r\nc\n\r";
    filter.scanScalar(block.data(), block.size(), masks);
    EXPECT_EQ(masks.lineEnds, Bits{0b10001010});
    EXPECT_EQ(masks.any, Bits{0});
}

struct LanesCase {
    const char* name;
    Lanes lanes;
};

constexpr LanesCase kLanesCases[] = {
    {"scalar", Lanes::Scalar},
    {"SSE2", Lanes::Sse2},
    {"AVX2", Lanes::Avx2},
    {"AVX-512", Lanes::Avx512},
};

TEST(CandidateFilter, scan_givesWhatScanScalarGivesOnEveryLanesThisProcessorHas)
{
    // Probes on bytes with and without capitals, needles sharing their first probe or not, and
    // blocks of those bytes and their other cases.
    const std::string bytes = "<>/tdTD\r\n \x8A\x9A\x9F\xFF\xBF\xC0\xE0";
    for (const LanesCase& c : kLanesCases) {
        if (!CandidateFilter::hasLanes(c.lanes)) {
            continue;
        }
        SCOPED_TRACE(c.name);
        // The fixed seed makes a failing round come up again on the next run.
        std::mt19937 random(4242);
        for (int round = 0; round < 2000; ++round) {
            std::vector<NeedleProbes> needles(1 + random() % CandidateFilter::kMaxNeedles);
            for (NeedleProbes& needle : needles) {
                // Leads come from only the first four bytes of the list, so needles often share
                // one. Folding gives the small form that probe needs.
                const auto lead = kFoldedByte[static_cast<unsigned char>(bytes[random() % 4])];
                const auto other = kFoldedByte[static_cast<unsigned char>(bytes[random() % bytes.size()])];
                const auto offset = static_cast<std::uint8_t>(random() % (CandidateFilter::kMaxOffset + 1));
                needle = {probe(0, lead), probe(offset, other)};
            }
            const CandidateFilter filter(needles, c.lanes);
            // scan is given no length, so the block must be as long as the filter says it reaches.
            std::string block(filter.reach(), ' ');
            for (char& byte : block) {
                byte = bytes[random() % bytes.size()];
            }
            SCOPED_TRACE(block);
            CandidateFilter::Masks vector{};
            CandidateFilter::Masks scalar{};
            filter.scan(block.data(), vector);
            filter.scanScalar(block.data(), block.size(), scalar);
            ASSERT_EQ(vector.lineEnds, scalar.lineEnds);
            ASSERT_EQ(vector.any, scalar.any);
            for (std::size_t j = 0; j < needles.size(); ++j) {
                ASSERT_EQ(vector.needles[j], scalar.needles[j]) << "needle " << j;
            }
        }
    }
}

TEST(CandidateFilter, widestLanes_areLanesThisProcessorHas)
{
    EXPECT_TRUE(CandidateFilter::hasLanes(CandidateFilter::widestLanes()));
    EXPECT_TRUE(CandidateFilter::hasLanes(Lanes::Scalar));
}

} // namespace
} // namespace morvane
