/*
 * Makes up band, person, song, album and series names by drawing words from fixed tables and
 * joining them. bandName, personName, songTitle and albumTitle roll a number from 0 to 99 and
 * compare it with rising limits, so the gap between two limits is the percentage a pattern gets.
 * For bandName the constructor sorts four word lists by first letter, and a letter without a lead
 * word gets an invented one. The draws come from one shared Random, so adding, dropping or
 * reordering a draw shifts the names made after it.
 */
#include "namemaker.h"

#include "random.h"

namespace morvane {
namespace {

constexpr std::string_view vowelLetters = "AEIOU";
constexpr std::string_view takesR = "BCDFGKPT";
constexpr std::string_view takesL = "BCFGKPS";
constexpr std::string_view takesH = "CST";
constexpr std::array<std::string_view, 4> vowelsAfterQu{"a", "e", "i", "o"};

bool isOneOf(char letter, std::string_view letters)
{
    return letters.find(letter) != std::string_view::npos;
}

// A gives 0 and Z gives 25. Other characters fall outside the 26 slots of a table, so callers must
// pass a capital letter.
std::size_t letterIndex(char letter)
{
    return static_cast<std::size_t>(letter - 'A');
}

std::string joined(std::string_view first, std::string_view second)
{
    std::string text(first);
    text += ' ';
    text += second;
    return text;
}

} // namespace

NameMaker::NameMaker(Random& random)
    : random_(random),
      leadWords_(byInitial(words::leadWords())),
      pluralNouns_(byInitial(words::pluralNouns())),
      firstNames_(byInitial(words::firstNames())),
      surnames_(byInitial(words::surnames()))
{
}

// Words must be non-empty and begin with a capital A to Z. The table holds views, so the text of
// the word lists must outlive it.
NameMaker::WordsByLetter NameMaker::byInitial(std::span<const std::string_view> words)
{
    WordsByLetter table;
    for (const auto word : words) {
        table[letterIndex(word.front())].push_back(word);
    }
    return table;
}

bool NameMaker::hasWordFor(const WordsByLetter& table, char letter) const
{
    return !table[letterIndex(letter)].empty();
}

// A fallback word may begin with any letter, so leadWord and bandName ask hasWordFor first to keep
// the initial they were given.
std::string_view NameMaker::wordFor(const WordsByLetter& table, char letter, std::span<const std::string_view> fallback)
{
    const auto& candidates = table[letterIndex(letter)];
    return candidates.empty() ? random_.pick(fallback) : random_.pick(candidates);
}

std::string NameMaker::followedBy(std::string first, std::span<const std::string_view> seconds)
{
    const auto second = random_.pick(seconds);
    return joined(first, second);
}

std::string NameMaker::leadWord(char letter)
{
    if (!hasWordFor(leadWords_, letter)) {
        return inventedWord(letter);
    }
    return std::string(wordFor(leadWords_, letter, words::leadWords()));
}

// The given letter stays in front, and the parts after it alternate between wordVowels and
// wordMiddles before an ending closes the word. A vowel letter therefore starts with a middle,
// while a consonant goes straight to a vowel part. One word in five gets an extra pair.
std::string NameMaker::inventedWord(char letter)
{
    std::string word(1, letter);
    if (letter == 'Q') {
        word += "u";
        word += random_.pick(vowelsAfterQu);
    } else if (isOneOf(letter, vowelLetters)) {
        word += random_.pick(words::wordMiddles());
        word += random_.pick(words::wordVowels());
    } else {
        // The letter list is tested before the roll, so a letter outside it costs no draw. C is in
        // all three lists: r follows in 25% of cases, l in 15% of the other 75% (about 11%), and h
        // in 10% of what is left (about 6%).
        if (isOneOf(letter, takesR) && random_.chance(25)) {
            word += 'r';
        } else if (isOneOf(letter, takesL) && random_.chance(15)) {
            word += 'l';
        } else if (isOneOf(letter, takesH) && random_.chance(10)) {
            word += 'h';
        }
        word += random_.pick(words::wordVowels());
    }
    word += random_.pick(words::wordMiddles());
    if (random_.chance(20)) {
        word += random_.pick(words::wordVowels());
        word += random_.pick(words::wordMiddles());
    }
    word += random_.pick(words::wordEndings());
    return word;
}

// A branch that needs a word for the letter is passed over when the table has none, and the same
// roll goes on to the next test. With a roll of 70 and no first name for the letter, a surname is
// tried, then a plural noun, and finally the form with a superscript, as 70 is also below 91.
InventedBandName NameMaker::bandName(char letter)
{
    const auto roll = random_.below(100);
    if (roll < 32) {
        return {followedBy(leadWord(letter), words::pluralNouns()), {}};
    }
    if (roll < 47) {
        return {followedBy(leadWord(letter), words::singularNouns()), {}};
    }
    if (roll < 55) {
        return {inventedWord(letter), {}};
    }
    if (roll < 61) {
        return {followedBy(inventedWord(letter), words::groupWords()), {}};
    }
    if (roll < 68) {
        return {followedBy(followedBy(leadWord(letter), words::singularNouns()), words::groupWords()), {}};
    }
    if (roll < 75 && hasWordFor(firstNames_, letter)) {
        // The leader and the link word are stored first so that their draws come before that of
        // the plural noun.
        const auto leader =
            followedBy(std::string(wordFor(firstNames_, letter, words::firstNames())), words::surnames());
        const std::string_view linkWord = random_.chance(50) ? " & the " : " and the ";
        return {leader + std::string(linkWord) + std::string(random_.pick(words::pluralNouns())), {}};
    }
    if (roll < 82 && hasWordFor(surnames_, letter)) {
        return {followedBy(std::string(wordFor(surnames_, letter, words::surnames())), words::groupWords()), {}};
    }
    if (roll < 88 && hasWordFor(pluralNouns_, letter)) {
        return {std::string(wordFor(pluralNouns_, letter, words::pluralNouns())), {}};
    }
    if (roll < 91) {
        auto word = random_.chance(50) ? leadWord(letter) : inventedWord(letter);
        return {std::move(word), random_.chance(70) ? "2" : "3"};
    }
    if (hasWordFor(firstNames_, letter)) {
        return {followedBy(std::string(wordFor(firstNames_, letter, words::firstNames())), words::surnames()), {}};
    }
    return {followedBy(inventedWord(letter), words::pluralNouns()), {}};
}

// First and last name are drawn before the roll, so both draws are spent even when the result is a
// nickname alone.
std::string NameMaker::personName()
{
    const auto first = random_.pick(words::firstNames());
    const auto last = random_.pick(words::surnames());
    const auto roll = random_.below(100);
    if (roll < 5) {
        return "(" + std::string(first) + ") " + std::string(last);
    }
    if (roll < 13) {
        return std::string(first) + " \"" + std::string(random_.pick(words::nicknames())) + "\" " + std::string(last);
    }
    if (roll < 23) {
        return joined(joined(first, random_.pick(words::middleNames())), last);
    }
    if (roll < 25) {
        return std::string(random_.pick(words::nicknames()));
    }
    return joined(first, last);
}

std::string NameMaker::songTitle()
{
    const auto roll = random_.below(100);
    if (roll < 45) {
        return followedBy(std::string(random_.pick(words::songOpenings())), words::songObjects());
    }
    if (roll < 65) {
        return followedBy(std::string(random_.pick(words::leadWords())), words::singularNouns());
    }
    if (roll < 85) {
        return std::string(random_.pick(words::songPhrases()));
    }
    if (roll < 93) {
        return followedBy(random_.chance(50) ? "Lady" : "Mister", words::leadWords());
    }
    return "The " + followedBy(std::string(random_.pick(words::leadWords())), words::singularNouns());
}

std::string NameMaker::albumTitle()
{
    const auto roll = random_.below(100);
    if (roll < 35) {
        return followedBy(std::string(random_.pick(words::leadWords())), words::singularNouns());
    }
    if (roll < 50) {
        return "The " + followedBy(std::string(random_.pick(words::leadWords())), words::singularNouns());
    }
    if (roll < 65) {
        // Stored first so that the singular noun is drawn before the plural one.
        const auto subject = random_.pick(words::singularNouns());
        return std::string(subject) + " of the " + std::string(random_.pick(words::pluralNouns()));
    }
    if (roll < 73) {
        return "Songs from " + std::string(random_.pick(words::towns()));
    }
    if (roll < 80) {
        return "Live at " + std::string(random_.pick(words::clubs()));
    }
    // The remaining 20% take a song title, which makes a roll of its own.
    return songTitle();
}

std::string NameMaker::retrospectiveTitle(int fromYear, int toYear)
{
    std::string title(random_.pick(words::retrospectiveTitles()));
    if (random_.chance(50)) {
        title += " " + std::to_string(fromYear) + "-" + std::to_string(toYear);
    }
    return title;
}

std::string NameMaker::seriesName()
{
    // The draws run in a fixed order: the lead word, the choice of list, then the word inside
    // followedBy.
    const auto lead = random_.pick(words::leadWords());
    return followedBy(std::string(lead), random_.chance(50) ? words::singularNouns() : words::pluralNouns());
}

// Long-players get 1000 to 4999 and an L on the prefix, as in "Corvid CRVL 1042"; other records
// get 100 to 9999. The ranges overlap, so the L is what tells the two kinds apart.
std::string NameMaker::catalogueNumber(const words::Label& label, bool longPlayer)
{
    const int number = longPlayer ? random_.between(1000, 4999) : random_.between(100, 9999);
    return std::string(label.name) + " " + std::string(label.prefix) + (longPlayer ? "L " : " ")
         + std::to_string(number);
}

} // namespace morvane
