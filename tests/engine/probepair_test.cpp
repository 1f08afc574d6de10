/*
 * Checks the vector search for a pair of bytes, and the needle search, against plain loops that
 * are slow but easy to follow. Random texts are drawn from a small set of bytes, so that chance
 * hits and near misses are frequent. The pair is compared in both directions over random ranges,
 * and the needle by collecting its occurrences from the front and asking for the last one. Fixed
 * seeds make a failing round come back on the next run.
 */
#include "engine/match/probepair.h"

#include "engine/match/matcher.h"
#include "engine/text/textcase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Lanes = ProbePair::Lanes;
using Probe = ProbePair::Probe;

Probe probe(std::uint8_t offset, unsigned char small)
{
    return {offset, capitalBits(small), small};
}

// Setting the case bits lets a capital pass as its small letter: with the bits 0x20, 'T' (0x54)
// becomes 0x74, which is 't'. The cast keeps bytes from 0x80 up from turning negative. The
// position plus the offset must lie inside the text.
bool passes(const std::string& text, std::size_t position, const Probe& probe)
{
    return (static_cast<unsigned char>(text[position + probe.offset]) | probe.caseBits) == probe.byte;
}

// Both directions one position at a time.
std::size_t nextByHand(const std::string& text, std::size_t from, std::size_t end, const Probe& a, const Probe& b)
{
    for (std::size_t at = from; at < end; ++at) {
        if (passes(text, at, a) && passes(text, at, b)) {
            return at;
        }
    }
    return end;
}

std::size_t previousByHand(const std::string& text, std::size_t from, std::size_t end, const Probe& a, const Probe& b)
{
    // Counts one above the position it tests, because an unsigned index cannot go below zero: from
    // 0 to 3 it tests 2, 1 and 0. Like the forward walk it answers `end` when nothing passes.
    for (std::size_t at = end; at > from; --at) {
        if (passes(text, at - 1, a) && passes(text, at - 1, b)) {
            return at - 1;
        }
    }
    return end;
}

constexpr Lanes kVectorLanes[] = {Lanes::Avx2, Lanes::Avx512};

// Bytes with and without capitals, letters of the upper half beside their look-alikes (y diaeresis
// lets two more pass), and line ends.
const std::string kBytes = "<>/tdTD\r\n \x8A\x9A\x9F\xFF\xBF\xDF\xC0\xE0qQ";

std::string randomText(std::mt19937& random, std::size_t size)
{
    std::string text(size, ' ');
    for (char& byte : text) {
        byte = kBytes[random() % kBytes.size()];
    }
    return text;
}

TEST(ProbePair, nextAndPrevious_findWhatAWalkPositionByPositionFinds_onEveryVectorLanesHere)
{
    for (const Lanes lanes : kVectorLanes) {
        // Lanes that this processor lacks are passed over without failing the test.
        if (!CandidateFilter::hasLanes(lanes)) {
            continue;
        }
        SCOPED_TRACE(lanes == Lanes::Avx2 ? "AVX2" : "AVX-512");
        std::mt19937 random(2718);
        for (int round = 0; round < 3000; ++round) {
            const Probe a = probe(0, kFoldedByte[static_cast<unsigned char>(kBytes[random() % kBytes.size()])]);
            const Probe b = probe(static_cast<std::uint8_t>(random() % 40),
                                  kFoldedByte[static_cast<unsigned char>(kBytes[random() % kBytes.size()])]);
            const ProbePair pair(a, b, lanes);
            ASSERT_TRUE(pair.scans());
            // At least as long as the pair reaches, so there is one position or more where both
            // probes can be read.
            const std::string text = randomText(random, pair.reach() + random() % 400);
            // Ranges from anywhere to anywhere up to the last position whose probes can be read.
            const std::size_t positions = text.size() - pair.reach() + 1;
            // The extra one lets the range start at the very end and be empty: with 16 positions,
            // `from` runs from 0 to 16.
            const std::size_t from = random() % (positions + 1);
            const std::size_t end = from + random() % (positions - from + 1);
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << end << " in " << text.size());
            ASSERT_EQ(pair.next(text, from, end), nextByHand(text, from, end, a, b));
            ASSERT_EQ(pair.previous(text, from, end), previousByHand(text, from, end, a, b));
        }
    }
}

// Every occurrence by a plain comparison of folded bytes.
std::vector<std::size_t> occurrencesByHand(const std::string& text, const std::string& needle)
{
    const std::string foldedText = folded(text);
    const std::string foldedNeedle = folded(needle);
    std::vector<std::size_t> found;
    // Going on from the next byte finds overlapping occurrences too: "TdT" is in "tdtdt" at 0 and
    // at 2.
    for (std::size_t at = foldedText.find(foldedNeedle); at != std::string::npos;
         at = foldedText.find(foldedNeedle, at + 1)) {
        found.push_back(at);
    }
    return found;
}

TEST(Needle, findInAndFindLastIn_acrossLongTexts_findEveryOccurrenceInEitherCase)
{
    std::mt19937 random(31);
    const std::vector<std::string> needles = {"qqxz", "<TD WIDTH=300>", "\x9F\xE0q", "<", "dt", "TdT"};
    for (int round = 0; round < 600; ++round) {
        const std::string& text = needles[random() % needles.size()];
        const Needle needle(text);
        std::string page = randomText(random, 100 + random() % 1200);
        // Some whole occurrences, in a case of their own, among the random bytes.
        for (int put = static_cast<int>(random() % 4); put > 0; --put) {
            std::string occurrence = text;
            for (char& byte : occurrence) {
                if (random() % 2 == 0) {
                    byte = static_cast<char>(kFoldedByte[static_cast<unsigned char>(byte)]);
                }
            }
            // The replaced stretch has the same length, so the page keeps its size. The divisor
            // stays above zero, as a page has 100 bytes or more and the longest needle 14.
            page.replace(random() % (page.size() - occurrence.size()), occurrence.size(), occurrence);
        }
        SCOPED_TRACE(text);
        // Worked out from the finished page, since a later insertion may overwrite an earlier one
        // and random bytes may form occurrences of their own.
        const std::vector<std::size_t> expected = occurrencesByHand(page, text);
        std::vector<std::size_t> found;
        for (std::size_t at = needle.findIn(page); at != kNotFound; at = needle.findIn(page, at + 1)) {
            found.push_back(at);
        }
        ASSERT_EQ(found, expected);
        ASSERT_EQ(needle.findLastIn(page), expected.empty() ? kNotFound : expected.back());
    }
}

} // namespace
} // namespace morvane
