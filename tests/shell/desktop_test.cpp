#include "shell/application.h"
#include "dialog/searchdialog.h"
#include "shell/window/browserwindow.h"
#include "shell/window/splashwindow.h"
#include "tests/support/bundledcatalogue.h"
#include "tests/support/qtprinting.h"
#include "tests/shell/screenwatch.h"
#include "tests/support/tempsettings.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/webwait.h"
#include "tests/support/desktopsession.h"
#include "tests/support/process.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using testkit::TestCatalogue;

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
class DesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::desktopMissing().empty()) {
            GTEST_SKIP() << testkit::desktopMissing();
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

    // The web view's place in the browser window's native window, less the splash's window over it.
    // The ids are read as they are, none is made for asking.
    testkit::ScreenWatch::Target watchedPlace() const
    {
        BrowserWindow* window = program ? program->browserWindow() : nullptr;
        auto* view = window ? window->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser")) : nullptr;
        if (view == nullptr) {
            return {};
        }
        const SplashWindow* splash = program->splashWindow();
        return {static_cast<std::uint32_t>(window->internalWinId()),
                QRect(view->mapTo(window, QPoint(0, 0)), view->size()),
                splash ? static_cast<std::uint32_t>(splash->internalWinId()) : 0U};
    }

    // The whole of the splash's native window.
    testkit::ScreenWatch::Target splashPlace() const
    {
        const SplashWindow* splash = program ? program->splashWindow() : nullptr;
        if (splash == nullptr) {
            return {};
        }
        return {static_cast<std::uint32_t>(splash->internalWinId()), splash->rect(), 0U};
    }

    // The Search dialog opened with the toolbar's button, once the desktop has framed it.
    SearchDialog* openSearchDialog() const
    {
        auto* toolBar = browser()->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
        QTest::mouseClick(toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Search"))),
                          Qt::LeftButton);
        QPointer<SearchDialog> dialog = program->searchDialog();
        if (!dialog
            || !testkit::waitUntil(
                [&] { return dialog && dialog->isVisible() && dialog->frameGeometry() != dialog->geometry(); },
                "the framed dialog")) {
            return nullptr;
        }
        return dialog;
    }

    // The browser window is on the screen, framed and placed by the window manager.
    testing::AssertionResult browserPlaced() const
    {
        return testkit::waitUntil(
            [this] {
                return browser()->isVisible() && browser()->windowHandle() != nullptr
                    && browser()->windowHandle()->isExposed() && browser()->frameGeometry() != browser()->geometry();
            },
            "the framed browser window");
    }

    testkit::TempSettings settings;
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
    EXPECT_TRUE(testkit::waitUntil([&] { return browser()->frameGeometry().size() == screen.size(); },
                                   "a window as large as the screen"))
        << "the window is " << browser()->frameGeometry().width() << "x" << browser()->frameGeometry().height()
        << " on a screen of " << screen.width() << "x" << screen.height();
    EXPECT_TRUE(browser()->isMaximized());

    // Restored by the reader, it takes the place and size it had before it was maximized.
    browser()->showNormal();
    EXPECT_TRUE(testkit::waitUntil([&] { return browser()->geometry().size() == QSize(700, 500); }, "the saved size"));
    EXPECT_EQ(browser()->geometry().topLeft(), QPoint(120, 90));
}

