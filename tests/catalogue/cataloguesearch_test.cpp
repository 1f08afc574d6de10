#include "tests/catalogue/generatedcatalogue.h"
#include "tests/support/recordinghost.h"

#include "engine/run/searchrun.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testkit::GeneratedCatalogue;
using testkit::RecordingHost;

struct CommonText {
    ScopeKind scope;
    const char* typed;
};

// Texts a reader would try, each common in its scope's part of the catalogue.
const CommonText kCommonTexts[] = {
    {ScopeKind::BandNames, "blue"},        {ScopeKind::BandNames, "the"},      {ScopeKind::PersonnelListings, "john"},
    {ScopeKind::PersonnelListings, "ann"}, {ScopeKind::Discographies, "blue"}, {ScopeKind::Discographies, "live"},
    {ScopeKind::Compilations, "blue"},     {ScopeKind::Compilations, "the"},   {ScopeKind::AllText, "blue"},
    {ScopeKind::AllText, "guitar"},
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

struct BundledTotal {
    ScopeKind scope;
    int pages; // the lines of the scope's list in the bundled catalogue
};

const BundledTotal kBundledTotals[] = {
    {ScopeKind::BandNames, 26},     {ScopeKind::PersonnelListings, 329}, {ScopeKind::Discographies, 329},
    {ScopeKind::Compilations, 375}, {ScopeKind::AllText, 329},
};

TEST(CatalogueSearch, progressRunsAgainstTheBundledListsAsItAlwaysHas_andReachesTheEndOfEach)
{
    // Counted, the bundled lists give the totals progress was always measured against, so every
    // search runs one page ahead to 100 % at its last page but one.
    const GeneratedCatalogue catalogue;
    for (const BundledTotal& c : kBundledTotals) {
        SCOPED_TRACE(scopeInfo(c.scope).command);
        RecordingHost host;
        SearchRun run(c.scope, catalogue.dataFolder().folder(), *encodeSearchText("blue"), host);
        ASSERT_EQ(run.execute().end, RunEnd::Completed);
        const std::string total = " of " + std::to_string(c.pages);
        const std::vector<std::string> pages = host.callsStartingWith("page ");
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.pages));
        EXPECT_EQ(pages.front(), "page 2" + total);
        EXPECT_EQ(pages[pages.size() - 2], "page " + std::to_string(c.pages) + total);
        EXPECT_EQ(pages.back(), "page " + std::to_string(c.pages) + total);
        EXPECT_EQ(host.callsStartingWith("page " + std::to_string(c.pages - 1) + total).size(), 1u);
    }
}

TEST(CatalogueSearch, aLargerCatalogue_reachesFullProgressOnlyAtItsLastPage)
{
    // Twice the bundled pages of each kind: half way the label reads 50 %, not 100 %.
    const GeneratedCatalogue catalogue({"--scale", "2"});
    for (const BundledTotal& c : kBundledTotals) {
        SCOPED_TRACE(scopeInfo(c.scope).command);
        RecordingHost host;
        SearchRun run(c.scope, catalogue.dataFolder().folder(), *encodeSearchText("blue"), host);
        ASSERT_EQ(run.execute().end, RunEnd::Completed);
        const int total = 2 * c.pages;
        const std::vector<std::string> pages = host.callsStartingWith("page ");
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(total));
        // After page n the label shows n + 1 of the total.
        EXPECT_EQ(pages[static_cast<std::size_t>(c.pages - 2)],
                  "page " + std::to_string(c.pages) + " of " + std::to_string(total));
        EXPECT_EQ(percentOf(c.pages, total), 50);
        EXPECT_EQ(pages[static_cast<std::size_t>(total - 3)],
                  "page " + std::to_string(total - 1) + " of " + std::to_string(total));
        EXPECT_LT(percentOf(total - 1, total), 100);
        EXPECT_EQ(pages.back(), "page " + std::to_string(total) + " of " + std::to_string(total));
    }
}

} // namespace
} // namespace morvane
