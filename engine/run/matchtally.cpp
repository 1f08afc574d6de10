/*
 * Builds the label in the object's own buffer, digits first, then the ending.
 */
#include "engine/run/matchtally.h"

#include <algorithm>
#include <charconv>

namespace morvane {

MatchCountText::MatchCountText(std::int64_t count)
{
    // Needs no error check: at most a sign and 19 digits, leaving kMany's 14 characters.
    char* const digitsEnd = std::to_chars(text_.data(), text_.data() + text_.size(), count).ptr;
    const std::string_view ending = count == 1 ? std::string_view(" Match Found") : kMany;
    std::copy(ending.begin(), ending.end(), digitsEnd);
    size_ = static_cast<std::size_t>(digitsEnd - text_.data()) + ending.size();
}

} // namespace morvane
