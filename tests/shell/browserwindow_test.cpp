/*
 * Drives a browser window over a temporary catalogue and checks what the reader sees: toolbar,
 * address box and its history, frames, captions, timers, layout and closing. The fixture builds
 * the window but does not show it, so a test can inspect its design state or set a starting
 * address before `show()`. Page loads are asynchronous: a signal spy has to exist before the
 * action that triggers the signal, and results that arrive later are waited for. Tests of the busy
 * state hold back the reply for one page, look at the window in mid-load, then release it. The two
 * picture tests need no window.
 */
#include "shell/window/shellpictures.h"
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/desktopurls.h"
#include "tests/support/qtprinting.h"
#include "tests/support/tempcatalogue.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TestCatalogue;

// Gives the entries in list order, top first, so that one comparison covers the content, order and
// number of the history's entries.
QStringList entriesOf(const QComboBox* box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) {
        entries.append(box->itemText(i));
    }
    return entries;
}

TEST_F(BrowserWindowTest, controls_carryTheirNamesAndDesignSettings)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("frmBrowser"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvane"));
    EXPECT_NE(control<QWidget>("picAddress"), nullptr);
    EXPECT_EQ(control<QLabel>("lblAddress")->text(), QStringLiteral("&Address:"));
    EXPECT_EQ(control<QPushButton>("cmdExit")->text(), QStringLiteral("&Exit"));
    EXPECT_TRUE(addressBox()->isEditable());
    // The text of an editable combo box is separate from its list, so the box can show a text
    // while it holds no entry at all.
    EXPECT_EQ(addressBox()->currentText(), QStringLiteral("Combo1"));
    EXPECT_EQ(addressBox()->count(), 0);
    EXPECT_EQ(busyTimer()->interval(), 5);
    EXPECT_FALSE(busyTimer()->isActive());
    EXPECT_EQ(splashTimer()->interval(), 5000);
    EXPECT_EQ(page()->settings()->defaultTextEncoding(), QStringLiteral("windows-1252"));
}

TEST_F(BrowserWindowTest, toolBar_hasBackForwardSearchHomeBookmarksMenu_eachWithItsKeyAsTooltip)
{
    // `actions()` keeps the order of the bar and would also return separators, so the comparison
    // of the keys below fails on an extra, missing or moved item.
    const QList<QAction*> buttons = control<QToolBar>("tbToolBar")->actions();
    QStringList keys;
    for (const QAction* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        keys.append(button->objectName());
        EXPECT_EQ(button->toolTip(), button->objectName());
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Back"), QStringLiteral("Forward"), QStringLiteral("Search"),
                                 QStringLiteral("Home"), QStringLiteral("Bookmarks"), QStringLiteral("Menu")}));
}

TEST_F(BrowserWindowTest, toolBarButtons_tellScreenReadersTheirKeys_andHomeShowsAHouse)
{
    auto* toolBar = control<QToolBar>("tbToolBar");
    // `key` is the action's object name and `keys` the shortcut a screen reader is told. The
    // shortcut belongs in the accessible description of the button widget, because the tool tip
    // has to remain the plain key.
    const struct {
        const char* key;
        const char* keys;
    } buttons[] = {
        {"Back", "Alt+Left"}, {"Forward", "Alt+Right"},      {"Search", "Ctrl+K"},
        {"Home", "Alt+Home"}, {"Bookmarks", "Ctrl+Shift+O"}, {"Menu", "F10"},
    };
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.key);
        QAction* action = toolBar->findChild<QAction*>(QLatin1String(row.key));
        // Ends the test here, since the lines below dereference the action.
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip(), QLatin1String(row.key)) << "the tool tip stays the key";
        EXPECT_EQ(toolBar->widgetForAction(action)->accessibleDescription(), QLatin1String(row.keys));
    }

    const QImage home = toolBar->findChild<QAction*>(QStringLiteral("Home"))->icon().pixmap(24).toImage();
    // The expected picture depends on the desktop: its theme's own house if it has one, otherwise
    // the drawn one. Making the same choice here lets the test hold on both kinds of desktop.
    const QImage expected = QIcon::hasThemeIcon(QStringLiteral("go-home"))
                              ? QIcon::fromTheme(QStringLiteral("go-home")).pixmap(24).toImage()
                              : housePicture().pixmap(24).toImage();
    EXPECT_EQ(home, expected);
    EXPECT_NE(home, window->style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(24).toImage()) << "not a folder";
}

