#pragma once

#include <QRect>

namespace morvane {

// The windows are laid out in twips, the unit of their layout tables; on screen a logical pixel
// holds 15 of them.
inline constexpr int kTwipsPerPixel = 15;

constexpr int pixelsFromTwips(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr int twipsFromPixels(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// A control's place (left, top, width, height in twips) in logical pixels.
constexpr QRect rectFromTwips(int left, int top, int width, int height)
{
    return QRect(pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height));
}

} // namespace morvane
