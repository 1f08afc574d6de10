/*
 * Checks the scan that tells whether a text may hold a line in which a cell starts and no closing
 * byte follows before the line ends. Hand-written texts fix the answers, and random texts then
 * hold mayLeaveOpen, on each kind of lanes the processor has, to the byte-by-byte
 * mayLeaveOpenScalar.
 */
#include "engine/match/closingscan.h"

#include "engine/text/textcase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Lanes = ClosingScan::Lanes;
using Probe = ClosingScan::Probe;

// The table cells, "<td" in any case, and the "<" that closes their values.
const Probe kCellProbe{2, capitalBits('d'), 'd'};

// Builds texts long enough to run over several blocks.
std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

struct OpenCase {
    const char* name;
    std::string text;
    bool open;
};

// Only a carriage return ends a line here, and any later '<' closes a cell, even one that starts
// the next cell. After 63 filler bytes the cell's '<' is byte 63 and its letters begin at byte 64,
// so the probe has to look across the block's edge.
const std::vector<OpenCase> kOpenCases = {
    {"closed cells", "<TD>1969</TD>\r\n<td width=300>Moth</td>\r\n", false},
    {"a cell whose line ends before its closing", "<TD>1969\r\n</TD>\r\n", true},
    {"a cell at the text's end", "<TD>x</TD>\r\n<TD>1969", true},
    {"a cell closed by the next cell's start", "<TD>a<TD>b</TD>\r\n", false},
    {"a lone LF does not end the line", "<TD>a\nb</TD>\r\n", false},
    {"a row end alone is no cell", "<TR>\r\n</TR>\r\n<table>\r\n", false},
    {"a closing before the cell does not close it", "</TD><TD>x\r\n", true},
    {"an open cell after a long closed stretch", repeated("<TD>1969</TD>\r\n", 40) + "<TD>1970\r\n", true},
    {"a cell opened at a block's last byte", std::string(63, 'x') + "<TD>" + std::string(100, 'y') + "\r\n", true},
    {"a cell closed in the next block",
     std::string(60, 'x') + "<TD>" + std::string(100, 'y') + "</TD>\r\n" + std::string(80, 'z'), false},
    {"a cell open across several blocks", "<td>" + std::string(300, 'y') + "\r", true},
    {"no text", "", false},
};

constexpr Lanes kLanes[] = {Lanes::Scalar, Lanes::Sse2, Lanes::Avx2, Lanes::Avx512};

TEST(ClosingScan, mayLeaveOpen_tellsALineWithACellNoClosingFollows_onEveryLanesHere)
{
    for (const Lanes lanes : kLanes) {
        if (!CandidateFilter::hasLanes(lanes)) {
            continue;
        }
        // The single probe looks for a d two bytes after '<'. In </TD> that byte is T, so a
        // closing tag is not taken for a new cell.
        const ClosingScan scan('<', std::span(&kCellProbe, 1), lanes);
        for (const OpenCase& c : kOpenCases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(scan.mayLeaveOpen(c.text), c.open);
            EXPECT_EQ(scan.mayLeaveOpenScalar(c.text), c.open);
        }
    }
}

TEST(ClosingScan, mayLeaveOpen_answersAsTheScanAByteAtATime_onRandomTexts)
{
    // '<' and the carriage return are repeated to make cells, closings and line ends frequent.
    const std::string bytes = "<<<tdTDrR/> x\r\r\n";
    const std::vector<Probe> probes = {kCellProbe, {1, capitalBits('r'), 'r'}, {5, 0, 'x'}};
    for (const Lanes lanes : kLanes) {
        if (!CandidateFilter::hasLanes(lanes)) {
            continue;
        }
        std::mt19937 random(1234);
        for (int round = 0; round < 4000; ++round) {
            // Takes the first one, two or three probes, so the cell probe is always among them.
            const ClosingScan scan('<', std::span(probes.data(), 1 + random() % probes.size()), lanes);
            // Lengths run from 0 to 699 bytes, which takes in the empty text and texts that end
            // partway through a block.
            std::string text(random() % 700, ' ');
            for (char& byte : text) {
                byte = bytes[random() % bytes.size()];
            }
            SCOPED_TRACE(text);
            ASSERT_EQ(scan.mayLeaveOpen(text), scan.mayLeaveOpenScalar(text));
        }
    }
}

} // namespace
} // namespace morvane