TEST(HousePicture, isDrawnForEverySizeOfTheToolBar_inColour_onAClearGround)
{
    const QIcon house = housePicture();
    for (const int size : {16, 24, 48}) {
        SCOPED_TRACE(size);
        const QImage picture = house.pixmap(size).toImage();
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_FALSE(picture.allGray());
        // The sample points scale with the size. At 24 pixels the clear corner is (0, 23) at the
        // bottom left, and the solid wall is (12, 18).
        EXPECT_EQ(qAlpha(picture.pixel(0, size - 1)), 0) << "the corners are clear";
        EXPECT_EQ(qAlpha(picture.pixel(size / 2, size * 3 / 4)), 255) << "the walls are solid";
    }
}

TEST(BookmarkPicture, isARibbonForEverySizeOfTheToolBar_inColour_withItsNotchCut)
{
    const QIcon ribbon = bookmarkPicture();
    for (const int size : {16, 24, 48}) {
        SCOPED_TRACE(size);
        const QImage picture = ribbon.pixmap(size).toImage();
        EXPECT_EQ(picture.size(), QSize(size, size));
        EXPECT_FALSE(picture.allGray());
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the corners are clear";
        // Both points lie on the vertical middle line. At 24 pixels the ribbon must be opaque at
        // (12, 9) and fully clear at (12, 21), where the notch opens from below.
        EXPECT_EQ(qAlpha(picture.pixel(size / 2, size * 3 / 8)), 255) << "the ribbon is solid";
        EXPECT_EQ(qAlpha(picture.pixel(size / 2, size * 7 / 8)), 0) << "the notch is cut out";
    }
}

TEST_F(BrowserWindowTest, load_opensTheStartingAddressAndPlacesTheAddressBoxUnderItsLabel)
{
    // Waits for the frameset and then for the page in its main frame. The frame's page must not
    // add an entry of its own, which is why the history below holds the frameset's address alone.
    ASSERT_TRUE(showOnStartPage());
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    // The starting address is the start page's file, shown as the box shows every location.
    EXPECT_EQ(window->startingAddress(), web.catalogue.path("morvane.html"));
    EXPECT_EQ(entriesOf(addressBox()), (QStringList{TestCatalogue::url("morvane.html")}));
    EXPECT_EQ(addressBox()->currentText(), TestCatalogue::url("morvane.html"));
    EXPECT_TRUE(splashTimer()->isActive());
    const QLabel* label = control<QLabel>("lblAddress");
    // `y() + height()` is the first pixel row below the label, so the extra 1 leaves one free row
    // between the label and the box.
    EXPECT_EQ(addressBox()->pos(), QPoint(3, label->y() + label->height() + 1));
}

TEST_F(BrowserWindowTest, show_showsTheWindowAtOnceWhileItsStartPageLoads_namingItsAddressFromTheStart)
{
    // The spy and the hold are set up before `show()`, so the request for the frame's page can be
    // neither missed nor answered too early. While that reply is held, the frameset cannot finish
    // loading.
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("welcome.html"));
    window->setStartingAddress(web.catalogue.path("morvane.html"));
    window->show();
    EXPECT_TRUE(window->isVisible()) << "the window does not wait for its page";
    ASSERT_TRUE(testkit::received(held));
    EXPECT_TRUE(splashTimer()->isActive());
    EXPECT_EQ(addressBox()->currentText(), TestCatalogue::url("morvane.html")) << "never the file's path";
    EXPECT_EQ(entriesOf(addressBox()), (QStringList{TestCatalogue::url("morvane.html")}));
    EXPECT_TRUE(testkit::waitUntil([this] { return window->windowTitle() == QStringLiteral("Working..."); },
                                   "the busy caption"));

    web.replies.release();
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    EXPECT_TRUE(testkit::waitUntil([this] { return window->windowTitle() == QStringLiteral("Morvane"); },
                                   "the idle caption"));
}

