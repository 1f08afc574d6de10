// The same arguments give the same bytes; another seed gives another catalogue.

#include "generatedcatalogue.h"

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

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
    const auto first = GeneratedCatalogue("--seed 42").everyFile();
    const auto second = GeneratedCatalogue("--seed 42").everyFile();

    EXPECT_EQ(firstDifference(first, second), "");
    EXPECT_GE(first.size(), 26u + 329u + 375u);
}

TEST(CatalogueDeterminism, anotherSeedChangesEveryPageButNotThePageNames)
{
    const GeneratedCatalogue first("--seed 42");
    const GeneratedCatalogue second("--seed 43");

    EXPECT_EQ(first.mainPages(), second.mainPages());
    EXPECT_EQ(first.compilationPages(), second.compilationPages());
    for (const auto& pages : {first.indexPages(), first.mainPages(), first.compilationPages()}) {
        for (const auto& page : pages) {
            EXPECT_NE(first.bytes(page), second.bytes(page)) << page;
        }
    }
}

} // namespace
} // namespace morvane::test
