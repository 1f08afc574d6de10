/*
 * Checks the batch walk of HitLines against a plain reference that splits a page into lines and
 * folds and searches each one. Both results are brought into one form, the line's text, the set of
 * needles it holds and where each was last found, so they can be compared whole. A hand-written
 * table first pins both walks to known answers; random pages then hold them to each other. Bit i
 * of a needle set stands for the needle at index i of the list passed in, so the order of that
 * list matters throughout.
 */
#include "engine/match/hitlines.h"

#include "engine/text/linesplitter.h"
#include "engine/text/textcase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using HeldLine = std::pair<std::string, NeedleSet>;

// A line the walk gave, with where the last occurrence of each needle it holds starts, in the order of
// the needles.
struct WalkedLine {
    HeldLine line;
    // Packed, not indexed by needle: a line whose set is 2 has one entry here, and it belongs to
    // needle 1.
    std::vector<std::size_t> lastAt;
    bool operator==(const WalkedLine&) const = default;
};

// Drains the walker batch by batch until an empty batch marks the end of the page. Text is cut
// from the page by each line's start and end.
std::vector<WalkedLine> walked(std::string_view page, const std::vector<const Needle*>& needles)
{
    HitLines walker(needles);
    walker.reset(page);
    std::vector<WalkedLine> lines;
    for (auto batch = walker.nextLines(); !batch.empty(); batch = walker.nextLines()) {
        for (const HitLines::Line& line : batch) {
            WalkedLine walkedLine{{std::string(page.substr(line.start, line.end - line.start)), line.held}, {}};
            for (std::size_t i = 0; i < needles.size(); ++i) {
                // Only the entries of needles the line holds are read and compared.
                if ((line.held >> i) & 1u) {
                    walkedLine.lastAt.push_back(line.lastAt[i]);
                }
            }
            lines.push_back(walkedLine);
        }
    }
    return lines;
}

std::vector<HeldLine> hitLines(std::string_view page, const std::vector<const Needle*>& needles)
{
    std::vector<HeldLine> lines;
    for (const WalkedLine& line : walked(page, needles)) {
        lines.push_back(line.line);
    }
    return lines;
}

// What a walk over every line gives: the lines that hold a needle, each needle looked for alone by
// folding the line.
std::vector<WalkedLine> everyLineWalked(std::string_view page, const std::vector<const Needle*>& needles)
{
    std::vector<WalkedLine> lines;
    LineSplitter splitter(page);
    while (!splitter.atEnd()) {
        const std::string_view line = splitter.next();
        // Offsets found in the folded text are compared with the walker's, so this relies on
        // folding keeping every byte in its place.
        const std::string foldedLine = folded(line);
        WalkedLine walkedLine{{std::string(line), 0}, {}};
        for (std::size_t i = 0; i < needles.size(); ++i) {
            if (const std::size_t last = std::string_view(foldedLine).rfind(needles[i]->folded());
                last != std::string_view::npos) {
                // With needles "ab" and "xy", the line "ab xy" gets 1 | 2 = 3 and the offsets 0
                // and 3.
                walkedLine.line.second |= NeedleSet{1} << i;
                walkedLine.lastAt.push_back(last);
            }
        }
        if (walkedLine.line.second != 0) {
            lines.push_back(walkedLine);
        }
    }
    return lines;
}

std::vector<HeldLine> everyLineHolding(std::string_view page, const std::vector<const Needle*>& needles)
{
    std::vector<HeldLine> lines;
    for (const WalkedLine& line : everyLineWalked(page, needles)) {
        lines.push_back(line.line);
    }
    return lines;
}

struct HitCase {
    const char* name;
    std::string page;
    std::vector<HeldLine> lines;
};

const Needle kAb("ab");
const Needle kXy("xy");

// The number beside each expected line is its needle set: 1 for "ab", 2 for "xy", 3 for both.
const std::vector<HitCase> kHitCases = {
    {"lines with either needle, in page order", "ab\r\nno\r\nxy\r\nab xy\r\n", {{"ab", 1}, {"xy", 2}, {"ab xy", 3}}},
    {"a line with many occurrences comes once", "ab ab xy ab\r\n", {{"ab ab xy ab", 3}}},
    {"either letter case", "AB\r\naB\r\nXy\r\n", {{"AB", 1}, {"aB", 1}, {"Xy", 2}}},
    {"lone LF stays inside the line", "one\nab\r\nno", {{"one\nab", 1}}},
    {"a needle across a line end is none", "a\rb\r\na\r\nb", {}},
    {"lone CR ends a line", "x\rab\rz", {{"ab", 1}}},
    {"last line without a line end", "no\r\nxy", {{"xy", 2}}},
    {"empty lines and CR CR LF", "\r\n\r\r\nab\r\n", {{"ab", 1}}},
    {"nothing to find", "plain\r\ntext\r\n", {}},
    {"empty page", "", {}},
    {"long lines across many blocks",
     std::string(40, '-') + "ab" + std::string(40, '-') + "\r\n" + std::string(70, '=') + "\r\n" + std::string(33, '.')
         + "xy\r\n",
     {{std::string(40, '-') + "ab" + std::string(40, '-'), 1}, {std::string(33, '.') + "xy", 2}}},
};