// The body's background in the style sheet the catalogue generator writes into every catalogue.
QColor styleSheetGround()
{
    // Latin-1 maps each byte to one character, so the reading cannot fail on an unexpected byte in
    // the style sheet.
    const QString sheet = QString::fromLatin1(
        QByteArray::fromStdString(testkit::readBytes(MORVANE_SOURCE_DIR "/catalogue/assets/standard.css")));
    // `[^}]*` keeps the search inside the braces of the body's rule. From `body { margin: 0;
    // background: #ffeedd }` the capture is `#ffeedd`. A short form such as `#fed` or a named
    // colour does not match, and the capture is then empty.
    const QString colour =
        QRegularExpression(QStringLiteral(R"(body\s*\{[^}]*background:\s*(#[0-9a-fA-F]{6}))")).match(sheet).captured(1);
    // This is an EXPECT because an ASSERT can only be used in a function returning void. After a
    // failure the function goes on and returns an invalid colour.
    EXPECT_FALSE(colour.isEmpty()) << "the style sheet gives the body no background";
    return QColor(colour);
}

TEST_F(BrowserWindowTest, webView_showsThePagesGround_untilItsFirstPageIsDrawn)
{
    // The ground colour is written down twice, in the program and in the style sheet. This ties
    // the two together, so changing one alone fails here instead of showing as a change of colour
    // when the first page is drawn.
    EXPECT_EQ(CataloguePage::groundColor(), styleSheetGround());
    EXPECT_EQ(page()->backgroundColor(), CataloguePage::groundColor());
}

TEST_F(BrowserWindowTest, emptyStartingAddress_navigatesNowhere_yetTheSplashIsStillDismissed)
{
    window->show();
    EXPECT_TRUE(view()->url().isEmpty());
    EXPECT_FALSE(busyTimer()->isActive());
    EXPECT_EQ(addressBox()->currentText(), QStringLiteral("Combo1"));
    ASSERT_TRUE(splashTimer()->isActive());

    QSignalSpy tick(splashTimer(), &QTimer::timeout);
    // Setting the interval of a running timer restarts it with the new value, so the tick comes at
    // the next turn of the event loop instead of after 5000 milliseconds.
    splashTimer()->setInterval(0);
    ASSERT_TRUE(testkit::received(tick));
    EXPECT_EQ(splashEnds, 1);
    EXPECT_FALSE(splashTimer()->isActive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvane"));
}

// Visiting a known page moves its entry to the top instead of adding a second one. The list goes
// from [a] to [b, a] and then to [a, b].
TEST_F(BrowserWindowTest, addressHistory_visitingABA_leavesAB)
{
    window->show();
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    EXPECT_EQ(entriesOf(addressBox()), (QStringList{TestCatalogue::url("a.html"), TestCatalogue::url("b.html")}));
    EXPECT_EQ(addressBox()->currentText(), TestCatalogue::url("a.html"));
}

TEST_F(BrowserWindowTest, enter_navigatesToTheTypedText)
{
    window->show();
    // The same kind of page can be typed as a file path, as a file URL or as a catalogue address.
    // Whichever form is used, the view and the box must end up with the catalogue address.
    const struct {
        QString typed;
        QString location;
    } cases[] = {
        {web.catalogue.path("a.html"), TestCatalogue::url("a.html")},
        {QUrl::fromLocalFile(web.catalogue.path("b.html")).toString(), TestCatalogue::url("b.html")},
        {TestCatalogue::url("welcome.html"), TestCatalogue::url("welcome.html")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed.toStdString());
        ASSERT_TRUE(enterAddress(row.typed));
        EXPECT_EQ(location(), row.location);
        EXPECT_EQ(addressBox()->currentText(), row.location);
    }
}

TEST_F(BrowserWindowTest, enterOnAPageNameOfTheCatalogue_opensIt_andAMissingOneShowsAPageNamingWhatIsMissing)
{
    // Records the addresses handed to the desktop from here on, so that the last check can show
    // that no mistyped name was passed to another program.
    const testkit::DesktopUrls desktop;
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    ASSERT_TRUE(enterAddress(QStringLiteral("b.html")));
    EXPECT_EQ(location(), TestCatalogue::url("b.html"));
    EXPECT_EQ(addressBox()->currentText(), TestCatalogue::url("b.html"));

    // Two bare names and one full address. Each must still finish a load, because a missing page
    // is answered with a page of explanation rather than with nothing.
    for (const char* typo : {"nosuch.html", "index_cc.htm", "morvane://catalogue/nosuch.html"}) {
        SCOPED_TRACE(typo);
        ASSERT_TRUE(enterAddress(QLatin1String(typo)));
        const QString text = testkit::runJs(page(), QStringLiteral("document.body.innerText")).toString();
        EXPECT_TRUE(text.contains(QStringLiteral("The catalogue has no page "))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("The catalogue folder %1 holds no file ").arg(web.catalogue.folder())))
            << text.toStdString();
        EXPECT_EQ(location().left(20), QStringLiteral("morvane://catalogue/"));
    }
    EXPECT_TRUE(desktop.opened().isEmpty()) << "nothing went to the desktop's programs";
}

