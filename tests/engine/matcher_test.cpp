/*
 * Checks the text searches that ignore letter case, through Needle, contains, findLast and cut,
 * and the exact replacement done by replacedAll. Fixed tables cover the edge cases, and a run over
 * random texts compares Needle with a plain search in folded copies. Positions are byte offsets,
 * with kNotFound for no match.
 */
#include "engine/match/matcher.h"
#include "engine/text/textcase.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace morvane {
namespace {

// `last` is the start of the last occurrence, and must be kNotFound in the rows where `contains`
// is false.
struct ContainsCase {
    const char* name;
    const char* text;
    const char* needle;
    bool contains;
    std::size_t last;
};

// Most accented capitals lie 0x20 below their small letters, as \xD6 and \xF6 do, but \xDF and
// \xFF or \xD7 and \xF7 have the same distance without being a pair. The capital of \xFF is \x9F.
// Occurrences may overlap: the last "aa" in "aaaa" is at 2. Some literals are split because a
// following E or 4 would be read as part of the hex escape.
const ContainsCase kContainsCases[] = {
    {"same case", "<a name=\"x\">", "<a name=", true, 0},
    {"other case", "<A NAME=\"x\">", "<a name=", true, 0},
    {"mixed case needle", "<td width=300>", "<TD WIDTH=300>", true, 0},
    {"absent", "<a href=\"x\">", "<a name=", false, kNotFound},
    {"last of two", "<TD>1</TD><TD>2</TD>", "<td>", true, 10},
    {"overlapping occurrences", "aaaa", "aa", true, 2},
    {"needle longer than text", "ab", "abc", false, kNotFound},
    {"accented capitals fold", "MOT\xD6RHEAD", "mot\xF6rhead", true, 0},
    {"sharp s is no capital",
     "STRA\xDF"
     "E",
     "stra\xFF"
     "e",
     false, kNotFound},
    {"multiplication sign is no capital",
     "3\xD7"
     "4",
     "3\xF7"
     "4",
     false, kNotFound},
    {"lone LF is an ordinary byte", "one\ntwo", "E\nT", true, 2},
    {"y diaeresis in both forms", "\x9F\xFF", "\xFF\x9F", true, 0},
    {"inverted question mark is no y diaeresis", "\xBF\xDF", "\xFF\xFF", false, kNotFound},
    {"needle of many words", "x <H3 ALIGN=\"LEFT\"><FONT FACE=\"VERDANA\"><B>Name",
     "<h3 align=\"left\"><font face=\"verdana\"><b>", true, 2},
    {"needle ending at the text's end", "abc<TD>", "<td>", true, 3},
};

TEST(Matcher, containsAndFindLast_ignoreLetterCase)
{
    for (const ContainsCase& c : kContainsCases) {
        SCOPED_TRACE(c.name);
        const Needle needle(c.needle);
        EXPECT_EQ(contains(c.text, needle), c.contains);
        EXPECT_EQ(findLast(c.text, needle), c.last);
    }
}

// The plain way: fold both, then compare exactly.
std::size_t firstByFolding(std::string_view text, std::string_view needle)
{
    return std::string_view(folded(text)).find(folded(needle));
}

std::size_t lastByFolding(std::string_view text, std::string_view needle)
{
    return std::string_view(folded(text)).rfind(folded(needle));
}

TEST(Matcher, findInAndFindLastIn_agreeWithFoldingBothTexts)
{
    // Letters in both cases, the letters of the upper half with their capitals and look-alikes, and
    // bytes without capitals; texts long enough to be compared a word at a time and short enough not to.
    const std::string bytes = "aAbB<>=3 \r\n\x8A\x9A\x9F\xFF\xBF\xDF\xC0\xE0\xD7\xF7";
    // The fixed seed makes each run try the same texts, so a failure can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 20000; ++round) {
        // Texts have 0 to 39 bytes and needles 1 to 12, so an empty text occurs but an empty
        // needle doesn't.
        std::string text(random() % 40, ' ');
        std::string needle(1 + random() % 12, ' ');
        for (char& c : text) {
            c = bytes[random() % bytes.size()];
        }
        for (char& c : needle) {
            c = bytes[random() % bytes.size()];
        }
        // Random bytes would seldom contain a longer needle, so it is planted in about half of the
        // rounds. The size check comes first because the subtraction below is unsigned and would
        // wrap round.
        if (random() % 2 == 0 && needle.size() <= text.size()) {
            text.replace(random() % (text.size() - needle.size() + 1), needle.size(), needle);
        }
        SCOPED_TRACE(text + " / " + needle);
        const Needle n(needle);
        ASSERT_EQ(n.findIn(text), firstByFolding(text, needle));
        ASSERT_EQ(n.findLastIn(text), lastByFolding(text, needle));
        // Ranges from 0 to one past the text's size, so a start beyond the end is tried too.
        const std::size_t from = random() % (text.size() + 2);
        ASSERT_EQ(n.findIn(text, from), std::string_view(folded(text)).find(folded(needle), from));
    }
}

