#include "engine/matchtally.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

namespace morvane {

namespace {

constexpr std::string_view kOne = " Match Found";
constexpr std::string_view kMany = " Matches Found";

// Big enough for any count and the longer ending.
using CountText = std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2 + kMany.size()>;

std::string_view formatCount(std::int64_t count, CountText& text)
{
    char* const digitsEnd = std::to_chars(text.data(), text.data() + text.size(), count).ptr;
    const std::string_view ending = count == 1 ? kOne : kMany;
    std::copy(ending.begin(), ending.end(), digitsEnd);
    return {text.data(), static_cast<std::size_t>(digitsEnd - text.data()) + ending.size()};
}

} // namespace

std::string matchCountText(std::int64_t count)
{
    CountText text;
    return std::string(formatCount(count, text));
}

// Formatted without a string of its own: a run may announce hundreds of thousands of matches.
void MatchTally::announce() const
{
    CountText text;
    host_.setMatchText(formatCount(next_, text));
    host_.setMatchVisible(true);
}

} // namespace morvane