TEST_F(BrowserWindowTest, textTypedAndLeftInTheAddressBox_givesWayToTheLocationAtTheNextNavigation)
{
    const struct {
        const char* name;
        std::function<testing::AssertionResult()> navigate;
    } cases[] = {
        {"a page of the frameset's frame",
         [this] {
             // The closing `true` makes the script's value a plain boolean instead of the assigned
             // address.
             testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].location.href = 'a.html'; true"));
             return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("a.html"));
         }},
        {"a search's result", [this] { return showResultPage(); }},
        {"Home",
         [this] {
             QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
             clickButton("Home");
             return testkit::received(finished);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(showOnStartPage());
        addressBox()->setFocus();
        QTest::keyClicks(addressBox(), QStringLiteral("zzq"));
        ASSERT_EQ(addressBox()->currentText(), TestCatalogue::url("morvane.html") + QStringLiteral("zzq"));
        // Takes the focus away without an Enter, so the typed text stays behind in the box as
        // unfinished input.
        view()->setFocus();
        ASSERT_TRUE(row.navigate());
        // In the frame and search cases the window's own address does not change; only a page
        // inside the frameset does. The box must be put right all the same, and that may happen
        // after the navigation is reported, hence the wait.
        EXPECT_TRUE(testkit::waitUntil(
            [this] { return addressBox()->currentText() == TestCatalogue::url("morvane.html"); }, "the location"))
            << addressBox()->currentText().toStdString();
        // Gives each row a new window, so no typed text or history carries over. The catalogue and
        // the fixture's counters are shared by the rows. The framework's own `TearDown` later
        // removes the last window made here.
        TearDown();
        SetUp();
    }
}

TEST_F(BrowserWindowTest, enterOnAnAddressOutsideTheCatalogue_opensItInTheDesktopsProgram_andTheViewStays)
{
    const testkit::DesktopUrls desktop;
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    const struct {
        QString typed;
        QUrl opened;
    } cases[] = {
        {QStringLiteral("https://example.org/tour.html"), QUrl(QStringLiteral("https://example.org/tour.html"))},
        {QStringLiteral("example.org"), QUrl(QStringLiteral("http://example.org"))},
        {QStringLiteral("mailto:band@example.org"), QUrl(QStringLiteral("mailto:band@example.org"))},
        {QStringLiteral("/etc/hostname"), QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))},
        {web.catalogue.folder() + QStringLiteral("/../outside.html"),
         QUrl::fromLocalFile(web.catalogue.folder() + QStringLiteral("/../outside.html"))},
    };
    // Created after the first page has loaded, so that load is not counted.
    QSignalSpy started(page(), &QWebEnginePage::loadStarted);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed.toStdString());
        // Only types the address: `enterAddress` would wait for a load that must not happen here.
        typeAddress(row.typed);
        // Protects `last()` below, which may not be called on an empty list.
        ASSERT_FALSE(desktop.opened().isEmpty());
        EXPECT_EQ(desktop.opened().last(), row.opened);
    }
    // One opening for each row: an address handed over twice would pass the checks in the loop but
    // fail here.
    EXPECT_EQ(desktop.opened().size(), static_cast<qsizetype>(std::size(cases)));
    // Then a page of the catalogue: any load an outside address had started would come before it.
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(location(), TestCatalogue::url("b.html"));
    // The history holds the pages shown, the starting one among them; nothing typed.
    EXPECT_EQ(entriesOf(addressBox()), (QStringList{TestCatalogue::url("b.html"), TestCatalogue::url("a.html")}));
}

