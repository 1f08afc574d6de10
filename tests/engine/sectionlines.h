#pragma once

#include <string>
#include <string_view>

namespace morvane::testkit {

// The catalogue's markup for a band section's anchor and heading, and the band index's bullet.
inline constexpr std::string_view kHeadingMarker =
    "<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>";
inline constexpr std::string_view kHeadingEnd = "</b></font></h3>";
inline constexpr std::string_view kBullet = "<img src=\"blob.gif\" width=\"10\" height=\"10\"> ";

inline std::string anchorLine(std::string_view name)
{
    return "<a name=\"" + std::string(name) + "\"></a>";
}

inline std::string headingLine(std::string_view band)
{
    return std::string(kHeadingMarker) + std::string(band) + std::string(kHeadingEnd);
}

} // namespace morvane::testkit
