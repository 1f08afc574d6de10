#pragma once

#include <span>
#include <string_view>

// The vocabulary every invented name, title and sentence of the catalogue is built from. All of it
// is ours; the words are UTF-8 and hold only characters that Windows-1252 can write.
namespace morvane::words {

struct Label {
    std::string_view name;
    std::string_view prefix; // the letters in front of its catalogue numbers
};

// First words of band names and titles; every letter A to Z begins some of them.
std::span<const std::string_view> leadWords();
std::span<const std::string_view> pluralNouns();
std::span<const std::string_view> singularNouns();
std::span<const std::string_view> groupWords(); // "Quartet", "Brothers", ...
std::span<const std::string_view> firstNames();
std::span<const std::string_view> middleNames();
std::span<const std::string_view> surnames();
std::span<const std::string_view> nicknames();

// Pieces of invented words, after the initial letter: vowel, middle and ending.
std::span<const std::string_view> wordVowels();
std::span<const std::string_view> wordMiddles();
std::span<const std::string_view> wordEndings();

std::span<const std::string_view> songOpenings(); // "Waiting for"
std::span<const std::string_view> songObjects();  // "the Rain"
std::span<const std::string_view> songPhrases();  // whole titles: "Say You Will"
std::span<const std::string_view> retrospectiveTitles();

std::span<const std::string_view> towns();
std::span<const std::string_view> regions();
std::span<const std::string_view> clubs();
std::span<const std::string_view> styles();
std::span<const std::string_view> splitReasons();
std::span<const std::string_view> laterCareers();
std::span<const std::string_view> studioNotes(); // label cells of unissued records

std::span<const Label> originalLabels();
std::span<const Label> reissueLabels();

} // namespace morvane::words
