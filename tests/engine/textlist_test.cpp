/*
 * Checks that TextList hands back texts in order and unchanged, whether they arrive through add or
 * through the LineSink interface.
 */
#include "engine/textlist.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Empty texts must keep their own places, even two in a row, and a line feed must not split a
// text.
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
    // A wrong size stops the test before it indexes past the end.
    ASSERT_EQ(added.size(), kTexts.size());
    ASSERT_EQ(written.size(), kTexts.size());
    EXPECT_FALSE(added.empty());
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(added[i], kTexts[i]);
        EXPECT_EQ(written[i], kTexts[i]);
    }
}

} // namespace
} // namespace morvane
