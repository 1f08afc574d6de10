#include "engine/scriptmatches.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct MatchCase {
    std::string_view row;
    ScriptMatches::Values values;
};

const MatchCase kMatches[] = {
    {"<a href=\"a001.html#abalmia\">Abalmia</a> - Easy Passage Ostler 1963<BR>",
     {"a001.html#abalmia", "Abalmia", "Easy Passage", "Ostler", "1963"}},
    {"", {"", "", "", "", ""}},
    {"row with empty values between", {"link", "", "title", "", "1999"}},
};

TEST(ScriptMatches, giveBackEveryRowAndValueAsAdded)
{
    ScriptMatches matches;
    EXPECT_TRUE(matches.empty());
    for (const MatchCase& match : kMatches) {
        matches.add(match.row, match.values);
    }
    ASSERT_EQ(matches.size(), std::size(kMatches));
    for (std::size_t i = 0; i < std::size(kMatches); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(matches.row(i), kMatches[i].row);
        for (std::size_t field = 0; field < kScriptFields; ++field) {
            EXPECT_EQ(matches.value(i, field), kMatches[i].values[field]);
        }
    }
}

} // namespace
} // namespace morvane
