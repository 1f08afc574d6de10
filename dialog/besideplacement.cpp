#include "dialog/besideplacement.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace morvane {
namespace {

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
    // Level with the window's top on either side; below and above, level with its right edge.
    const std::array beside{
        QRect(QPoint(window.right() + 1, window.top()), size),
        QRect(QPoint(window.left() - size.width(), window.top()), size),
        QRect(QPoint(window.right() + 1 - size.width(), window.bottom() + 1), size),
        QRect(QPoint(window.right() + 1 - size.width(), window.top() - size.height()), size),
    };
    for (const QRect& place : beside) {
        const QRect onScreen = keptOn(place, screen);
        if (!onScreen.intersects(window)) {
            return onScreen.topLeft();
        }
    }
    // Moved onto the screen, a place above or below would lie over the window's title and tool
    // bars, the first things a reader looks for; the screen's sides lie over the page at worst.
    const QRect& right = beside[0];
    const QRect& left = beside[1];
    const auto atFoot = [&](QRect place) {
        place.moveBottom(screen.bottom());
        return place;
    };
    const std::array sides{keptOn(right, screen), keptOn(left, screen), keptOn(atFoot(right), screen),
                           keptOn(atFoot(left), screen)};
    const QRect* least = &sides.front();
    for (const QRect& place : sides) {
        if (areaOf(place & content) < areaOf(*least & content)) {
            least = &place;
        }
    }
    return least->topLeft();
}

} // namespace morvane
