#include "shell/application.h"
#include "dialog/searchdialog.h"
#include "shell/browserwindow.h"
#include "shell/splashwindow.h"
#include "tests/shell/qtprinting.h"
#include "tests/shell/tempsettings.h"
#include "tests/shell/testcatalogue.h"
#include "tests/shell/webwait.h"
#include "tests/support/desktopsession.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace morvane {
namespace {

using testing::TestCatalogue;

// Whether the screen shows `window` as it draws itself, nothing lying over it.
bool shownOnTop(QWidget* window)
{
    const QRect place = window->frameGeometry();
    const QImage onScreen =
        window->screen()->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage();
    const QImage own = window->grab().toImage();
    return onScreen.convertToFormat(QImage::Format_RGB32) == own.convertToFormat(QImage::Format_RGB32);
}

// The whole program on a real desktop, started as the reader starts it.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing::desktopMissing().empty()) {
            GTEST_SKIP() << testing::desktopMissing();
        }
    }

    void TearDown() override
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void start()
    {
        program = std::make_unique<Application>(catalogue.folder());
        program->start();
    }

    BrowserWindow* browser() const { return program->browserWindow(); }

    // The Search dialog opened with the toolbar's button, once the desktop has framed it.
    SearchDialog* openSearchDialog() const
    {
        auto* toolBar = browser()->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
        QTest::mouseClick(toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Search"))),
                          Qt::LeftButton);
        QPointer<SearchDialog> dialog = program->searchDialog();
        if (!dialog || !testing::waitUntil(
                [&] { return dialog && dialog->isVisible() && dialog->frameGeometry() != dialog->geometry(); },
                "the framed dialog")) {
            return nullptr;
        }
        return dialog;
    }

    // The browser window is on the screen, framed and placed by the window manager.
    ::testing::AssertionResult browserPlaced() const
    {
        return testing::waitUntil(
            [this] {
                return browser()->isVisible() && browser()->windowHandle() != nullptr
                    && browser()->windowHandle()->isExposed() && browser()->frameGeometry() != browser()->geometry();
            },
            "the framed browser window");
    }

    testing::TempSettings settings;
    TestCatalogue catalogue;
    std::unique_ptr<Application> program;
};

TEST_F(DesktopTest, savedMaximized_theWindowComesBackMaximized_overItsSavedPlaceAndSize)
{
    const struct {
        const char* key;
        const char* text;
    } saved[] = {
        {"BrowserLeft", "1800"},   {"BrowserTop", "1350"},        {"BrowserWidth", "10500"},
        {"BrowserHeight", "7500"}, {"BrowserState", "maximized"},
    };
    for (const auto& row : saved) {
        settings.store(QLatin1String(row.key), QLatin1String(row.text));
    }
    start();
    ASSERT_TRUE(browserPlaced());
    const QRect screen = browser()->screen()->availableGeometry();
    EXPECT_TRUE(testing::waitUntil([&] { return browser()->frameGeometry().size() == screen.size(); },
                                   "a window as large as the screen"))
        << "the window is " << browser()->frameGeometry().width() << "x" << browser()->frameGeometry().height()
        << " on a screen of " << screen.width() << "x" << screen.height();
    EXPECT_TRUE(browser()->isMaximized());

    // Restored by the reader, it takes the place and size it had before it was maximized.
    browser()->showNormal();
    EXPECT_TRUE(testing::waitUntil([&] { return browser()->geometry().size() == QSize(700, 500); }, "the saved size"));
    EXPECT_EQ(browser()->geometry().topLeft(), QPoint(120, 90));
}

TEST_F(DesktopTest, firstRun_theSplashIsCentredOnTheBrowserWindowTheDesktopPlaced_andLiesAboveIt)
{
    start();
    ASSERT_TRUE(browserPlaced());
    QPointer<SplashWindow> splash = program->splashWindow();
    ASSERT_TRUE(splash && splash->isVisible());
    EXPECT_TRUE(testing::waitUntil(
        [&] {
            return splash && (splash->frameGeometry().center() - browser()->geometry().center()).manhattanLength() <= 1;
        },
        "the splash centred on the browser window"))
        << "splash " << splash->frameGeometry().center().x() << "," << splash->frameGeometry().center().y()
        << ", window " << browser()->geometry().center().x() << "," << browser()->geometry().center().y();
    EXPECT_TRUE(testing::waitUntil([&] { return splash && shownOnTop(splash); },
                                   "the splash above the browser window"));

    QTest::mouseClick(splash, Qt::LeftButton);
    EXPECT_FALSE(splash && splash->isVisible()) << "a click sends it away";
}

TEST_F(DesktopTest, theSearchDialogOpensBesideTheBrowserWindow_rightWhereTheScreenHasRoom_elseLeft)
{
    const struct {
        const char* name;
        const char* left; // the browser window's saved place, in twips
        bool onTheRight;
    } rows[] = {
        {"a window on the screen's left", "1800", true},
        {"a window on the screen's right", "12000", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        settings.store(QStringLiteral("BrowserLeft"), QLatin1String(row.left));
        settings.store(QStringLiteral("BrowserTop"), QStringLiteral("1350"));
        settings.store(QStringLiteral("BrowserWidth"), QStringLiteral("10500"));
        settings.store(QStringLiteral("BrowserHeight"), QStringLiteral("7500"));
        start();
        ASSERT_TRUE(browserPlaced());
        const SearchDialog* dialog = openSearchDialog();
        ASSERT_NE(dialog, nullptr);

        const QRect window = browser()->frameGeometry();
        const QRect placed = dialog->frameGeometry();
        EXPECT_FALSE(placed.intersects(window));
        EXPECT_EQ(placed.top(), window.top()) << "level with the window's top";
        if (row.onTheRight) {
            EXPECT_EQ(placed.left(), window.right() + 1);
        } else {
            EXPECT_EQ(placed.right(), window.left() - 1);
        }
        EXPECT_TRUE(browser()->screen()->availableGeometry().contains(placed));
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DesktopTest, firstRun_noRoomBesideTheBrowserWindow_theSearchDialogLeavesItsTitleAndToolBarsInSight)
{
    // The window the desktop centres on a first run leaves less room on either side than the
    // dialog takes.
    start();
    ASSERT_TRUE(browserPlaced());
    const SearchDialog* dialog = openSearchDialog();
    ASSERT_NE(dialog, nullptr);

    const QRect screen = browser()->screen()->availableGeometry();
    const QRect placed = dialog->frameGeometry();
    const QRect window = browser()->frameGeometry();
    ASSERT_LT(screen.right() - window.right(), placed.width()) << "no room on the right";
    ASSERT_LT(window.left() - screen.left(), placed.width()) << "no room on the left";
    const QWidget& page = browser()->webView();
    const QRect bars(window.topLeft(), QPoint(window.right(), page.mapToGlobal(QPoint(0, 0)).y() - 1));
    EXPECT_FALSE(placed.intersects(bars)) << "over the title and tool bars";
    EXPECT_EQ(placed.right(), screen.right()) << "against the screen's right side";
    EXPECT_TRUE(screen.contains(placed));
}

} // namespace
} // namespace morvane
