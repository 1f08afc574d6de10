/*
 * Checks that each search scope has an option of its own, with a distinct name and first letter
 * and a positive width.
 */
#include "dialog/scopeoption.h"

#include <gtest/gtest.h>

#include <set>

namespace morvane {
namespace {

TEST(ScopeOptions, everyScopeHasAnOptionOfItsOwn)
{
    ASSERT_FALSE(kScopes.empty());
    std::set<QString> names;
    std::set<QChar> mnemonics;
    for (const ScopeInfo& scope : kScopes) {
        SCOPED_TRACE(scope.command);
        const ScopeOption& option = scopeOption(scope.kind);
        EXPECT_EQ(option.scope, scope.kind);
        // The insert's second value is false when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(option.name).second);
        ASSERT_FALSE(option.caption.isEmpty());
        EXPECT_TRUE(mnemonics.insert(QChar(option.caption.front()).toUpper()).second)
            << "Alt and its first letter choose it";
        EXPECT_GT(option.widthTwips, 0);
    }
}

} // namespace
} // namespace morvane