TEST_F(BrowserWindowTest, entryTheHistoryJustSelected_doesNotNavigateAgain)
{
    window->show();
    QSignalSpy started(page(), &QWebEnginePage::loadStarted);
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    // The visit has put the page into the list and selected it. That selection comes from the
    // program and not from the reader, so it must not count as choosing an entry.
    ASSERT_EQ(addressBox()->currentIndex(), 0);
    // Any navigation the selection had started would come before this one.
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    // Two addresses entered, two loads started. A third would mean that a selection had navigated
    // by itself.
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(location(), TestCatalogue::url("b.html"));
}

TEST_F(BrowserWindowTest, choosingAnEntryOfTheList_navigatesThere)
{
    window->show();
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    // The list is [b, a] with b selected, so one step down chooses a. Loading it moves it to the
    // top, which gives the [a, b] expected below.
    QTest::keyClick(addressBox(), Qt::Key_Down);
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
    EXPECT_EQ(entriesOf(addressBox()), (QStringList{TestCatalogue::url("a.html"), TestCatalogue::url("b.html")}));
}

TEST_F(BrowserWindowTest, showResult_opensTheResultPageInTheFrameAndComesToTheFront)
{
    ASSERT_TRUE(showOnStartPage());
    // Hidden first, so that the visibility checked below can only come from showing the result.
    window->hide();
    ASSERT_TRUE(showResultPage());
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    // The neighbouring frame still has its page, so the result replaced the content of the main
    // frame and not the whole frameset.
    EXPECT_EQ(testkit::frameLocation(page(), QStringLiteral("navFrame")), TestCatalogue::url("nav.html"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(busyTimerStopped());
}

TEST_F(BrowserWindowTest, showResultAgain_showsTheNewResultPage)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    // Overwrites the same file, so the address of the second result equals that of the first. Only
    // the text of the page can tell whether the new content was loaded; waiting for the frame's
    // address would succeed on the old page.
    web.catalogue.write("result.html", "<HTML><BODY><P>Result two</P></BODY></HTML>\r\n");
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    EXPECT_TRUE(testkit::waitForJs(
        page(), QStringLiteral("window.frames['mainFrame'].document.body.innerText === 'Result two'")));
}

TEST_F(BrowserWindowTest, home_afterASearch_showsTheStartPageAgain)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    clickButton("Home");
    // Checked before any event loop runs for the load, so the click itself must have started the
    // busy timer.
    EXPECT_TRUE(busyTimer()->isActive());
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    // The window's address is the same before and after Home; it is the frame's return to its
    // first page that shows the result is gone.
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
}

// The result opened inside the frame, so Back and Forward step between the frame's two pages while
// the frameset around them stays.
TEST_F(BrowserWindowTest, backAndForward_walkThroughTheFramesHistory)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    clickButton("Back");
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    clickButton("Forward");
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("result.html")));
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
}

TEST_F(BrowserWindowTest, showResult_onAPageWithoutTheFrame_showsTheResultInTheWholeWindow)
{
    // This page is no frameset, so there is no main frame to receive the result. The test
    // therefore waits for the window's own load and not for a frame.
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(location(), TestCatalogue::url("result.html"));
    EXPECT_EQ(testkit::runJs(page(), QStringLiteral("document.body.innerText")).toString(),
              QStringLiteral("Result one"));
}

TEST_F(BrowserWindowTest, caption_readsWorkingWhileTheViewIsBusy_andMorvaneOnceIdle)
{
    ASSERT_TRUE(showOnStartPage());
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    // Keeps the load unfinished for as long as the test needs, so the busy state does not depend
    // on how fast the page arrives.
    web.replies.hold(QStringLiteral("b.html"));
    typeAddress(web.catalogue.path("b.html"));
    EXPECT_TRUE(page()->isBusy()) << "busy from the moment of the Enter, before the engine tells of the load";
    ASSERT_TRUE(testkit::received(held));
    ASSERT_TRUE(testkit::waitUntil([&] { return window->windowTitle() == QStringLiteral("Working..."); },
                                   "the busy caption"));
    EXPECT_TRUE(busyTimer()->isActive());

    web.replies.release();
    ASSERT_TRUE(testkit::waitUntil([&] { return !busyTimer()->isActive(); }, "the busy timer's end"));
    // Read without a further wait: by the time the busy timer has stopped, the caption must
    // already be back to its idle text.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvane"));
    EXPECT_EQ(location(), TestCatalogue::url("b.html"));
}

