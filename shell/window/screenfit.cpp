/*
 * Finds a place on the screens now present for a window rectangle that may lie off them all. One
 * screen is chosen by largest overlap or, where none overlaps, by least distance; the size is then
 * held to it, and last the corner is moved. The size has to come first, as the limits for the
 * corner depend on it.
 */
#include "shell/window/screenfit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace morvane {
namespace {

// The room between `area` and the screen `screen`: 0 where they overlap, else how far apart they are
// along both axes together.
std::int64_t distanceBetween(const QRect& area, const QRect& screen)
{
    const auto gap = [](std::int64_t lowA, std::int64_t highA, std::int64_t lowB, std::int64_t highB) {
        return std::max<std::int64_t>({0, lowB - highA, lowA - highB});
    };
    return gap(area.left(), area.right(), screen.left(), screen.right())
         + gap(area.top(), area.bottom(), screen.top(), screen.bottom());
}

std::int64_t overlapOf(const QRect& area, const QRect& screen)
{
    const QRect common = area.intersected(screen);
    return common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
}

const QRect& screenFor(const QRect& wanted, const QList<QRect>& screens)
{
    const QRect* best = &screens.front();
    // At -1 any first screen wins, even without overlap. Later screens must be strictly better, so
    // a tie stays with the earlier one.
    std::int64_t bestOverlap = -1;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const QRect& screen : screens) {
        const std::int64_t overlap = overlapOf(wanted, screen);
        const std::int64_t distance = distanceBetween(wanted, screen);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &screen;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return *best;
}

int fitOnLine(int wanted, int least, int room)
{
    // std::clamp needs bounds in order, so a room below the least size wins: wanted 300, least
    // 400, room 320 gives 320.
    return std::clamp(wanted, std::min(least, room), room);
}

} // namespace

QSize fitOnScreen(QSize wanted, const QRect& screen, QSize least)
{
    return QSize(fitOnLine(wanted.width(), least.width(), screen.width()),
                 fitOnLine(wanted.height(), least.height(), screen.height()));
}

QRect fitOnScreens(const QRect& wanted, const QList<QRect>& screens, QSize least)
{
    // A saved side may hold any number, a negative size too: judged by the place it begins at.
    const QRect area(wanted.topLeft(), QSize(std::max(wanted.width(), 1), std::max(wanted.height(), 1)));
    const QRect& screen = screenFor(area, screens);
    const QSize size = fitOnScreen(wanted.size(), screen, least);
    // QRect's right() is the last column inside, hence the + 1. On a screen from 0 to 1919, a
    // window 800 wide wanted at 1500 moves to 1120.
    const int left = std::clamp(wanted.left(), screen.left(), screen.right() + 1 - size.width());
    const int top = std::clamp(wanted.top(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size);
}

} // namespace morvane
