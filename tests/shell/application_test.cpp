/*
 * Drives the whole program through its real windows and web view, and checks how it starts, sends
 * its splash away, shares one Search dialog, saves its settings and ends. The fixture gives each
 * test an Application on a catalogue and settings of its own; the test calls start() and, where it
 * needs the start page, waits for it, as pages load asynchronously. A closed window is hidden at
 * once but deleted only when its posted DeferredDelete event is delivered. So the tests hold
 * windows in QPointers, check first that they are hidden, then have those events sent and check
 * that the pointers are null.
 */
#include "shell/application.h"

#include "dialog/searchdialog.h"
#include "shell/web/cataloguepage.h"
#include "shell/window/browserwindow.h"
#include "shell/window/mainwindow.h"
#include "shell/window/splashwindow.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/capturederrors.h"
#include "tests/support/qtprinting.h"
#include "tests/support/tempcatalogue.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace morvane {
namespace {

using testkit::TestCatalogue;

// Notes, for every window of the program, each time it is shown and each time it is painted.
class WindowEvents final : public QObject {
public:
    // Entries such as "show frmBrowser", in the order the events were delivered; the start test
    // reads that order from their positions.
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Other events reach the filter for objects still being built, which cannot be cast yet.
        if (event->type() != QEvent::Show && event->type() != QEvent::Paint) {
            return false;
        }
        // Installed on the application, the filter sees events for objects that are no widgets,
        // for which the cast gives null. Child widgets are left out too, or their paints would be
        // counted among those of the windows.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->isWindow()) {
            const QString what = event->type() == QEvent::Show ? QStringLiteral("show ") : QStringLiteral("paint ");
            seen.append(what + watched->objectName());
        }
        // False passes the event on; true would keep the windows from handling their own show and
        // paint events.
        return false;
    }
};

