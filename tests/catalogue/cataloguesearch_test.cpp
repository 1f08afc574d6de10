#include "tests/catalogue/generatedcatalogue.h"
#include "tests/support/recordinghost.h"

#include "engine/searchrun.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing::GeneratedCatalogue;
using testing::RecordingHost;

struct CommonText {
    ScopeKind scope;
    const char* typed;
};

// Texts a reader would try, each common in its scope's part of the catalogue.
const CommonText kCommonTexts[] = {
    {ScopeKind::BandNames, "blue"},       {ScopeKind::BandNames, "the"},
    {ScopeKind::PersonnelListings, "john"}, {ScopeKind::PersonnelListings, "ann"},
    {ScopeKind::Discographies, "blue"},   {ScopeKind::Discographies, "live"},
    {ScopeKind::Compilations, "blue"},    {ScopeKind::Compilations, "the"},
    {ScopeKind::AllText, "blue"},         {ScopeKind::AllText, "guitar"},
};

TEST(CatalogueSearch, everyScopeFindsCommonTextsWithoutAFailure)
{
    const GeneratedCatalogue catalogue;
    for (const CommonText& c : kCommonTexts) {
        SCOPED_TRACE(std::string(scopeInfo(c.scope).command) + " " + c.typed);
        RecordingHost host;
        SearchRun run(c.scope, catalogue.dataFolder().folder(), *encodeSearchText(c.typed), host);
        const RunOutcome outcome = run.execute();
        EXPECT_EQ(outcome.end, RunEnd::Completed);
        EXPECT_FALSE(outcome.failure.has_value());
        EXPECT_GT(outcome.matches, 10);
        EXPECT_EQ(host.callsStartingWith("match ").size(), static_cast<std::size_t>(outcome.matches));
    }
}

TEST(CatalogueSearch, progressReachesTheEndOfEveryList)
{
    // The bundled lists hold exactly the pages progress is measured against, so every search ends
    // at 100 %.
    const GeneratedCatalogue catalogue;
    for (const ScopeInfo& scope : kScopes) {
        SCOPED_TRACE(scope.command);
        RecordingHost host;
        SearchRun run(scope, catalogue.dataFolder().folder(), *encodeSearchText("blue"), host);
        ASSERT_EQ(run.execute().end, RunEnd::Completed);
        const std::string full = "page " + std::to_string(scope.pageTotal) + " of " + std::to_string(scope.pageTotal);
        EXPECT_EQ(host.callsStartingWith("page ").size(), static_cast<std::size_t>(scope.pageTotal));
        EXPECT_EQ(host.callsStartingWith(full).size(), 2u);
    }
}

} // namespace
} // namespace morvane
