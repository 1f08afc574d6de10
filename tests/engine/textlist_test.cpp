/*
 * Checks that a TextList returns its texts unchanged, whether they came in by add or by writeLine,
 * and whether they are read by index or by forEach. The small test covers empty texts and embedded
 * line feeds, the large one volume and a single oversized text.
 */
#include "engine/pages/textlist.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

const std::vector<std::string_view> kTexts = {
    "<img src=\"blob.gif\" width=\"10\" height=\"10\"> <a href=\"a001.html#abalmia\">Abalmia</a> - Easy Passage",
    "",
    "a001.html#abalmia",
    "",
    "",
    "text after empty ones, with a \"quote\" and a\nline feed",
};

TEST(TextList, givesBackEveryTextAsAddedOrWritten)
{
    TextList added;
    TextList written;
    EXPECT_TRUE(added.empty());
    for (const std::string_view text : kTexts) {
        added.add(text);
        static_cast<LineSink&>(written).writeLine(text);
    }
    ASSERT_EQ(added.size(), kTexts.size());
    ASSERT_EQ(written.size(), kTexts.size());
    EXPECT_FALSE(added.empty());
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(added[i], kTexts[i]);
        EXPECT_EQ(written[i], kTexts[i]);
    }
}

TEST(TextList, manyTextsAndOneLargerThanABuffer_comeBackWhole_byIndexAndInOrder)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 40000; ++i) {
        texts.push_back("row " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x'));
        if (i == 20000) {
            // Follows row 20000, so it lands at index 20001 with an empty text after it, making
            // 40002 texts in all.
            texts.push_back(std::string(std::size_t{3} << 20, 'L'));
            texts.emplace_back();
        }
    }
    TextList list;
    for (const std::string& text : texts) {
        list.add(text);
    }
    ASSERT_EQ(list.size(), texts.size());
    std::vector<std::string> inOrder;
    // Copies each view into a string, so the comparison does not depend on how long the view stays
    // valid.
    list.forEach([&](std::string_view text) { inOrder.emplace_back(text); });
    EXPECT_EQ(inOrder, texts);
    for (std::size_t i = 0; i < texts.size(); i += 997) {
        ASSERT_EQ(list[i], texts[i]) << i;
    }
    // The stride of 997 passes from 19940 to 20937 and ends at 39880, so the large text and the
    // last one need their own checks.
    EXPECT_EQ(list[20001], texts[20001]);
    EXPECT_EQ(list[texts.size() - 1], texts.back());
}

} // namespace
} // namespace morvane
