#include "engine/hitlines.h"

#include "engine/linesplitter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

std::vector<std::string> hitLines(std::string_view page, const std::vector<const Needle*>& needles)
{
    HitLines walker;
    walker.reset(page, needles);
    std::vector<std::string> lines;
    HitLines::Line line{};
    while (walker.next(line)) {
        lines.emplace_back(page.substr(line.start, line.end - line.start));
    }
    return lines;
}

// What a walk over every line gives: the lines that hold a needle.
std::vector<std::string> everyLineHolding(std::string_view page, const std::vector<const Needle*>& needles)
{
    std::vector<std::string> lines;
    LineSplitter splitter(page);
    while (!splitter.atEnd()) {
        const std::string_view line = splitter.next();
        for (const Needle* needle : needles) {
            if (needle->findIn(line) != kNotFound) {
                lines.emplace_back(line);
                break;
            }
        }
    }
    return lines;
}

struct HitCase {
    const char* name;
    std::string page;
    std::vector<std::string> lines;
};

const Needle kAb("ab");
const Needle kXy("xy");

const std::vector<HitCase> kHitCases = {
    {"lines with either needle, in page order", "ab\r\nno\r\nxy\r\nab xy\r\n", {"ab", "xy", "ab xy"}},
    {"a line with many occurrences comes once", "ab ab xy ab\r\n", {"ab ab xy ab"}},
    {"lone LF stays inside the line", "one\nab\r\nno", {"one\nab"}},
    {"a needle across a line end is none", "a\rb\r\na\r\nb", {}},
    {"lone CR ends a line", "x\rab\rz", {"ab"}},
    {"last line without a line end", "no\r\nxy", {"xy"}},
    {"empty lines and CR CR LF", "\r\n\r\r\nab\r\n", {"ab"}},
    {"nothing to find", "plain\r\ntext\r\n", {}},
    {"empty page", "", {}},
};

TEST(HitLines, next_givesTheLinesHoldingANeedle)
{
    const std::vector<const Needle*> needles = {&kAb, &kXy};
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hitLines(c.page, needles), c.lines);
        EXPECT_EQ(everyLineHolding(c.page, needles), c.lines);
    }
}

TEST(HitLines, next_agreesWithAWalkOverEveryLine)
{
    // Pages of a few letters and every kind of line end, so that needles meet line ends often.
    const Needle lf("\nb");
    const Needle crossing("a\rb");
    const std::vector<const Needle*> needles = {&kAb, &kXy, &lf, &crossing};
    const std::string alphabet = "abxy \r\n";
    std::mt19937 random(20031);
    for (int round = 0; round < 2000; ++round) {
        std::string page(random() % 40, ' ');
        for (char& c : page) {
            c = alphabet[random() % alphabet.size()];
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
