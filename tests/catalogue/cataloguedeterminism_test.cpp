// The same arguments give the same bytes, on every compiler; another seed gives another catalogue.

#include "tests/catalogue/generatedcatalogue.h"
#include "tests/support/golden.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>

namespace morvane {
namespace {

using testkit::defaultCatalogue;
using testkit::GeneratedCatalogue;
using testkit::readBytes;
using testkit::sameBytes;
using testkit::sourcePath;

std::string firstDifference(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
{
    for (const auto& [path, bytes] : a) {
        const auto other = b.find(path);
        if (other == b.end() || other->second != bytes) {
            return path;
        }
    }
    return a.size() == b.size() ? std::string() : "(a file only the second folder has)";
}

TEST(CatalogueDeterminism, theSameSeedGivesTheSameBytes)
{
    const auto first = GeneratedCatalogue({"--seed", "42"}).everyFile();
    const auto second = GeneratedCatalogue({"--seed", "42"}).everyFile();

    EXPECT_EQ(firstDifference(first, second), "");
    EXPECT_GE(first.size(), 26u + 329u + 375u);
}

TEST(CatalogueDeterminism, anotherSeedChangesEveryPageButNotThePageNames)
{
    const GeneratedCatalogue first({"--seed", "42"});
    const GeneratedCatalogue second({"--seed", "43"});

    EXPECT_EQ(first.mainPages(), second.mainPages());
    EXPECT_EQ(first.compilationPages(), second.compilationPages());
    for (const auto& pages : {first.indexPages(), first.mainPages(), first.compilationPages()}) {
        for (const auto& page : pages) {
            EXPECT_NE(first.bytes(page), second.bytes(page)) << page;
        }
    }
}

// Pages that depend on every number drawn before them: the last compilation is invented after all
// bands, line-ups, records and histories. They pin the bytes for every compiler and library. After a
// deliberate change to what the generator writes, copy these pages from a fresh `make-catalogue OUT_DIR`
// into tests/catalogue/golden.
TEST(CatalogueDeterminism, theDefaultCatalogueMatchesTheCommittedPagesByteForByte)
{
    constexpr std::array<std::pair<const char*, const char*>, 3> goldenPages{{
        {"index_x.html", "index_x.html"},
        {"x01.html", "x01.html"},
        {"comps/comp375.html", "comp375.html"},
    }};
    for (const auto& [page, golden] : goldenPages) {
        SCOPED_TRACE(page);
        const std::string expected = readBytes(sourcePath("catalogue/golden/" + std::string(golden)));
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(sameBytes(defaultCatalogue().bytes(page), expected));
    }
}

} // namespace
} // namespace morvane
