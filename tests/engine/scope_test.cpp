/*
 * Walks the whole scope table and checks that it agrees with itself: a lookup by kind or by
 * command leads back to the same entry, no two entries share either key, and a page with a script
 * collects its rows. Each loop traces the command, so a failure tells which entry broke the rule.
 */
#include "engine/scopes/scope.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace morvane {
namespace {

TEST(ScopeTable, everyScopeIsFoundByItsKindAndItsCommandLineName)
{
    ASSERT_FALSE(kScopes.empty());
    for (const ScopeInfo& scope : kScopes) {
        SCOPED_TRACE(scope.command);
        // Addresses are compared, so the lookup must return the table's own entry; an equal copy
        // would fail.
        EXPECT_EQ(&scopeInfo(scope.kind), &scope);
        EXPECT_EQ(scopeNamed(scope.command), &scope);
    }
    EXPECT_EQ(scopeNamed("bands"), nullptr);
    EXPECT_EQ(scopeNamed(""), nullptr);
    EXPECT_EQ(scopeNamed("Band-Names"), nullptr) << "names are compared exactly";
}

TEST(ScopeTable, namesAndKindsAreTheirScopesAlone)
{
    std::set<std::string_view> commands;
    std::set<ScopeKind> kinds;
    for (const ScopeInfo& scope : kScopes) {
        SCOPED_TRACE(scope.command);
        // insert gives false in second when the key is already in the set, so a duplicate fails on
        // its second appearance.
        EXPECT_TRUE(commands.insert(scope.command).second);
        EXPECT_TRUE(kinds.insert(scope.kind).second);
        EXPECT_NE(scope.makeRule, nullptr);
    }
}

TEST(ScopeTable, aPageWithASortScriptKeepsItsRowsToTheEnd)
{
    for (const ScopeInfo& scope : kScopes) {
        SCOPED_TRACE(scope.command);
        if (scope.page.script != nullptr) {
            EXPECT_EQ(scope.rows, Rows::Collected) << "the script in the page's head lists every match";
        }
    }
}

} // namespace
} // namespace morvane
