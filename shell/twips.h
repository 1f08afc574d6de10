#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvane {

// The windows are laid out in twips, the unit of their layout tables and of the saved window
// settings; on screen a logical pixel holds 15 of them.
inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel and held inside the range of int, so that a far-off saved value
// still gives a usable number.
inline int pixelsFromTwips(double twips)
{
    const double pixels = std::round(twips / kTwipsPerPixel);
    return static_cast<int>(std::clamp(pixels, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

inline constexpr int twipsFromPixels(int pixels)
{
    return pixels * kTwipsPerPixel;
}

} // namespace morvane
