#pragma once

#include "wordtables.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class Random;

struct InventedBandName {
    std::string text;
    std::string superscript;
};

// Invents the names and titles of the catalogue from the word tables.
class NameMaker final {
public:
    explicit NameMaker(Random& random);

    // A band name whose first letter is `letter` (A to Z).
    InventedBandName bandName(char letter);
    std::string personName();
    std::string songTitle();
    std::string albumTitle();
    std::string retrospectiveTitle(int fromYear, int toYear);
    std::string seriesName();
    // "Corvid CRV 1042"; long-players get the label's album prefix.
    std::string catalogueNumber(const words::Label& label, bool longPlayer);

private:
    using WordsByLetter = std::array<std::vector<std::string_view>, 26>;

    static WordsByLetter byInitial(std::span<const std::string_view> words);
    std::string_view wordFor(const WordsByLetter& table, char letter, std::span<const std::string_view> fallback);
    bool hasWordFor(const WordsByLetter& table, char letter) const;
    std::string inventedWord(char letter);
    // `first`, a space and a word drawn from `seconds`. Passing one draw in and making the other here
    // keeps their order fixed: compilers evaluate a call's arguments in different orders.
    std::string followedBy(std::string first, std::span<const std::string_view> seconds);
    std::string leadWord(char letter);

    Random& random_;
    WordsByLetter leadWords_;
    WordsByLetter pluralNouns_;
    WordsByLetter firstNames_;
    WordsByLetter surnames_;
};

} // namespace morvane