class ApplicationTest : public testing::Test {
protected:
    // The program goes first, while its settings and catalogue still exist. No event loop runs
    // between tests, so the deletions it posted are delivered here by hand and no window is left
    // over for the next test.
    void TearDown() override
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Looked up anew at each call, so a test that replaces the program reaches the new one's
    // widgets. The view and the timer are found through the browser window, which therefore has to
    // exist.
    BrowserWindow* browser() const { return program->browserWindow(); }
    QWebEngineView* view() const { return browser()->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser")); }
    QTimer* splashTimer() const { return browser()->findChild<QTimer*>(QStringLiteral("timTimer1")); }

    // The start page is a frame set, so it counts as shown only once welcome.html is in its frame
    // mainFrame; the view's own address stays that of morvane.html.
    testing::AssertionResult startPageShown() const
    {
        return testkit::waitForFrame(view()->page(), QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html"));
    }

    // The key is the object name of an action that is a child of the toolbar. The click goes to
    // the button drawn for that action, the way a reader would press it.
    void clickButton(const char* key) const
    {
        auto* toolBar = browser()->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
        QTest::mouseClick(toolBar->widgetForAction(toolBar->findChild<QAction*>(QLatin1String(key))), Qt::LeftButton);
    }

    // Lets the windows closed so far unload.
    static void unloadClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Stored positions and sizes count 15 to a pixel, so the main window stands at 1000 / 15 = 67
    // and is 6500 / 15 = 433 wide, both rounded. Working the values out again from those pixels
    // would give 1005 and 6495, so these checks also show that rounding has not crept into the
    // settings.
    void expectDefaultsSaved() const
    {
        EXPECT_EQ(settings.stored(QStringLiteral("MainLeft")), QStringLiteral("1000"));
        EXPECT_EQ(settings.stored(QStringLiteral("MainTop")), QStringLiteral("1000"));
        EXPECT_EQ(settings.stored(QStringLiteral("MainWidth")), QStringLiteral("6500"));
        EXPECT_EQ(settings.stored(QStringLiteral("MainHeight")), QStringLiteral("6500"));
    }

    // The order matters: members are built from the top down and destroyed from the bottom up, so
    // the settings and the catalogue are there before the program and outlast it.
    testkit::TempSettings settings;
    TestCatalogue catalogue;
    std::unique_ptr<Application> program = std::make_unique<Application>(catalogue.folder());
};

TEST_F(ApplicationTest, start_showsTheBrowserNavigatingToTheStartPage_thenTheSplashPaintedOnTop_neverTheMainWindow)
{
    WindowEvents events;
    qApp->installEventFilter(&events);
    program->start();
    // A copy of what had happened when start() returned. The filter stays on while the page loads,
    // so events.seen goes on growing and later shows that the main window did not appear in that
    // time either.
    const QStringList duringStart = events.seen;
    // Shown at once, on the way to its start page.
    EXPECT_TRUE(browser()->isVisible());
    // Checked before anything waits, while the load that start() began cannot have been reported
    // finished.
    EXPECT_TRUE(qobject_cast<CataloguePage*>(view()->page())->isBusy());
    ASSERT_TRUE(startPageShown());
    qApp->removeEventFilter(&events);

    // indexOf gives -1 for an event that never came. Position 0 means no other window was shown or
    // painted before the browser window, and a splash position above 0 rules out -1 as well.
    const qsizetype browserShown = duringStart.indexOf(QStringLiteral("show frmBrowser"));
    const qsizetype splashShown = duringStart.indexOf(QStringLiteral("show frmSplash"));
    EXPECT_EQ(browserShown, 0) << duringStart.join(QLatin1String(", ")).toStdString();
    EXPECT_GT(splashShown, browserShown) << "the splash is shown over the browser window";
    // The offscreen platform paints a window as it shows it; the start routine paints the splash
    // once more at once, as a desktop would not have painted it yet.
    EXPECT_EQ(duringStart.mid(splashShown).count(QStringLiteral("paint frmSplash")), 2)
        << duringStart.join(QLatin1String(", ")).toStdString();
    EXPECT_FALSE(events.seen.join(QLatin1Char(',')).contains(QStringLiteral("MainWindow")));
    EXPECT_FALSE(program->mainWindow().isVisible());
    EXPECT_EQ(program->mainWindow().geometry(), QRect(67, 67, 433, 433));
    EXPECT_EQ(browser()->startingAddress(), catalogue.path("morvane.html"));
    EXPECT_EQ(view()->url().toString(), TestCatalogue::url("morvane.html"));
    EXPECT_TRUE(program->splashWindow()->isVisible());
}

TEST_F(ApplicationTest, splash_goesAtOnceAtAClickOnItOrAKey_andKeepsItsCentreOnTheBrowserWindow)
{
    const struct {
        const char* name;
        // Handed the splash at the call, as each round has a new one; browser() too is looked up
        // only when the row is run.
        std::function<void(SplashWindow*)> dismiss;
    } cases[] = {
        {"a click on the splash", [](SplashWindow* splash) { QTest::mouseClick(splash, Qt::LeftButton); }},
        {"Esc in the browser window", [this](SplashWindow*) { QTest::keyClick(browser(), Qt::Key_Escape); }},
        {"a letter on the splash", [](SplashWindow* splash) { QTest::keyClick(splash, Qt::Key_A); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The new program is built before the assignment destroys the old one. In the first round
        // that is the fixture's, which was never started; later rounds find none, as each ends
        // with a reset.
        program = std::make_unique<Application>(catalogue.folder());
        program->start();
        ASSERT_TRUE(startPageShown());
        ASSERT_TRUE(browser()->isVisible());
        QPointer<SplashWindow> splash = program->splashWindow();
        ASSERT_TRUE(splash && splash->isVisible());
        // Where the desktop first puts the window is seen on a real one (desktop_test.cpp).
        const auto centred = [&] {
            return splash && splash->frameGeometry().center() == browser()->geometry().center();
        };
        // Moving only the browser window parts the two centres, so they agree again only if the
        // splash has followed.
        browser()->move(browser()->pos() + QPoint(40, 30));
        EXPECT_TRUE(testkit::waitUntil(centred, "the splash following the window"));
        // With the timer still waiting for its tick, it is the click or key below that sends the
        // splash away.
        ASSERT_TRUE(splashTimer()->isActive()) << "before the splash timer's first tick";

        row.dismiss(splash);
        EXPECT_FALSE(splash && splash->isVisible());
        unloadClosedWindows();
        EXPECT_TRUE(splash.isNull());
        EXPECT_TRUE(browser()->isVisible());
        program.reset();
        unloadClosedWindows();
    }
}

TEST_F(ApplicationTest, theKeyThatSendsTheSplashAway_isTypedNowhere_andTheNextKeyIsTheReaders)
{
    const struct {
        const char* name;
        QKeyCombination keys;
        bool opensTheSearchDialog; // as the modifier's own press sent the splash away
    } cases[] = {
        {"a letter", Qt::Key_X, false},
        {"a space", Qt::Key_Space, false},
        {"the Search dialog's shortcut", Qt::CTRL | Qt::Key_K, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        program = std::make_unique<Application>(catalogue.folder());
        program->start();
        ASSERT_TRUE(startPageShown());
        // Keyboard focus takes effect only in the active window, so the window is activated and
        // waited for before the address box is given the focus.
        browser()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser()));
        auto* address = browser()->findChild<QComboBox*>(QStringLiteral("cboAddress"));
        address->setFocus();
        // Puts the cursor at the end with nothing selected. With the text selected, the y typed
        // later would replace it instead of being added to it.
        address->lineEdit()->end(false);
        const QString typed = address->currentText();
        QPointer<SplashWindow> splash = program->splashWindow();
        ASSERT_TRUE(splash && splash->isVisible());

        // For Ctrl+K, QTest sends the press of Ctrl before that of K. The first is used up by the
        // splash, so K arrives as the reader's own and opens the dialog; a plain letter or space
        // is itself the key used up.
        QTest::keyClick(address, row.keys.key(), row.keys.keyboardModifiers());
        EXPECT_FALSE(splash && splash->isVisible());
        EXPECT_EQ(address->currentText(), typed);
        EXPECT_EQ(program->searchDialog() != nullptr, row.opensTheSearchDialog);

        QTest::keyClick(address, Qt::Key_Y);
        EXPECT_EQ(address->currentText(), typed + u'y');
        program.reset();
        unloadClosedWindows();
    }
}

TEST_F(ApplicationTest, aCatalogueFolderWithoutItsStartPage_isNamedOnAPageOfTheProgramsOwn_andOnStandardError)
{
    // Makes a folder that exists and holds a page, but neither the start page nor a list, which
    // sets the second case apart from the first.
    catalogue.write("elsewhere/a.html", "<HTML><BODY>A page</BODY></HTML>\r\n");
    const struct {
        const char* name;
        const char* folder;
        const char* says;
    } cases[] = {
        {"a folder that is not there", "/nowhere", "does not exist."},
        {"a folder without the catalogue's files", "/elsewhere",
         "has no start page (morvane.html) and no file list bandfilelist.txt, mainfilelist.txt, compfilelist.txt."},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString folder = catalogue.folder() + QLatin1String(row.folder);
        program = std::make_unique<Application>(folder);
        // In place before start(), as the message is read as soon as start() returns, while the
        // page that says the same is still to be waited for.
        testkit::CapturedErrors errors;
        program->start();
        const std::string written = errors.text();
        const std::string expected = "morvane: The catalogue folder " + folder.toStdString() + " " + row.says + "\n";
        EXPECT_EQ(written, expected);
        ASSERT_TRUE(browser()->isVisible());
        EXPECT_TRUE(testkit::waitForJs(view()->page(), QStringLiteral("document.title === 'Morvane'")));
        const QString text = testkit::runJs(view()->page(), QStringLiteral("document.body.innerText")).toString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("The catalogue cannot be opened"))) << text.toStdString();
        EXPECT_TRUE(text.contains(folder + QLatin1Char(' ') + QLatin1String(row.says))) << text.toStdString();
        // The address is still the one the start page would have in that folder, not that of the
        // page shown instead.
        EXPECT_EQ(browser()->startingAddress(), folder + QStringLiteral("/morvane.html"));
        program.reset();
        unloadClosedWindows();
    }
}

TEST_F(ApplicationTest, aCatalogueFolderWithoutItsLists_opensItsStartPage_andNamesTheListsOnStandardError)
{
    TestCatalogue withoutLists;
    program = std::make_unique<Application>(withoutLists.folder());
    testkit::CapturedErrors errors;
    program->start();
    // Compared whole, so a word about a missing start page, as in the message for a folder without
    // either, would fail here.
    EXPECT_EQ(errors.text(), "morvane: The catalogue folder " + withoutLists.folder().toStdString()
                                 + " has no file list bandfilelist.txt, mainfilelist.txt, compfilelist.txt.\n");
    EXPECT_TRUE(startPageShown());
}

TEST_F(ApplicationTest, splash_staysUntilTheFirstSplashTick_andGoesAtTheFirstIdleOne)
{
    program->start();
    ASSERT_TRUE(startPageShown());
    ASSERT_TRUE(testkit::waitUntil([&] { return browser()->windowTitle() == QStringLiteral("Morvane"); },
                                   "the idle caption"));
    QPointer<SplashWindow> splash = program->splashWindow();
    ASSERT_TRUE(splash && splash->isVisible()) << "loaded and idle, yet before the first tick";
    ASSERT_TRUE(splashTimer()->isActive());
    ASSERT_EQ(splashTimer()->interval(), 5000);

    QSignalSpy tick(splashTimer(), &QTimer::timeout);
    // Setting the interval of a running timer starts it afresh, so the tick comes at the next turn
    // of the event loop instead of after 5000 ms. The spy is already listening by then.
    splashTimer()->setInterval(0);
    ASSERT_TRUE(testkit::received(tick));
    EXPECT_FALSE(splash && splash->isVisible());
    unloadClosedWindows();
    EXPECT_TRUE(splash.isNull());
    EXPECT_FALSE(splashTimer()->isActive());
    EXPECT_TRUE(browser()->isVisible());
    EXPECT_FALSE(program->mainWindow().isVisible());
}

TEST_F(ApplicationTest, closingTheBrowser_closesTheSearchDialogAndTheSplash_savesTheSettings_andEnds)
{
    program->start();
    ASSERT_TRUE(startPageShown());
    clickButton("Search");
    QPointer<SearchDialog> dialog = program->searchDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QPointer<SplashWindow> splash = program->splashWindow();
    QPointer<BrowserWindow> window = browser();
    // Listens before the window closes, as the signal comes during close(). A count of exactly one
    // also catches a program that reports its end twice.
    QSignalSpy ended(program.get(), &Application::ended);

    EXPECT_TRUE(window->close());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(dialog && dialog->isVisible());
    EXPECT_FALSE(splash && splash->isVisible());
    unloadClosedWindows();
    EXPECT_TRUE(dialog.isNull() && splash.isNull() && window.isNull());
    expectDefaultsSaved();
    EXPECT_FALSE(program->mainWindow().isVisible());
}

TEST_F(ApplicationTest, exitButton_endsTheProgramTheSameWay)
{
    program->start();
    ASSERT_TRUE(startPageShown());
    // Kept because browser() asks the program for its window, while the check below is that this
    // very window was deleted.
    QPointer<BrowserWindow> window = browser();
    QSignalSpy ended(program.get(), &Application::ended);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
    EXPECT_EQ(ended.size(), 1);
    unloadClosedWindows();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(program->splashWindow() == nullptr);
    expectDefaultsSaved();
}

TEST_F(ApplicationTest, browserWindowsPlaceSizeStateAndZoom_surviveARestart_andTheMainWindowsKeysStayAsTheyWere)
{
    // Resets first, unlike a plain assignment, so the old program and its windows are gone before
    // the new one reads the settings. The settings object stays the same, which is what carries
    // the values over.
    const auto restart = [this] {
        program.reset();
        unloadClosedWindows();
        program = std::make_unique<Application>(catalogue.folder());
        program->start();
    };
    // An ASSERT that fails in here leaves only the lambda; the test itself goes on.
    const auto zoomIn = [this] {
        browser()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser()));
        QTest::keyClick(browser(), Qt::Key_Equal, Qt::ControlModifier);
    };

    // First run: the size that shows the catalogue's frames, within the screen, placed by the
    // desktop, unzoomed.
    program->start();
    ASSERT_TRUE(startPageShown());
    ASSERT_TRUE(browser()->isVisible());
    const QSize firstSize(1040, 1000);
    const QRect screen = browser()->screen()->availableGeometry();
    // A screen of 800 by 800 cannot hold 1040 by 1000, so there only the fit within the screen is
    // checked.
    if (screen.width() > firstSize.width() && screen.height() > firstSize.height()) {
        EXPECT_EQ(browser()->size(), firstSize);
    } else {
        EXPECT_TRUE(screen.contains(browser()->frameGeometry())) << "as much of it as the screen holds";
    }
    EXPECT_DOUBLE_EQ(view()->zoomFactor(), 1.0);
    // On the screen, where it is restored as it was.
    browser()->setGeometry(60, 45, 700, 500);
    zoomIn();
    zoomIn();
    browser()->close();
    expectDefaultsSaved();
    // At 15 to a pixel, the geometry set above gives 60 * 15 = 900, 45 * 15 = 675, 700 * 15 =
    // 10500 and 500 * 15 = 7500. The two presses took the zoom from 1 to 1.25.
    const struct {
        const char* key;
        const char* text;
    } saved[] = {
        {"BrowserLeft", "900"},    {"BrowserTop", "675"},      {"BrowserWidth", "10500"},
        {"BrowserHeight", "7500"}, {"BrowserState", "normal"}, {"BrowserZoom", "1.25"},
    };
    for (const auto& row : saved) {
        EXPECT_EQ(settings.stored(QLatin1String(row.key)), QLatin1String(row.text)) << row.key;
    }

    restart();
    ASSERT_TRUE(startPageShown());
    ASSERT_TRUE(browser()->isVisible());
    EXPECT_EQ(browser()->geometry(), QRect(60, 45, 700, 500));
    EXPECT_FALSE(browser()->isMaximized());
    EXPECT_NEAR(view()->zoomFactor(), 1.25, 0.001);
    EXPECT_EQ(program->mainWindow().geometry(), QRect(67, 67, 433, 433));

    // Maximized, it comes back maximized, and to its own size once the reader restores it.
    browser()->showMaximized();
    browser()->close();
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserState")), QStringLiteral("maximized"));
    // Still 700 * 15: the size saved is the one to restore to, not that of the maximized window.
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserWidth")), QStringLiteral("10500"));
    restart();
    ASSERT_TRUE(testkit::waitUntil([this] { return browser()->isMaximized(); }, "the maximized window"));
    EXPECT_EQ(browser()->normalGeometry(), QRect(60, 45, 700, 500));
    expectDefaultsSaved();
}

