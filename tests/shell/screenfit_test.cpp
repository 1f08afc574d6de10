/*
 * Checks how a window's wanted place and size are brought within the screens there are. One table
 * gives whole rectangles to fitOnScreens with two screens side by side; the other gives sizes
 * alone to fitOnScreen with a single screen.
 */
#include "shell/window/screenfit.h"

#include "tests/support/qtprinting.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// A wide screen with a taller one at its right, and the least a window is restored at.
const QList<QRect> kScreens{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
// Smaller than both screens, so in the tables the least and the screen's size never conflict.
constexpr QSize kLeast(400, 300);

// The size is expected to be settled before the place, and the window moved no further than
// needed. At x 2500 on the second screen, 800 wide, it goes back to 2880 - 800 = 2080. A window
// over both belongs to the screen with the larger share: from 1000 to 1800 it has 600 columns on
// the first and 200 on the second, so it ends at the first's edge, at x 800.
TEST(ScreenFit, aWindowRestored_comesWhollyOnOneScreen_noSmallerThanTheLeast_noLargerThanItsScreen)
{
    constexpr int kHuge = 1073741823; // a saved side beyond reason, as held to what a window can take
    const struct {
        const char* name;
        QRect wanted;
        QRect fitted;
    } cases[] = {
        {"on the screen, as it was", QRect(100, 80, 800, 600), QRect(100, 80, 800, 600)},
        {"on the second screen, as it was", QRect(1700, 100, 1000, 900), QRect(1700, 100, 1000, 900)},
        {"larger than the screen", QRect(10, 10, kHuge, kHuge), QRect(0, 0, 1600, 1000)},
        {"2 by 2", QRect(100, 80, 2, 2), QRect(100, 80, 400, 300)},
        {"no height", QRect(100, 80, 800, 0), QRect(100, 80, 800, 300)},
        {"a width below nothing", QRect(100, 80, -333, 600), QRect(100, 80, 400, 600)},
        {"far to the right and below", QRect(200000, 200000, 800, 600), QRect(2080, 424, 800, 600)},
        {"far to the left and above", QRect(-kHuge, -kHuge, 800, 600), QRect(0, 0, 800, 600)},
        {"past the right edge of the second", QRect(2500, 500, 800, 600), QRect(2080, 424, 800, 600)},
        {"over both, mostly on the first", QRect(1000, 100, 800, 600), QRect(800, 100, 800, 600)},
        {"over both, mostly on the second", QRect(1400, 100, 800, 600), QRect(1600, 100, 800, 600)},
        {"larger than the second, mostly on it", QRect(1700, 0, 2000, 2000), QRect(1600, 0, 1280, 1024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitOnScreens(c.wanted, kScreens, kLeast), c.fitted);
    }
}

// Each side is held to its limits on its own, so a negative width and a height of zero both rise
// to the least.
TEST(ScreenFit, aWindowTheDesktopPlaces_keepsItsSizeWithinTheScreenAndAboveTheLeast)
{
    const struct {
        QSize wanted;
        QSize fitted;
    } cases[] = {
        {QSize(800, 600), QSize(800, 600)},
        {QSize(20000, 20000), QSize(1600, 1000)},
        {QSize(2, 2), QSize(400, 300)},
        {QSize(-333, 0), QSize(400, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.wanted));
        EXPECT_EQ(fitOnScreen(c.wanted, kScreens.front(), kLeast), c.fitted);
    }
    // A screen smaller than the least gives all it has.
    EXPECT_EQ(fitOnScreen(QSize(800, 600), QRect(0, 0, 320, 240), kLeast), QSize(320, 240));
}

} // namespace
} // namespace morvane