TEST_F(DesktopTest, savedGeometryBeyondReason_theWindowAndTheSplashComeWhollyOnTheScreen_noSmallerThanUsable)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> saved;
    } cases[] = {
        {"1e30 wide and high", {{"BrowserWidth", "1e30"}, {"BrowserHeight", "1e30"}}},
        {"no height", {{"BrowserHeight", "0"}}},
        {"a width below nothing", {{"BrowserWidth", "-5000"}}},
        {"300000 wide and high", {{"BrowserWidth", "300000"}, {"BrowserHeight", "300000"}}},
        {"30 wide and high", {{"BrowserWidth", "30"}, {"BrowserHeight", "30"}}},
        {"3000000 from the left and the top", {{"BrowserLeft", "3000000"}, {"BrowserTop", "3000000"}}},
        {"at the corner, as large as the screen",
         {{"BrowserLeft", "0"}, {"BrowserTop", "0"}, {"BrowserWidth", "24000"}, {"BrowserHeight", "15000"}}},
    };
    // The least the window is restored at, in pixels: 6000 by 4500 twips.
    const QSize least(400, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testkit::TempSettings own;
        for (const auto& [key, text] : c.saved) {
            own.store(QLatin1String(key), QLatin1String(text));
        }
        start();
        ASSERT_TRUE(browserPlaced());
        const QRect screen = browser()->screen()->availableGeometry();
        EXPECT_TRUE(testkit::waitUntil([&] { return screen.contains(browser()->frameGeometry()); },
                                       "the whole framed window on the screen"))
            << "the window's frame is at " << testing::PrintToString(browser()->frameGeometry()) << " on "
            << testing::PrintToString(screen);
        EXPECT_GE(browser()->width(), least.width());
        EXPECT_GE(browser()->height(), least.height());
        const SplashWindow* splash = program->splashWindow();
        if (splash != nullptr && splash->isVisible()) {
            EXPECT_TRUE(screen.contains(splash->frameGeometry()))
                << "the splash is at " << testing::PrintToString(splash->frameGeometry());
        }
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DesktopTest, firstRun_theSplashIsCentredOnTheBrowserWindowTheDesktopPlaced_andLiesAboveIt)
{
    start();
    ASSERT_TRUE(browserPlaced());
    QPointer<SplashWindow> splash = program->splashWindow();
    ASSERT_TRUE(splash && splash->isVisible());
    EXPECT_TRUE(testkit::waitUntil(
        [&] {
            return splash && (splash->frameGeometry().center() - browser()->geometry().center()).manhattanLength() <= 1;
        },
        "the splash centred on the browser window"))
        << "splash " << splash->frameGeometry().center().x() << "," << splash->frameGeometry().center().y()
        << ", window " << browser()->geometry().center().x() << "," << browser()->geometry().center().y();
    EXPECT_TRUE(testkit::waitUntil([&] { return splash && shownOnTop(splash); },
                                   "the splash above the browser window"));

    QTest::mouseClick(splash, Qt::LeftButton);
    EXPECT_FALSE(splash && splash->isVisible()) << "a click sends it away";
}

