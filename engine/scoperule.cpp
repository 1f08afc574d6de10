#include "engine/scoperule.h"

#include "engine/textcase.h"

#include <algorithm>

namespace morvane {

bool contains(const PageLine& line, const Needle& needle)
{
    return contains(line.raw(), needle);
}

// The marker, which the line holds, with a follower right after it somewhere.
bool followedSomewhere(const PageLine& line, std::size_t marker, const Needle& markerText,
                       std::span<const Needle> followers)
{
    const std::string_view text = line.raw();
    const auto followed = [&](std::size_t at) {
        const std::size_t after = at + markerText.size();
        return after < text.size() && std::any_of(followers.begin(), followers.end(), [&](const Needle& follower) {
                   // Followers begin differently, so their first letters settle most of them.
                   return kFoldedByte[static_cast<unsigned char>(text[after])]
                           == static_cast<unsigned char>(follower.folded()[0])
                       && follower.standsAt(text, after);
               });
    };
    const std::size_t last = line.lastAt(marker);
    if (followed(last)) {
        return true;
    }
    // The earlier occurrences, in the text they can start in: the last one cannot.
    const std::string_view before = text.substr(0, last + markerText.size() - 1);
    for (std::size_t at = markerText.findIn(before); at != kNotFound; at = markerText.findIn(before, at + 1)) {
        if (followed(at)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string_view> cut(const PageLine& line, std::size_t marker, const Needle& markerText,
                                    std::size_t skip, const Needle& closing)
{
    return cutAt(line.raw(), line.lastAt(marker) + markerText.size() + skip, closing);
}

} // namespace morvane
