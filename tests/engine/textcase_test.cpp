/*
 * Checks case folding of single bytes and of whole strings. A table pins chosen bytes for
 * foldByte, and a count over all 256 values catches a fold the table does not list. foldInto is
 * then held to foldByte byte by byte, so what the first two tests establish carries over to it.
 */
#include "engine/text/textcase.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct FoldCase {
    const char* name;
    unsigned char byte;
    unsigned char expected;
};

// Range edges sit beside their neighbours, such as 'Z' and '['. The distance to the small letter
// varies: 0xC0 moves by 0x20, 0x8A by 0x10 and 0x9F by 0x60.
constexpr FoldCase kFoldCases[] = {
    {"capital A", 'A', 'a'},
    {"capital Z", 'Z', 'z'},
    {"small a stays", 'a', 'a'},
    {"at sign before A stays", '@', '@'},
    {"bracket after Z stays", '[', '['},
    {"digit stays", '7', '7'},
    {"A grave", 0xC0, 0xE0},
    {"O diaeresis", 0xD6, 0xF6},
    {"multiplication sign stays", 0xD7, 0xD7},
    {"O stroke", 0xD8, 0xF8},
    {"thorn", 0xDE, 0xFE},
    {"sharp s stays", 0xDF, 0xDF},
    {"small a grave stays", 0xE0, 0xE0},
    {"division sign stays", 0xF7, 0xF7},
    {"S caron", 0x8A, 0x9A},
    {"OE ligature", 0x8C, 0x9C},
    {"Z caron", 0x8E, 0x9E},
    {"Y diaeresis", 0x9F, 0xFF},
    {"small s caron stays", 0x9A, 0x9A},
    {"euro sign stays", 0x80, 0x80},
    {"single guillemet stays", 0x8B, 0x8B},
    {"small y diaeresis stays", 0xFF, 0xFF},
    {"NUL stays", 0x00, 0x00},
};

TEST(TextCase, foldByte_foldsExactlyTheCapitalLetters)
{
    for (const FoldCase& c : kFoldCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foldByte(c.byte), c.expected);
    }
}

TEST(TextCase, foldByte_changesSixtyBytesAndNoOthers)
{
    // 26 ASCII capitals, 30 Latin-1 capitals (0xC0-0xDE without 0xD7), 4 in the 0x80 row.
    int changed = 0;
    for (int c = 0; c < 256; ++c) {
        if (foldByte(static_cast<unsigned char>(c)) != c) {
            ++changed;
        }
    }
    EXPECT_EQ(changed, 60);
}

TEST(TextCase, folded_keepsLengthAndFoldsEveryByte)
{
    // The literal is split after \x8A because a hex escape takes in every hex digit that follows,
    // here the A and B.
    const std::string text = "Mot\xD6rhead \x8A"
                             "AB\r\nCD";
    EXPECT_EQ(folded(text), "mot\xF6rhead \x9A"
                            "ab\r\ncd");
}

} // namespace
} // namespace morvane

namespace morvane {
namespace {

TEST(TextCase, foldInto_agreesWithFoldByteOnEveryByte)
{
    std::string everyByte;
    for (int repeat = 0; repeat < 3; ++repeat) { // long enough for the vector loop and its tail
        for (int c = 0; c < 256; ++c) {
            everyByte.push_back(static_cast<char>(c));
        }
    }
    // Sized beforehand, since foldInto gets only a bare pointer to write through.
    std::string out(everyByte.size(), '\0');
    foldInto(everyByte, out.data());
    for (std::size_t i = 0; i < everyByte.size(); ++i) {
        EXPECT_EQ(static_cast<unsigned char>(out[i]), foldByte(static_cast<unsigned char>(everyByte[i]))) << i;
    }
}

} // namespace
} // namespace morvane