TEST(HitLines, nextLines_giveTheLinesHoldingANeedleWithTheNeedlesEachHolds)
{
    const std::vector<const Needle*> needles = {&kAb, &kXy};
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitLines(c.page, needles), c.lines);
        // The reference must meet the same table, since the random tests take its answer as the
        // right one.
        EXPECT_EQ(everyLineHolding(c.page, needles), c.lines);
    }
}

TEST(HitLines, nextLines_findMoreLinesThanOneBatchHolds)
{
    std::string page;
    std::vector<HeldLine> expected;
    for (int i = 0; i < 500; ++i) {
        const std::string line = "row " + std::to_string(i) + (i % 3 == 0 ? " ab" : " no");
        page += line + "\r\n";
        // Rows 0, 3, up to 498 hold the needle, which makes 167 expected lines.
        if (i % 3 == 0) {
            expected.emplace_back(line, 1);
        }
    }
    EXPECT_EQ(hitLines(page, {&kAb}), expected);
}

TEST(HitLines, canWalk_refusesAnEmptyNeedleAndTooManyNeedles)
{
    const Needle empty("");
    EXPECT_TRUE(HitLines::canWalk(std::vector<const Needle*>{&kAb, &kXy}));
    EXPECT_FALSE(HitLines::canWalk(std::vector<const Needle*>{&kAb, &empty}));
    // The limit itself is allowed, and the same needle may fill every place.
    EXPECT_TRUE(HitLines::canWalk(std::vector<const Needle*>(kMaxNeedleSet, &kAb)));
    EXPECT_FALSE(HitLines::canWalk(std::vector<const Needle*>(kMaxNeedleSet + 1, &kAb)));
}

// Random pages from a small alphabet meet the needles, line ends and block edges often.
void expectAgreementOnRandomPages(const std::vector<const Needle*>& needles, const std::string& alphabet,
                                  std::size_t longestPage, unsigned seed)
{
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to longestPage - 1, so empty pages occur too; longestPage and the
        // alphabet must not be empty or zero.
        std::string page(random() % longestPage, ' ');
        for (char& c : page) {
            c = alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(page);
        ASSERT_EQ(walked(page, needles), everyLineWalked(page, needles));
    }
}

TEST(HitLines, nextLines_agreeWithAWalkOverEveryLine)
{
    const Needle lf("\nb");
    // A CR ends a line, so no line can hold this needle and neither walk may report it.
    const Needle crossing("a\rb");
    // Overlaps "xy": the line "xy" holds needles 1 and 4, giving the set 18 with offsets 0 and 1.
    const Needle single("y");
    expectAgreementOnRandomPages({&kAb, &kXy, &lf, &crossing, &single}, "abxyAB \r\n", 200, 20031);
}

TEST(HitLines, nextLines_agreeWithAWalkOverEveryLineForMarkupNeedles)
{
    // Markers alike in their first bytes, one longer than the filter reaches, and letters of the
    // Windows-1252 upper half in both cases (S caron, Y diaeresis, A grave) beside their look-alikes.
    const Needle cell("<td>");
    const Needle wideCell("<td width=30>");
    const Needle rowEnd("</tr>");
    const Needle heading("<h3 align=left><b>");
    const Needle accented("\x9A\xFF\xE0");
    // BF and DF differ from 9F and FF only in bit 0x20, the bit that separates ASCII cases, yet
    // are not their case partners here.
    const std::string alphabet = "<>/=3 tdrwihalgnbTDRWIHALGNB\r\n\x8A\x9A\x9F\xFF\xBF\xDF\xC0\xE0";
    const std::vector<const Needle*> needles = {&cell, &wideCell, &rowEnd, &heading, &accented};
    expectAgreementOnRandomPages(needles, alphabet, 400, 7);

    std::string markup;
    for (const char* piece : {"<td>", "<TD WIDTH=30>", "</TR>", "<h3 align=left><B>", "\x8A\x9F\xC0", "x", "\r\n", "\r",
                              "\n", "<td widt", "</t"}) {
        markup += piece;
    }
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        std::string page;
        const std::size_t pieces = random() % 60;
        for (std::size_t i = 0; i < pieces; ++i) {
            // Slices may start and stop inside a marker, which yields both whole and broken ones.
            // At up to 19 bytes, a slice can still carry the longest needle, which has 18.
            const std::size_t start = random() % markup.size();
            page += markup.substr(start, random() % 20);
        }
        SCOPED_TRACE(page);
        ASSERT_EQ(walked(page, needles), everyLineWalked(page, needles));
    }
}

TEST(HitLines, lineNumberAt_countsLinesByTheLineRule)
{
    const std::string page = "one\r\ntwo\nstill two\rthree\r\r\nfive";
    EXPECT_EQ(lineNumberAt(page, 0), 1);
    EXPECT_EQ(lineNumberAt(page, page.find("two")), 2);
    EXPECT_EQ(lineNumberAt(page, page.find("three")), 3);
    EXPECT_EQ(lineNumberAt(page, page.find("five")), 5);
}

} // namespace
} // namespace morvane