// `skip` is the number of characters passed over after the marker, such as an opening quote.
// `value` is empty text when nothing lies between the two, and nullopt when either can't be found.
struct CutCase {
    const char* name;
    const char* text;
    const char* marker;
    std::size_t skip;
    const char* closing;
    std::optional<std::string_view> value;
};

// In the second row the skip passes the quote after `<a name=`, and the last `">` is the one that
// ends the href, so the value runs on into the second tag. The skip is blind: where there is no
// quote, the b of blue is lost. A closing text counts only after the marker.
const CutCase kCutCases[] = {
    {"anchor name", "<a name=\"blue\"></a>", "<a name=", 1, "\">", "blue"},
    {"anchor runs to the last closing text", "<a name=\"blue\"><a href=\"x\">", "<a name=", 1, "\">",
     "blue\"><a href=\"x"},
    {"anchor without a quote loses its first character", "<a name=blue\">", "<a name=", 1, "\">", "lue"},
    {"last marker counts", "<TD>1968</TD><TD>1969</TD>", "<TD>", 0, "<", "1969"},
    {"closing case is ignored", "<h3>Name</B></FONT></H3>", "<h3>", 0, "</b></font></h3>", "Name"},
    {"value keeps its own case", "<td width=300>First Light</td>", "<TD WIDTH=300>", 0, "<", "First Light"},
    {"cell followed by tags keeps all but the last", "<TD WIDTH=150>Bass</TD></TR>", "<TD WIDTH=150>", 0, "<",
     "Bass</TD>"},
    {"empty value", "<TD WIDTH=250></TD>", "<TD WIDTH=250>", 0, "<", ""},
    {"closing text missing", "<TD WIDTH=250>Name", "<TD WIDTH=250>", 0, "<", std::nullopt},
    {"closing text only before the marker", "</b><h3>Name", "<h3>", 0, "</b>", std::nullopt},
    {"marker at the very end", "text <TD>", "<TD>", 0, "<", std::nullopt},
    {"skip beyond the end", "<a name=", "<a name=", 1, "\">", std::nullopt},
    {"marker absent", "plain text", "<TD>", 0, "<", std::nullopt},
};

TEST(Matcher, cut_takesTheTextBetweenLastMarkerAndLastClosingText)
{
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cut(c.text, Needle(c.marker), c.skip, Needle(c.closing)), c.value);
    }
}

struct ReplaceCase {
    const char* name;
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

// Unlike the searches above, letter case matters here. "xxxx" holds two separate "xx" and gives
// "yy". Replacing a by aa would never end if the new text were searched again.
const ReplaceCase kReplaceCases[] = {
    {"every occurrence", "A&nbsp;B&nbsp;C", "&nbsp;", " ", "A B C"},
    {"exact case only", "A&NBSP;B&nbsp;C", "&nbsp;", " ", "A&NBSP;B C"},
    {"removal", "Name<SUP>2</SUP>", "<SUP>", "", "Name2</SUP>"},
    {"adjacent occurrences", "xxxx", "xx", "y", "yy"},
    {"absent", "plain", "<SUP>", "", "plain"},
    {"replacement is not searched again", "aa", "a", "aa", "aaaa"},
};

TEST(Matcher, replacedAll_replacesFromLeftToRight)
{
    for (const ReplaceCase& c : kReplaceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replacedAll(c.text, c.from, c.to), c.expected);
    }
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

struct FindInCase {
    const char* name;
    const char* text; // folded already
    const char* needle;
    std::size_t from;
    std::size_t found;
};

// In "zaaz" the z at 0 can't be the second letter of "az", as the needle would start before the
// text; the z at 3 puts it at 2. A start may coincide with an occurrence, and one beyond the end
// finds nothing.
const FindInCase kFindInCases[] = {
    {"at the start", "<a name=x", "<a name=", 0, 0},
    {"at the very end", "text <a name=", "<a name=", 0, 5},
    {"second occurrence from past the first", "qz qz", "qz", 1, 3},
    {"from exactly at an occurrence", "qz qz", "qz", 3, 3},
    {"needle longer than the rest", "abc", "bcd", 1, kNotFound},
    {"from beyond the end", "abc", "a", 4, kNotFound},
    {"rare byte first in the needle", "xxzebra", "zebra", 0, 2},
    {"rare byte last in the needle", "the quiz", "quiz", 0, 4},
    {"candidate rare byte too near the start", "zaaz", "az", 0, 2},
    {"repeated rare byte", "jjjjk", "jjk", 0, 2},
    {"absent", "<td>1969</td>", "<th>", 0, kNotFound},
    {"empty text", "", "a", 0, kNotFound},
};

TEST(Matcher, findIn_findsTheFirstOccurrenceFromAPosition)
{
    for (const FindInCase& c : kFindInCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Needle(c.needle).findIn(c.text, c.from), c.found);
        // Works as a cross-check only because the texts and needles here are in folded form
        // already. It also requires kNotFound to equal npos.
        EXPECT_EQ(Needle(c.needle).findIn(c.text, c.from), std::string_view(c.text).find(c.needle, c.from));
    }
}

} // namespace
} // namespace morvane
