/*
 * Checks the conversion of typed UTF-8 into the two Windows-1252 texts of a search: `match`, which
 * keeps markup raw, and `display`, which escapes it. One table pairs typed text with both results,
 * a list of broken byte sequences must yield no text, and a last test counts characters. The tests
 * share no state and touch no files.
 */
#include "engine/text/searchtext.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct EncodeCase {
    const char* name;
    const char* typed;
    const char* match;
    // Escaping covers the typed characters, not the references the encoding adds: typed "&#937;Ω"
    // shows as "&amp;#937;&#937;", where the second ampersand came from encoding Ω, code point
    // 937.
    const char* display;
};

const EncodeCase kEncodeCases[] = {
    {"plain ASCII", "Blue Band", "Blue Band", "Blue Band"},
    {"Latin-1 letters become single bytes", "Motörhead ñé", "Mot\xF6rhead \xF1\xE9", "Mot\xF6rhead \xF1\xE9"},
    {"Windows-1252 extras", "€ “x” Š—", "\x80 \x93x\x94 \x8A\x97", "\x80 \x93x\x94 \x8A\x97"},
    {"outside the code page becomes a numeric reference", "Ω日", "&#937;&#26085;", "&#937;&#26085;"},
    {"outside the Basic Multilingual Plane", "a😀b", "a&#128512;b", "a&#128512;b"},
    {"markup characters are searched raw but shown escaped", "<b>\"x\" & y", "<b>\"x\" & y",
     "&lt;b&gt;&quot;x&quot; &amp; y"},
    {"a typed reference is escaped, an encoded one is not", "&#937;Ω", "&#937;&#937;", "&amp;#937;&#937;"},
    {"apostrophe and backslash stay", "it's \\n", "it's \\n", "it's \\n"},
    {"spaces are kept", "  a  ", "  a  ", "  a  "},
};

TEST(SearchText, encodeSearchText_convertsToWindows1252)
{
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.name);
        const auto text = encodeSearchText(c.typed);
        // Stops the test here, because the lines below dereference the optional.
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->match, c.match);
        EXPECT_EQ(text->display, c.display);
    }
}

TEST(SearchText, encodeSearchText_refusesInvalidUtf8)
{
    const char* const invalid[] = {
        "\xFF",             // not a lead byte
        "a\xC3",            // truncated sequence
        "\xC0\xAF",         // overlong encoding
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xE2\x28\xA1",     // continuation byte missing
    };
    for (const char* text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(encodeSearchText(text).has_value());
    }
}

TEST(SearchText, countCharacters_countsCodePointsNotBytes)
{
    EXPECT_EQ(countCharacters(""), 0u);
    EXPECT_EQ(countCharacters("ab"), 2u);
    EXPECT_EQ(countCharacters("ab "), 3u);
    EXPECT_EQ(countCharacters("öñ"), 2u);
    EXPECT_EQ(countCharacters("日本"), 2u);
    // Two emoji take eight UTF-8 bytes and four UTF-16 units, so a result of 2 rules out counting
    // either.
    EXPECT_EQ(countCharacters("😀😀"), 2u);
}

} // namespace
} // namespace morvane
