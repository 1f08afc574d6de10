#include "engine/bandindex/bandfinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Names = std::vector<std::string>;

// Numbers the links by the entries made so far: the first name gets p.html#0, the second p.html#1.
// No two entries are alike then, even if a name is given twice.
std::vector<BandIndexEntry> entriesNamed(const Names& names)
{
    std::vector<BandIndexEntry> entries;
    for (const std::string& name : names) {
        entries.push_back({.name = name, .link = "p.html#" + std::to_string(entries.size())});
    }
    return entries;
}

// Keeps the order of the found entries, so a comparison with its result checks the ranking as well
// as the choice.
Names namesOf(const std::vector<const BandIndexEntry*>& found)
{
    Names names;
    for (const BandIndexEntry* entry : found) {
        names.push_back(entry->name);
    }
    return names;
}

// Listed out of order, as several index pages give them.
const Names kIndex = {
    "Joannick",         "The Annelds",      "Annel Vey",      "Ann Tarrow",      "Banannel",        "Annabrook",
    "\u00C1nnoria",     "ANNOVEL",          "Zo-Ann Kettle",  "Ohm\u2019Annis",  "Zo\u00EB Orvane", "\u00C6ther Quill",
    "\u0152uvre Minor", "Stra\u00DFe Kell", "Brisk & Bright", "\u0160imek Vale", "\u0178rsa Dane",  "Tern\u00F8 Coast",
};

struct FindCase {
    const char* name;
    const char* typed;
    Names expected;
};

// Within each group the order is that of the folded names. For "ann" the first group runs "ann
// tarrow", "annabrook", "annel vey", "annoria", "annovel", as a space sorts before letters and the
// accent is gone; then come the names where a later word begins with it, from "ohm" to "zo"; then
// "banannel" and "joannick".
const FindCase kFindCases[] = {
    {"names that begin with the text, then a word that does, then inside a word",
     "ann",
     {"Ann Tarrow", "Annabrook", "Annel Vey", "\u00C1nnoria", "ANNOVEL", "Ohm\u2019Annis", "The Annelds",
      "Zo-Ann Kettle", "Banannel", "Joannick"}},
    {"capitals fold as the search folds them",
     "ANN",
     {"Ann Tarrow", "Annabrook", "Annel Vey", "\u00C1nnoria", "ANNOVEL", "Ohm\u2019Annis", "The Annelds",
      "Zo-Ann Kettle", "Banannel", "Joannick"}},
    {"an accent typed is left out as in the names", "\u00E1nno", {"\u00C1nnoria", "ANNOVEL"}},
    {"a name's accent is left out", "zoe", {"Zo\u00EB Orvane"}},
    {"a capital with an accent folds and loses it", "ANNOR", {"\u00C1nnoria"}},
    {"S caron of the code page's upper row", "simek", {"\u0160imek Vale"}},
    {"Y diaeresis in capitals", "yrsa", {"\u0178rsa Dane"}},
    {"o with a stroke", "terno", {"Tern\u00F8 Coast"}},
    {"ae for the ligature", "aether", {"\u00C6ther Quill"}},
    {"oe for the ligature", "OEUVRE", {"\u0152uvre Minor"}},
    {"ss for sharp s, inside a word", "ss", {"Stra\u00DFe Kell"}},
    {"a word after a space, a hyphen and an apostrophe of the code page", "ann k", {"Zo-Ann Kettle"}},
    {"a space typed last asks for the whole word", "ann ", {"Ann Tarrow", "Zo-Ann Kettle"}},
    {"spaces typed first are left out", "   tarrow", {"Ann Tarrow"}},
    {"spaces typed twice count once", "ann  tarrow", {"Ann Tarrow"}},
    {"markup's characters are plain text", "& b", {"Brisk & Bright"}},
    {"a word at the end", "kell", {"Stra\u00DFe Kell"}},
    {"nothing holds the text", "qq", {}},
    {"nothing typed", "", {}},
    {"spaces only", "   ", {}},
};

TEST(BandFinder, findsNamesThatBeginWithTheText_thenAWordThatDoes_thenAnyThatHoldIt)
{
    const BandFinder finder(entriesNamed(kIndex));
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(finder.find(c.typed)), c.expected) << "typed \"" << c.typed << "\"";
    }
}

