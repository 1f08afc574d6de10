#include "dialog/besideplacement.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace morvane {
namespace {

QRect placedAt(QPoint topLeft, QSize size)
{
    return QRect(topLeft, size);
}

// `place` moved onto `screen` as little as it takes.
QRect keptOn(QRect place, const QRect& screen)
{
    place.moveLeft(std::max(screen.left(), std::min(place.left(), screen.right() + 1 - place.width())));
    place.moveTop(std::max(screen.top(), std::min(place.top(), screen.bottom() + 1 - place.height())));
    return place;
}

std::int64_t areaOf(const QRect& rect)
{
    return rect.isEmpty() ? 0 : std::int64_t{rect.width()} * rect.height();
}

} // namespace

QPoint placeBeside(const QRect& window, const QRect& content, QSize size, const QRect& screen)
{
    // Level with the window's top, each side; above and below, level with its right edge.
    const QRect right = placedAt({window.right() + 1, window.top()}, size);
    const QRect left = placedAt({window.left() - size.width(), window.top()}, size);
    const QRect below = placedAt({window.right() + 1 - size.width(), window.bottom() + 1}, size);
    const QRect above = placedAt({window.right() + 1 - size.width(), window.top() - size.height()}, size);
    for (const QRect& side : {right, left}) {
        if (side.left() >= screen.left() && side.right() <= screen.right()) {
            return keptOn(side, screen).topLeft();
        }
    }
    // No side has room: of the places moved onto the screen, the first that covers least.
    const std::array candidates{keptOn(right, screen), keptOn(left, screen), keptOn(below, screen),
                                keptOn(above, screen)};
    const QRect* least = &candidates.front();
    for (const QRect& candidate : candidates) {
        if (areaOf(candidate & content) < areaOf(*least & content)) {
            least = &candidate;
        }
    }
    return least->topLeft();
}

} // namespace morvane