TEST_F(ApplicationTest, search_opensOneSharedDialog_andAFreshOneOnceTheLastWasClosed)
{
    program->start();
    clickButton("Search");
    QPointer<SearchDialog> first = program->searchDialog();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isModal());
    clickButton("Search");
    EXPECT_EQ(program->searchDialog(), first.data());

    first->close();
    // Closing only hides the dialog and posts its deletion. Once that is delivered the pointer is
    // null, which proves the next dialog is a new one; comparing addresses would not, as memory
    // can be used again.
    unloadClosedWindows();
    ASSERT_TRUE(first.isNull());
    clickButton("Search");
    QPointer<SearchDialog> second = program->searchDialog();
    ASSERT_TRUE(second && second->isVisible());

    // The fresh dialog is one of the program's windows too, and closes with the others.
    browser()->close();
    EXPECT_FALSE(second && second->isVisible());
}

TEST_F(ApplicationTest, openCatalogueFolder_makesItTheProgramsCatalogue_closingTheSearchDialog_andTheNextSearchesIt)
{
    program->start();
    ASSERT_TRUE(startPageShown());
    clickButton("Search");
    QPointer<SearchDialog> before = program->searchDialog();
    ASSERT_TRUE(before && before->isVisible());
    testkit::TempCatalogue other("band");
    other.write("morvane.html", "<HTML><BODY>The other start page</BODY></HTML>\r\n");
    const QString folder = QString::fromStdString(other.folder());

    // Created after the first start page was shown and before the folder is opened, so the load it
    // reports is that of the other catalogue.
    QSignalSpy finished(view()->page(), &QWebEnginePage::loadFinished);
    browser()->openCatalogue(folder);
    EXPECT_FALSE(before && before->isVisible()) << "it searched the catalogue left";
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(testkit::runJs(view()->page(), QStringLiteral("document.body.innerText")).toString().trimmed(),
              QStringLiteral("The other start page"));
    EXPECT_EQ(browser()->startingAddress(), folder + QStringLiteral("/morvane.html"));

    clickButton("Search");
    SearchDialog* dialog = program->searchDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog, before.data());
    QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("optBandNames")), Qt::LeftButton);
    QTest::keyClicks(dialog->findChild<QComboBox*>(QStringLiteral("cboSearchText"))->lineEdit(), QStringLiteral("zzz"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdStartSearch")), Qt::LeftButton);
    ASSERT_TRUE(testkit::waitUntil([&] { return other.exists("result.html"); },
                                   "the result page in the folder opened"));
    // The test catalogue comes with a result.html of its own. Its unchanged bytes show that the
    // search wrote its result page only to the folder now open.
    QFile left(catalogue.path("result.html"));
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), QByteArray("<HTML><BODY><P>Result one</P></BODY></HTML>\r\n")) << "left as it was";
}

} // namespace
} // namespace morvane