TEST(BandFinder, givesAtMostTwelve_theFirstGroupsFirst)
{
    Names index;
    // Counts down and puts each "Old Kell" before its "Kell", so the index order is the reverse of
    // the expected one. Adding 100 gives every number three digits, which makes the order of the
    // texts that of the numbers.
    for (int i = 30; i >= 1; --i) {
        index.push_back("Old Kell " + std::to_string(100 + i));
        index.push_back("Kell " + std::to_string(100 + i));
    }
    index.push_back("Akell");
    const BandFinder finder(entriesNamed(index));

    // Thirty names begin with the text, more than the limit, so the first group takes all twelve
    // places and neither "Old Kell" nor "Akell" is offered.
    const Names beginning = namesOf(finder.find("kell"));
    ASSERT_EQ(beginning.size(), BandFinder::kMostNames);
    EXPECT_EQ(beginning.front(), "Kell 101");
    EXPECT_EQ(beginning.back(), "Kell 112");

    // Ten names begin with the text, 120 to 129, which leaves two places for the second group.
    const Names words = namesOf(finder.find("kell 12"));
    EXPECT_EQ(words, (Names{"Kell 120", "Kell 121", "Kell 122", "Kell 123", "Kell 124", "Kell 125", "Kell 126",
                            "Kell 127", "Kell 128", "Kell 129", "Old Kell 120", "Old Kell 121"}));

    // The limit is an upper bound: the numbers end at 130, so only two names hold the text
    // although three are allowed.
    const Names fewer = namesOf(finder.find("kell 13", 3));
    EXPECT_EQ(fewer, (Names{"Kell 130", "Old Kell 130"}));
    EXPECT_EQ(namesOf(finder.find("ell 13")), (Names{"Kell 130", "Old Kell 130"}));
}

TEST(BandFinder, theWordGroupFillsUpBeforeAnyNameThatOnlyHoldsTheText)
{
    // "Xandel" takes the first place and eleven of the fifteen "The Xan" names, 10 to 20, take the
    // rest. "Maxan" and "Texan Road" hold the text inside a word only and are left no place.
    Names index = {"Xandel", "Maxan", "Texan Road"};
    for (int i = 0; i < 15; ++i) {
        index.push_back("The Xan " + std::to_string(10 + i));
    }
    const BandFinder finder(entriesNamed(index));
    const Names found = namesOf(finder.find("xan"));
    ASSERT_EQ(found.size(), BandFinder::kMostNames);
    EXPECT_EQ(found[0], "Xandel");
    EXPECT_EQ(found[1], "The Xan 10");
    EXPECT_EQ(found[11], "The Xan 20");
    EXPECT_EQ(std::count(found.begin(), found.end(), "Maxan"), 0);
}

TEST(BandFinder, aBandListedTwiceIsOfferedOnce_andNamesAlikeByTheirLinks)
{
    // An entry is a repeat only if name and link are both the same: the third is dropped, while
    // the second stays because its link differs.
    const BandFinder finder({
        {.name = "Harrow Lane", .link = "h2.html#harrow"},
        {.name = "Harrow Lane", .link = "h1.html#harrow"},
        {.name = "Harrow Lane", .link = "h2.html#harrow"},
        {.name = "HARROW LANE", .link = "h3.html#harrow"},
    });
    EXPECT_EQ(finder.size(), 3U);
    const std::vector<const BandIndexEntry*> found = finder.find("harrow");
    ASSERT_EQ(found.size(), 3U);
    EXPECT_EQ(found[0]->link, "h3.html#harrow") << "capitals come first among forms alike";
    // With the names equal to the letter, the link decides, so h1 comes before h2 although it was
    // listed after it.
    EXPECT_EQ(found[1]->link, "h1.html#harrow");
    EXPECT_EQ(found[2]->link, "h2.html#harrow");
}

TEST(BandFinder, comparedForm_foldsLikeTheSearch_andLeavesAccentsOut)
{
    // Both sides of a comparison must reach the same form, so capitals, accents and the
    // non-breaking space are folded here one kind at a time. Signs and letters that have no plain
    // form must come through unchanged.
    const struct {
        const char* text;
        const char* form;
    } cases[] = {
        {"ABC xyz", "abc xyz"},
        {"\u00C0\u00C9\u00CE\u00D5\u00DC\u00C7\u00D1\u00DD", "aeiouc"
                                                             "ny"},
        {"\u00D7 \u00F7", "\u00D7 \u00F7"}, // multiplication and division signs are no letters
        {"\u00D0\u00DE", "\u00F0\u00FE"},   // eth and thorn fold, and keep their own letters
        {"\u017D\u017E", "zz"},
        {"caf\u00E9\u00A0noir", "cafe noir"},
        {"\u0142\u00F3d\u017A", "\u0142od\u017A"}, // letters beyond the code page stay as they are
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BandFinder::comparedForm(c.text), c.form) << c.text;
    }
}

} // namespace
} // namespace morvane
