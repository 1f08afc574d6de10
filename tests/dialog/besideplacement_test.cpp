/*
 * Checks where placeBeside puts a dialog of one fixed size beside browser windows of many sizes
 * and positions. A table gives each window, its screen and the top left corner expected, and one
 * test runs every row through the same call, with the web view worked out from the window.
 */
#include "dialog/besideplacement.h"

#include "tests/support/qtprinting.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// A screen of 1600 x 1000 with a panel of 40 along its bottom, and a dialog frame of 531 x 260.
const QRect kScreen(0, 0, 1600, 960);
constexpr QSize kDialog(531, 260);

// The web view of a browser window framed as `window`: below its title bar and tool bars.
QRect webViewOf(const QRect& window)
{
    return window.adjusted(4, 110, -4, -4);
}

// `window` and `screen` are x, y, width and height; `expected` is the dialog frame's top left
// corner.
struct PlaceCase {
    const char* name;
    QRect window;
    QRect screen;
    QPoint expected;
};

// Rows worked out: a window ending at 1069 leaves 1600 - 1069 = 531, just the dialog's width. One
// starting at 600 leaves 600 - 531 = 69 on its left. Below or above, the right ends meet: 1300 -
// 531 = 769. At the screen's foot the dialog's top is 960 - 260 = 700.
const PlaceCase kPlaceCases[] = {
    {"room on the right: level with the window's top", {100, 60, 900, 700}, kScreen, {1000, 60}},
    {"room on the right only just", {0, 60, 1069, 700}, kScreen, {1069, 60}},
    {"no room on the right, room on the left", {600, 100, 990, 700}, kScreen, {69, 100}},
    {"room on neither side, room below: below its right end", {200, 50, 1100, 600}, kScreen, {769, 650}},
    {"room on neither side, room above", {200, 400, 1100, 560}, kScreen, {769, 140}},
    {"no room beside it: the screen's right side, at its foot, over the page's corner",
     {400, 188, 800, 620},
     kScreen,
     {1069, 700}},
    {"no room beside it, the page reaching the screen's foot: the right side, over the tool bars",
     {100, 60, 1300, 900},
     kScreen,
     {1069, 60}},
    {"no room beside it, the left side covering less of the page", {500, 100, 1100, 860}, kScreen, {0, 100}},
    {"the window fills the screen: its right side, on the screen", {0, 0, 1600, 960}, kScreen, {1069, 0}},
    {"a window low on the screen: the dialog kept above the panel", {100, 800, 400, 150}, kScreen, {500, 700}},
    {"a window partly off the screen's top", {100, -200, 400, 600}, kScreen, {500, 0}},
    {"a window partly off the screen's right: on its left", {1300, 100, 800, 500}, kScreen, {769, 100}},
    {"a screen that does not start at 0", {1700, 100, 900, 700}, {1600, 0, 1920, 1080}, {2600, 100}},
    {"a dialog larger than the screen: from the screen's top left corner", {0, 0, 300, 200}, {0, 0, 500, 240}, {0, 0}},
};

TEST(
    BesidePlacement,
    placesTheDialogRightOfTheWindowElseLeftElseBelowOrAboveElseTheScreensSideCoveringLeastOfTheWebView_alwaysOnTheScreen)
{
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        const QPoint placed = placeBeside(c.window, webViewOf(c.window), kDialog, c.screen);
        EXPECT_EQ(placed, c.expected);
        const QRect frame(placed, kDialog);
        // A dialog larger than the screen cannot lie within it, so for that row the expected
        // corner is the only check.
        if (kDialog.width() <= c.screen.width() && kDialog.height() <= c.screen.height()) {
            EXPECT_TRUE(c.screen.contains(frame)) << "on the screen";
        }
    }
}

} // namespace
} // namespace morvane
