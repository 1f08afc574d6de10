#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The reader's search text in the two forms a run needs, both Windows-1252 bytes. A character that
// the code page lacks becomes its HTML numeric reference ("&#N;", decimal), the way catalogue pages
// write such characters.
struct SearchText {
    std::string match;   // what the page lines are searched for
    std::string display; // what the result page shows: & < > " escaped first, so it reads as typed
};

// Converts UTF-8 text as typed; empty when `typed` is not valid UTF-8.
std::optional<SearchText> encodeSearchText(std::string_view typed);

// Number of characters (code points) in valid UTF-8 text.
std::size_t countCharacters(std::string_view typed);

// Searches shorter than this many characters are refused.
inline constexpr std::size_t kMinimumSearchLength = 3;
inline constexpr std::string_view kTooShortMessage = "Search string must be greater than 2 characters.";

} // namespace morvane