TEST_F(DesktopTest, firstRun_theWindowShowsTheCataloguesFramesWhole_withinTheScreen)
{
    const testkit::BundledCatalogue bundled;
    program = std::make_unique<Application>(bundled.folder());
    program->start();
    ASSERT_TRUE(browserPlaced());
    auto* view = browser()->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser"));
    ASSERT_TRUE(testkit::waitForFrame(view->page(), QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(testkit::waitForFrame(view->page(), QStringLiteral("navFrame"), TestCatalogue::url("nav.html")));
    // The letters and the compilations at the left, whole and without a scroll bar; the page beside
    // them as wide as its text.
    const QVariantList fits =
        testkit::runJs(
            view->page(),
            QStringLiteral("(function () {"
                           "  var fits = function (name) {"
                           "    var e = window.frames[name].document.documentElement;"
                           "    return [e.scrollWidth <= e.clientWidth, e.scrollHeight <= e.clientHeight];"
                           "  };"
                           "  var nav = window.frames['navFrame'].document;"
                           "  var all = nav.querySelector('a[href=\\'complist.html\\']');"
                           "  return fits('navFrame').concat([fits('mainFrame')[0], all.getClientRects().length]);"
                           "})()"))
            .toList();
    ASSERT_EQ(fits.size(), 4);
    EXPECT_TRUE(fits[0].toBool()) << "the left frame as wide as its column";
    EXPECT_TRUE(fits[1].toBool()) << "the left frame whole, without a scroll bar";
    EXPECT_TRUE(fits[2].toBool()) << "the page's text as wide as the frame";
    EXPECT_EQ(fits[3].toInt(), 1) << "\"All 375 compilations\" on one line";
    EXPECT_TRUE(browser()->screen()->availableGeometry().contains(browser()->frameGeometry()));
}

// What the reader does with the mouse and the keyboard, sent through the X server as a device of
// its own would (xdotool's words: "mousemove 10 20 click 1", "key ctrl+k"), so that the window
// manager sees it as well; the answer says why not where it could not be sent.
testing::AssertionResult readerInput(const std::vector<std::string>& words)
{
    const testkit::ProcessResult sent = testkit::runExecutable("xdotool", words);
    if (sent.exitCode != 0) {
        return testing::AssertionFailure() << "xdotool did not send it: " << sent.err;
    }
    return testing::AssertionSuccess();
}

TEST_F(DesktopTest, aClickOnTheSplash_leavesTheKeyboardInTheBrowserWindow_whoseShortcutsStillWork)
{
    if (testkit::runExecutable("xdotool", {"version"}).exitCode != 0) {
        GTEST_SKIP() << "no xdotool on this machine (the test sends the reader's input through the X server)";
    }
    // The reader comes to the splash with the mouse from elsewhere.
    ASSERT_TRUE(readerInput({"mousemove", "--sync", "1", "1"}));
    start();
    ASSERT_TRUE(browserPlaced());
    QPointer<SplashWindow> splash = program->splashWindow();
    ASSERT_TRUE(splash);
    ASSERT_TRUE(testkit::waitUntil([&] { return splash && shownOnTop(splash); }, "the splash on the screen"));
    ASSERT_TRUE(testkit::waitUntil([&] { return QApplication::activeWindow() == browser(); },
                                   "the browser window with the keyboard"));

    // The desktop gives the keyboard to a window clicked in before the click reaches the program;
    // where it went to the splash, it came back (if at all) only after the splash was gone.
    QSignalSpy keyboardMoved(qApp, &QGuiApplication::focusWindowChanged);
    const QPoint onSplash = splash->frameGeometry().center();
    ASSERT_TRUE(readerInput({"mousemove", "--sync", std::to_string(onSplash.x()), std::to_string(onSplash.y()), "click",
                             "1"}));
    ASSERT_TRUE(testkit::waitUntil([&] { return !splash; }, "the splash gone"));
    EXPECT_EQ(keyboardMoved.count(), 0) << "the keyboard left the browser window";
    EXPECT_EQ(QApplication::activeWindow(), browser());
    ASSERT_TRUE(readerInput({"key", "ctrl+k"}));
    EXPECT_TRUE(testkit::waitUntil([&] { return program->searchDialog() && program->searchDialog()->isVisible(); },
                                   "the Search dialog opened by its shortcut"));
}

// The reader's keys through the X server, as a desktop delivers them: F11 and back, then Ctrl+Q.
TEST_F(DesktopTest, f11_fillsTheScreenAndGivesTheWindowBackWhereItWas_andCtrlQEndsTheProgram)
{
    if (testkit::runExecutable("xdotool", {"version"}).exitCode != 0) {
        GTEST_SKIP() << "no xdotool on this machine (the test sends the reader's input through the X server)";
    }
    start();
    ASSERT_TRUE(browserPlaced());
    ASSERT_TRUE(testkit::waitUntil([&] { return QApplication::activeWindow() == browser(); },
                                   "the browser window with the keyboard"));
    // The first key sends the splash away, and does nothing else.
    ASSERT_TRUE(readerInput({"key", "shift"}));
    ASSERT_TRUE(testkit::waitUntil([&] { return program->splashWindow() == nullptr; }, "the splash gone"));
    const QRect framed = browser()->frameGeometry();
    const QRect screen = browser()->screen()->geometry();
    ASSERT_NE(framed, screen);

    ASSERT_TRUE(readerInput({"key", "F11"}));
    EXPECT_TRUE(testkit::waitUntil([&] { return browser()->isFullScreen() && browser()->frameGeometry() == screen; },
                                   "the whole screen, without the frame"));
    ASSERT_TRUE(readerInput({"key", "F11"}));
    EXPECT_TRUE(testkit::waitUntil([&] { return !browser()->isFullScreen() && browser()->frameGeometry() == framed; },
                                   "the window where it was"));

    QSignalSpy ended(program.get(), &Application::ended);
    ASSERT_TRUE(readerInput({"key", "ctrl+q"}));
    EXPECT_TRUE(testkit::received(ended));
}

// Calls `retarget` each time one of the program's windows is given a native window, as it is made,
// or is shown or resized.
class WindowWatch final : public QObject {
public:
    explicit WindowWatch(std::function<void()> retarget)
        : retarget_(std::move(retarget))
    {
        qApp->installEventFilter(this);
    }
    ~WindowWatch() override { qApp->removeEventFilter(this); }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show || event->type() == QEvent::Resize) {
            retarget_();
        }
        return false;
    }

private:
    std::function<void()> retarget_;
};

