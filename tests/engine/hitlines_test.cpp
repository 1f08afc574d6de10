#include "engine/hitlines.h"

#include "engine/linesplitter.h"
#include "engine/textcase.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using HeldLine = std::pair<std::string, NeedleSet>;

std::vector<HeldLine> hitLines(std::string_view page, const std::vector<const Needle*>& needles)
{
    HitLines walker(needles);
    walker.reset(page);
    std::vector<HeldLine> lines;
    HitLines::Line line{};
    while (walker.next(line)) {
        lines.emplace_back(page.substr(line.start, line.end - line.start), line.held);
    }
    return lines;
}

// What a walk over every line gives: the lines that hold a needle, each needle looked for alone.
std::vector<HeldLine> everyLineHolding(std::string_view page, const std::vector<const Needle*>& needles)
{
    std::vector<HeldLine> lines;
    LineSplitter splitter(page);
    while (!splitter.atEnd()) {
        const std::string_view line = splitter.next();
        const std::string foldedLine = folded(line);
        NeedleSet held = 0;
        for (std::size_t i = 0; i < needles.size(); ++i) {
            if (needles[i]->findIn(foldedLine) != kNotFound) {
                held |= NeedleSet{1} << i;
            }
        }
        if (held != 0) {
            lines.emplace_back(line, held);
        }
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
     std::string(40, '-') + "ab" + std::string(40, '-') + "\r\n" + std::string(70, '=') + "\r\n" +
         std::string(33, '.') + "xy\r\n",
     {{std::string(40, '-') + "ab" + std::string(40, '-'), 1}, {std::string(33, '.') + "xy", 2}}},
};

TEST(HitLines, next_givesTheLinesHoldingANeedleWithTheNeedlesEachHolds)
{
    const std::vector<const Needle*> needles = {&kAb, &kXy};
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitLines(c.page, needles), c.lines);
        EXPECT_EQ(everyLineHolding(c.page, needles), c.lines);
    }
}

TEST(HitLines, next_findsMoreLinesThanOneBatchHolds)
{
    std::string page;
    std::vector<HeldLine> expected;
    for (int i = 0; i < 500; ++i) {
        const std::string line = "row " + std::to_string(i) + (i % 3 == 0 ? " ab" : " no");
        page += line + "\r\n";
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
    EXPECT_TRUE(HitLines::canWalk(std::vector<const Needle*>(kMaxNeedleSet, &kAb)));
    EXPECT_FALSE(HitLines::canWalk(std::vector<const Needle*>(kMaxNeedleSet + 1, &kAb)));
}

// Random pages from a small alphabet meet the needles, line ends and block edges often.
void expectAgreementOnRandomPages(const std::vector<const Needle*>& needles, const std::string& alphabet,
                                  std::size_t longestPage, unsigned seed)
{
    std::mt19937 random(seed);
    for (int round = 0; round < 3000; ++round) {
        std::string page(random() % longestPage, ' ');
        for (char& c : page) {
            c = alphabet[random() % alphabet.size()];
        }
        SCOPED_TRACE(page);
        ASSERT_EQ(hitLines(page, needles), everyLineHolding(page, needles));
    }
}

TEST(HitLines, next_agreesWithAWalkOverEveryLine)
{
    const Needle lf("\nb");
    const Needle crossing("a\rb");
    const Needle single("y");
    expectAgreementOnRandomPages({&kAb, &kXy, &lf, &crossing, &single}, "abxyAB \r\n", 200, 20031);
}

TEST(HitLines, next_agreesWithAWalkOverEveryLineForMarkupNeedles)
{
    // Markers alike in their first bytes, one longer than the filter reaches, and letters of the
    // Windows-1252 upper half in both cases (S caron, Y diaeresis, A grave) beside their look-alikes.
    const Needle cell("<td>");
    const Needle wideCell("<td width=30>");
    const Needle rowEnd("</tr>");
    const Needle heading("<h3 align=left><b>");
    const Needle accented("\x9A\xFF\xE0");
    const std::string alphabet = "<>/=3 tdrwihalgnbTDRWIHALGNB\r\n\x8A\x9A\x9F\xFF\xBF\xDF\xC0\xE0";
    const std::vector<const Needle*> needles = {&cell, &wideCell, &rowEnd, &heading, &accented};
    expectAgreementOnRandomPages(needles, alphabet, 400, 7);

    std::string markup;
    for (const char* piece : {"<td>", "<TD WIDTH=30>", "</TR>", "<h3 align=left><B>", "\x8A\x9F\xC0", "x",
                              "\r\n", "\r", "\n", "<td widt", "</t"}) {
        markup += piece;
    }
    std::mt19937 random(99);
    for (int round = 0; round < 3000; ++round) {
        std::string page;
        const std::size_t pieces = random() % 60;
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::size_t start = random() % markup.size();
            page += markup.substr(start, random() % 20);
        }
        SCOPED_TRACE(page);
        ASSERT_EQ(hitLines(page, needles), everyLineHolding(page, needles));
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
