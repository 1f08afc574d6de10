/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 both ways, including text that cannot
 * be encoded.
 */
#include "engine/text/windows1252.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(Windows1252, everyByteDecodesAndEncodesBackToItself)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        // Built by count, so that byte 0 gives a string of one character, not an empty one.
        const std::string one(1, static_cast<char>(byte));
        const auto back = encodeWindows1252(decodeWindows1252(one));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, one);
    }
}

TEST(Windows1252, decodeWindows1252_givesTheCodePagesCharacters)
{
    EXPECT_EQ(decodeWindows1252("Mot\xF6rhead \x80 \x93x\x94 \x8A\x9F"), "Motörhead € “x” ŠŸ");
}

TEST(Windows1252, encodeWindows1252_refusesWhatTheCodePageLacks)
{
    EXPECT_EQ(encodeWindows1252("Boshé"), std::optional<std::string>("Bosh\xE9"));
    EXPECT_FALSE(encodeWindows1252("Ω").has_value());
    // A UTF-8 lead byte with no continuation byte: malformed input, unlike the omega above.
    EXPECT_FALSE(encodeWindows1252("\xC3").has_value());
}

} // namespace
} // namespace morvane