TEST_F(BrowserWindowTest, splashTick_keepsTheSplashWhileTheStartPageLoads_andEndsItAtTheFirstIdleTick)
{
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("welcome.html"));
    window->setStartingAddress(web.catalogue.path("morvane.html"));
    window->show();
    ASSERT_TRUE(testkit::received(held));
    ASSERT_TRUE(splashTimer()->isActive());
    ASSERT_EQ(splashTimer()->interval(), 5000);

    QSignalSpy ticks(splashTimer(), &QTimer::timeout);
    // From here the timer ticks at each turn of the event loop. A tick during the load must leave
    // both the splash and the timer alone, so that a later tick can still end it.
    splashTimer()->setInterval(0);
    ASSERT_TRUE(testkit::received(ticks));
    EXPECT_EQ(splashEnds, 0);
    EXPECT_TRUE(splashTimer()->isActive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Working..."));

    web.replies.release();
    ASSERT_TRUE(testkit::waitUntil([&] { return splashEnds > 0; }, "the splash's end"));
    // The timer may tick many times before the page is idle, yet the splash ends once, because the
    // tick that ends it also stops the timer.
    EXPECT_EQ(splashEnds, 1);
    EXPECT_FALSE(splashTimer()->isActive());
    EXPECT_FALSE(page()->isBusy());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvane"));
}

TEST_F(BrowserWindowTest, resize_laysTheControlsOutFromTheWindowsEdges)
{
    window->show();
    auto* exit = control<QPushButton>("cmdExit");
    // In pixels of 15 twips: Exit 1150 twips from the right edge; the address box and the web view
    // 100 twips narrower than the window; the view ends 100 twips above the bottom.
    window->resize(800, 600);
    // The numbers follow from subtracting in twips and dropping the fraction. For x, 800 * 15 -
    // 1150 = 10850, and 10850 / 15 gives 723. For the width, 12000 - 100 = 11900 gives 793. For
    // the view's height, 9000 - 88 * 15 - 100 = 7580 gives 505.
    EXPECT_EQ(exit->x(), 723);
    EXPECT_EQ(addressBox()->width(), 793);
    EXPECT_EQ(view()->geometry(), QRect(3, 88, 793, 505));

    window->resize(1000, 400);
    EXPECT_EQ(exit->x(), 923);
    EXPECT_EQ(addressBox()->width(), 993);
    EXPECT_EQ(view()->geometry(), QRect(3, 88, 993, 305));

    // Too small for the margins: the sizes that would fall below zero are left as they were.
    window->resize(60, 50);
    // A position may become negative, unlike a size. 60 * 15 - 1150 = -250, and -250 / 15 is
    // -16.67, cut toward zero to -16; rounding, or subtracting 77 whole pixels, would give -17.
    EXPECT_EQ(exit->x(), -16);
    EXPECT_EQ(addressBox()->width(), 53);
    // The width still fits: 900 - 100 = 800 twips, or 53 pixels. The height would be 750 - 1320 -
    // 100 = -670 twips, so the 305 of the previous size stays.
    EXPECT_EQ(view()->geometry(), QRect(3, 88, 53, 305));
}

TEST_F(BrowserWindowTest, exitButtonAndClosingTheWindow_bothEndTheProgram)
{
    window->show();
    // The button only asks the program to end, which the fixture counts. The window is still there
    // afterwards and can be closed as the second way out.
    QTest::mouseClick(control<QPushButton>("cmdExit"), Qt::LeftButton);
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(programEnds, 2);
    // Carries out pending deferred deletions at once, without running an event loop. The guarded
    // pointer then becomes null, which also makes the `delete` in `TearDown` harmless.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "a closed browser window is unloaded";
}

TEST_F(BrowserWindowTest, searchButton_opensTheSearchDialog)
{
    window->show();
    clickButton("Search");
    // The fixture's action only counts the request, so no dialog opens and nothing blocks the
    // test.
    EXPECT_EQ(searchesOpened, 1);
    EXPECT_TRUE(busyTimer()->isActive());
}

} // namespace
} // namespace morvane