// Notes the order in which the program's windows are first shown.
class ShowOrder final : public QObject {
public:
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()
            && !shown.contains(watched->objectName())) {
            shown.append(watched->objectName());
        }
        return false;
    }
};

// The colour the catalogue's style sheet gives the body of its pages.
QRgb pageGround(const testkit::BundledCatalogue& catalogue)
{
    const QString colour = catalogue.firstMatch("standard.css", R"(body\s*\{[^}]*background:\s*(#[0-9a-fA-F]{6}))");
    EXPECT_FALSE(colour.isEmpty()) << "the style sheet gives the body no background";
    return QColor(colour).rgb();
}

// Fails the test where the watch saw a frame more than `most` black, and keeps its picture.
void expectNeverBlack(const testkit::ScreenWatch& watch, const char* what, double most)
{
    EXPECT_GT(watch.frames(), 0) << what << " was never seen";
    const double black = watch.blackest().black;
    if (black > most) {
        const QString kept = QDir::temp().filePath(QStringLiteral("morvane-blackest-%1.png").arg(QLatin1String(what)));
        watch.blackestPicture().save(kept);
        ADD_FAILURE() << "of " << watch.frames() << " frames of " << what << ", one is black over " << black * 100
                      << "% of it (kept in " << kept.toStdString() << ")";
    }
}

TEST_F(DesktopTest, firstRun_theWebViewsPlaceIsNeverBlack_fromTheWindowsFirstFrameUntilTheStartPage_norTheSplash)
{
    testkit::BundledCatalogue bundled;
    testkit::ScreenWatch view(pageGround(bundled));
    testkit::ScreenWatch splash(pageGround(bundled));
    ASSERT_TRUE(view.connected() && splash.connected());
    ShowOrder order;
    qApp->installEventFilter(&order);
    program = std::make_unique<Application>(bundled.folder());
    // The screen is watched from before the windows' first frames: each native window they are
    // given is watched as soon as it is made, before it is mapped.
    WindowWatch follow([&] {
        view.watch(watchedPlace());
        splash.watch(splashPlace());
    });
    program->start();
    qApp->removeEventFilter(&order);
    EXPECT_EQ(order.shown, (QStringList{QStringLiteral("frmBrowser"), QStringLiteral("frmSplash")}))
        << "the browser window is shown first, the splash over it";

    // The start page is drawn once its text and pictures lie on its ground.
    constexpr double kLeastGround = 0.5;
    constexpr double kLeastDrawn = 0.01;
    QSignalSpy loaded(browser()->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser"))->page(),
                      &QWebEnginePage::loadFinished);
    EXPECT_TRUE(testkit::waitUntil(
        [&] {
            view.watch(watchedPlace());
            const testkit::ScreenWatch::Frame latest = view.latest();
            return !loaded.isEmpty() && latest.ground >= kLeastGround && latest.other >= kLeastDrawn;
        },
        "the start page drawn in the web view"));

    expectNeverBlack(view, "the web view's place", 0.05);
    // The splash's cover picture has a black record on it; a splash not drawn yet shows what lies
    // beneath, black here, over most of it.
    expectNeverBlack(splash, "the splash", 0.25);
    QPointer<SplashWindow> shownSplash = program->splashWindow();
    ASSERT_TRUE(shownSplash);
    EXPECT_TRUE(testkit::waitUntil([&] { return shownSplash && shownOnTop(shownSplash); },
                                   "the splash above the browser window"));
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

TEST_F(DesktopTest, noRoomBesideTheBrowserWindow_theSearchDialogLeavesItsTitleAndToolBarsInSight)
{
    // A window of 800 x 600 in the screen's middle leaves less room on either side than the dialog
    // takes, and room below it.
    settings.store(QStringLiteral("BrowserLeft"), QStringLiteral("5985"));
    settings.store(QStringLiteral("BrowserTop"), QStringLiteral("2820"));
    settings.store(QStringLiteral("BrowserWidth"), QStringLiteral("12000"));
    settings.store(QStringLiteral("BrowserHeight"), QStringLiteral("9000"));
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
