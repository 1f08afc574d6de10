/*
 * Checks how LineSplitter cuts a text: a CR ends a line, an LF directly after it belongs to the
 * same end, and any other LF stays in the line. One table serves both next and countLines, so the
 * two can't drift apart.
 */
#include "engine/text/linesplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

// In "a\r\r\nb" the first CR ends "a" and the CR LF after it ends an empty line. The row with NUL
// gives its length, or the text would stop at the NUL.
const SplitCase kSplitCases[] = {
    {"CR LF line ends", "one\r\ntwo\r\n", {"one", "two"}},
    {"lone CR ends a line", "one\rtwo\r", {"one", "two"}},
    {"lone LF stays in the line", "one\ntwo\r\n", {"one\ntwo"}},
    {"only lone LFs make one line", "a\nb\nc\n", {"a\nb\nc\n"}},
    {"last line without line end", "one\r\ntwo", {"one", "two"}},
    {"empty text has no lines", "", {}},
    {"a single line end is one empty line", "\r\n", {""}},
    {"empty lines are kept", "a\r\n\r\n\rb", {"a", "", "", "b"}},
    {"LF CR is LF then line end", "a\n\rb", {"a\n", "b"}},
    {"CR CR LF gives an empty line", "a\r\r\nb", {"a", "", "b"}},
    {"NUL is an ordinary byte", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
};

TEST(LineSplitter, next_followsTheCarriageReturnRule)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        LineSplitter splitter(c.text);
        std::vector<std::string> lines;
        while (!splitter.atEnd()) {
            lines.emplace_back(splitter.next());
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(LineSplitter, countLines_countsTheLinesNextHandsOut)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LineSplitter::countLines(c.text), c.lines.size());
    }
}

TEST(LineSplitter, position_isTheStartOfTheNextLine)
{
    // "ab" and CR LF take 4 bytes, then "cd" and a lone CR take 3 more, so the lines start at 0, 4
    // and 7.
    LineSplitter splitter("ab\r\ncd\re");
    EXPECT_EQ(splitter.position(), 0u);
    (void)splitter.next();
    EXPECT_EQ(splitter.position(), 4u);
    (void)splitter.next();
    EXPECT_EQ(splitter.position(), 7u);
    (void)splitter.next();
    EXPECT_TRUE(splitter.atEnd());
}

} // namespace
} // namespace morvane
