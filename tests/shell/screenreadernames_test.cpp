/*
 * Sweeps the browser window, first with the find bar closed and then with it open, and the splash
 * window for widgets without an accessible name. Both tests expect unnamedWidgets to return an
 * empty list. The window test also pins the exact wording of six names, which the sweep alone
 * would not notice changing.
 */
#include "shell/window/findbar.h"
#include "shell/window/splashwindow.h"

#include "tests/shell/browserwindowtest.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/qtprinting.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::unnamedWidgets;

TEST_F(BrowserWindowTest, everyControlTheReaderCanReach_hasANameForScreenReaders_theFindBarsToo)
{
    ASSERT_TRUE(showOnStartPage());
    EXPECT_EQ(unnamedWidgets(window), QStringList());

    ASSERT_TRUE(activateWithFocusInThePage());
    auto* findBar = control<FindBar>("fraFind");
    QSignalSpy counted(findBar, &FindBar::matchesCounted);
    press(Qt::CTRL | Qt::Key_F);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Welcome"));
    // The count comes some time after the typing, so the second sweep waits for it; made earlier,
    // it would see the bar without its count.
    ASSERT_TRUE(testkit::waitUntil([&] { return !findBar->matchesText().isEmpty(); }, "the count of matches"));
    EXPECT_EQ(unnamedWidgets(window), QStringList()) << "with the find bar open and counting";

    // Controls without a caption of their own are named by their role.
    const struct {
        const char* control;
        const char* name;
    } roles[] = {
        {"tbToolBar", "Toolbar"},
        {"cboAddress", "Address"},
        {"brwWebBrowser", "Catalogue page"},
        {"txtFind", "Text to find"},
        {"cmdFindClose", "Close the find bar"},
        {"fraFind", "Find in page"},
    };
    // Every row goes through the same check, so the control's name is put into the message to tell
    // which row failed.
    for (const auto& row : roles) {
        EXPECT_EQ(control<QWidget>(row.control)->accessibleName(), QLatin1String(row.name)) << row.control;
    }
}

TEST(SplashWindowNames, everyPartOfTheSplash_hasANameForScreenReaders)
{
    SplashWindow splash;
    splash.show();
    EXPECT_EQ(unnamedWidgets(&splash), QStringList());
    EXPECT_EQ(splash.findChild<QWidget*>(QStringLiteral("picLogo"))->accessibleName(), QStringLiteral("Cover picture"));
}

} // namespace
} // namespace morvane
