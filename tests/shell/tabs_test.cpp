/*
 * Tests the tabs of a browser window: opening, closing and walking through them, what belongs to
 * one tab alone, links that open behind, and which tabs return at the next start. The fixture asks
 * the window for the view in front at each call, so its helpers follow a switch of tabs, while a
 * test that needs a certain tab later keeps that view's pointer. Loads finish in their own time,
 * so the tests wait for a signal or an address before they compare. Tests of saved tabs put values
 * into the settings or let a closing window do so, and then build another window on them.
 */
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/othercatalogue.h"
#include "tests/support/tempcatalogue.h"

#include <QMenu>
#include <QTabBar>
#include <QWebEngineHistory>

#include <gtest/gtest.h>

#include <filesystem>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::OtherCatalogue;
using testkit::TempCatalogue;
using testkit::TestCatalogue;

// The path with its symbolic links resolved. The folder must exist, as canonical() throws for one
// that does not.
QString realPathOf(const QString& folder)
{
    return QString::fromStdString(std::filesystem::canonical(folder.toStdString()).string());
}

class TabsTest : public BrowserWindowTest {
protected:
    QTabBar* tabBar() const { return control<QTabBar>("tabPages"); }
    int tabCount() const { return tabBar()->count(); }

    // The page view of the tab in front.
    QWebEngineView* viewInFront() const
    {
        // The window hands out its web view as const, but keys, zoom and focus need a view that
        // can be changed. The result is null if the view is not a QWebEngineView.
        return const_cast<QWebEngineView*>(qobject_cast<const QWebEngineView*>(&window->webView()));
    }
    CataloguePage* pageInFront() const { return qobject_cast<CataloguePage*>(viewInFront()->page()); }

    // The page views of the window, each tab's, the one in front or not.
    int viewCount() const
    {
        int count = 0;
        for (QWebEngineView* view : window->findChildren<QWebEngineView*>(QStringLiteral("brwWebBrowser"))) {
            // findChildren() searches the whole tree below the window; views with another parent
            // than the window itself are not counted as tabs.
            count += view->parent() == window ? 1 : 0;
        }
        return count;
    }

    int visibleFindBars() const
    {
        int count = 0;
        for (const QWidget* bar : window->findChildren<QWidget*>(QStringLiteral("fraFind"))) {
            // isVisible() is also false for a widget whose parent is hidden, so an open find bar
            // on a tab behind does not count.
            count += bar->isVisible() ? 1 : 0;
        }
        return count;
    }

    // Ctrl+T, and the start page's content in the new tab in front.
    ::testing::AssertionResult openNewTab()
    {
        press(Qt::CTRL | Qt::Key_T);
        // The page is looked up after the key press, so this waits on the new tab's page and not
        // on the one that was in front before.
        return testkit::waitForFrame(pageInFront(), kMainFrame, TestCatalogue::url("welcome.html"));
    }

    ::testing::AssertionResult enterAddressInFront(const char* name)
    {
        // The spy has to be there before the address is entered, or a load that finishes quickly
        // would go unseen.
        QSignalSpy finished(pageInFront(), &QWebEnginePage::loadFinished);
        typeAddress(web.catalogue.path(name));
        return testkit::received(finished);
    }

    // Waits for a tab behind the one in front, the last one, to have its page there.
    ::testing::AssertionResult lastTabShows(const QString& top, const QString& content) const
    {
        QWebEngineView* last = nullptr;
        for (QWebEngineView* view : window->findChildren<QWebEngineView*>(QStringLiteral("brwWebBrowser"))) {
            // Children are listed in the order they were added, as long as none is raised or
            // lowered, so the last direct child is the newest tab's view.
            last = view->parent() == window ? view : last;
        }
        if (last == nullptr) {
            return ::testing::AssertionFailure() << "no page view";
        }
        // The view was picked before this wait, so the new tab must already exist: callers check
        // or wait for the tab count first.
        if (!testkit::waitUntil([&] { return last->url().toString() == top; }, "the new tab's page")) {
            return ::testing::AssertionFailure() << "the last tab shows " << last->url().toString().toStdString();
        }
        // An empty `content` stands for a page without frames, where the top address is all there
        // is to check.
        return content.isEmpty() ? ::testing::AssertionSuccess()
                                 : testkit::waitForFrame(last->page(), kMainFrame, content);
    }
};

TEST_F(TabsTest, ctrlT_opensTheStartPageInANewTabInFront_andTheTabBarShowsOnlyWhileTwoAreOpen)
{
    ASSERT_TRUE(shownInTheWindow());
    EXPECT_FALSE(tabBar()->isVisible()) << "one tab: the window as it always was";
    // Kept to compare with after the second tab is closed, when the page must have back the room
    // the tab bar took.
    const QRect oneTabPlace = viewInFront()->geometry();
    QWebEngineView* first = viewInFront();

    ASSERT_TRUE(openNewTab());
    EXPECT_EQ(tabCount(), 2);
    EXPECT_NE(viewInFront(), first);
    EXPECT_TRUE(viewInFront()->isVisible());
    EXPECT_FALSE(first->isVisible()) << "the tab behind is out of sight";
    EXPECT_TRUE(tabBar()->isVisible());
    EXPECT_EQ(tabBar()->currentIndex(), 1);
    // QRect::bottom() is the last row inside the rectangle: a bar at row 40 that is 30 high ends
    // at 69, and the page starts at 70.
    EXPECT_EQ(viewInFront()->geometry().top(), tabBar()->geometry().bottom() + 1) << "the bar lies above the page";

    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_W);
    EXPECT_EQ(tabCount(), 1);
    EXPECT_EQ(viewInFront(), first);
    EXPECT_FALSE(tabBar()->isVisible());
    EXPECT_EQ(viewInFront()->geometry(), oneTabPlace) << "back in its place of one tab";
    // The closed view is deleted through a posted event. It is delivered here, as the view would
    // otherwise still be among the window's children when they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(viewCount(), 1) << "the closed tab's view is gone";
}

TEST_F(TabsTest, ctrlW_neverClosesTheLastTab)
{
    ASSERT_TRUE(shownInTheWindow());
    QWebEngineView* only = viewInFront();
    press(Qt::CTRL | Qt::Key_W);
    EXPECT_EQ(tabCount(), 1);
    EXPECT_EQ(viewInFront(), only);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(TabsTest, switchKeys_walkThroughTheTabs_roundTheEnds)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(openNewTab());
    ASSERT_TRUE(openNewTab());
    ASSERT_EQ(tabCount(), 3);
    // Each row starts where the one before ended, at the third tab first.
    const struct {
        const char* name;
        // Qt reports Tab pressed with Shift as Key_Backtab, so the backward rows use that key
        // together with the Shift modifier.
        QKeyCombination keys;
        int inFront;
    } walk[] = {
        {"Ctrl+Tab past the last comes to the first", Qt::CTRL | Qt::Key_Tab, 0},
        {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab, 1},
        {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 0},
        {"Ctrl+Shift+Tab before the first comes to the last", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 2},
        {"Ctrl+PgUp", Qt::CTRL | Qt::Key_PageUp, 1},
        {"Ctrl+PgDown", Qt::CTRL | Qt::Key_PageDown, 2},
        {"Ctrl+1", Qt::CTRL | Qt::Key_1, 0},
        {"Ctrl+3", Qt::CTRL | Qt::Key_3, 2},
        {"Ctrl+2", Qt::CTRL | Qt::Key_2, 1},
        {"Ctrl+9 with three tabs leaves the tab in front", Qt::CTRL | Qt::Key_9, 1},
    };
    // From index 2 the tab in front runs 0, 1, 0, 2, 1, 2, 0, 2, 1, 1. The row before Ctrl+9 ends
    // on index 1, not on the last tab, so a jump to the last tab would show as 2.
    for (const auto& step : walk) {
        SCOPED_TRACE(step.name);
        press(step.keys);
        EXPECT_EQ(tabBar()->currentIndex(), step.inFront);
        EXPECT_TRUE(viewInFront()->isVisible());
        EXPECT_EQ(viewInFront()->window(), window.data());
        // A web view passes its focus on to an inner widget, its focus proxy, so that one is
        // asked. The focus may arrive after the key press has returned, hence the wait.
        EXPECT_TRUE(testkit::waitUntil([this] { return viewInFront()->focusProxy()->hasFocus(); }, "the keyboard"))
            << "the keyboard goes with the tab, so the next key works there";
    }
}

TEST_F(TabsTest, eachTab_keepsItsOwnHistoryZoomAndFindBar)
{
    ASSERT_TRUE(shownInTheWindow());
    // Gives the first tab a step to go back to, from morvane.html to a.html. The new tab opened
    // next must not have one.
    ASSERT_TRUE(enterAddressInFront("a.html"));
    QWebEngineView* first = viewInFront();
    ASSERT_TRUE(openNewTab());
    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_Equal);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(visibleFindBars(), 1);
    EXPECT_GT(viewInFront()->zoomFactor(), 1.0);
    EXPECT_FALSE(viewInFront()->history()->canGoBack()) << "a new tab has a history of its own";

    press(Qt::CTRL | Qt::Key_1);
    ASSERT_EQ(viewInFront(), first);
    EXPECT_EQ(visibleFindBars(), 0) << "the first tab's find bar was never opened";
    EXPECT_DOUBLE_EQ(first->zoomFactor(), 1.0);
    EXPECT_TRUE(first->history()->canGoBack());
    // Set on the first tab's page, which Ctrl+1 has brought to the front, and before Alt+Left
    // starts the load.
    QSignalSpy finished(pageInFront(), &QWebEnginePage::loadFinished);
    press(Qt::ALT | Qt::Key_Left);
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(viewInFront()->url().toString(), TestCatalogue::url("morvane.html"))
        << "Back goes back in the tab in front";

    press(Qt::CTRL | Qt::Key_2);
    EXPECT_EQ(visibleFindBars(), 1) << "the second tab's find bar comes back with it";

    // With both tabs' find bars open, Esc closes the one in front only.
    press(Qt::CTRL | Qt::Key_1);
    // Opens the first tab's bar while the second tab's is still open behind it. Esc is then
    // pressed on the second tab, and the first tab's bar must outlast it.
    press(Qt::CTRL | Qt::Key_F);
    press(Qt::CTRL | Qt::Key_2);
    press(Qt::Key_Escape);
    EXPECT_EQ(visibleFindBars(), 0);
    press(Qt::CTRL | Qt::Key_1);
    EXPECT_EQ(visibleFindBars(), 1) << "the first tab's find bar is still open";
}

TEST_F(TabsTest, showResult_goesIntoTheContentFrameOfTheTabInFront)
{
    ASSERT_TRUE(shownInTheWindow());
    QWebEngineView* first = viewInFront();
    ASSERT_TRUE(openNewTab());
    ASSERT_TRUE(enterAddressInFront("morvane.html"));
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    EXPECT_TRUE(testkit::waitForFrame(pageInFront(), kMainFrame, TestCatalogue::url("result.html")));
    EXPECT_EQ(testkit::frameLocation(first->page(), kMainFrame), TestCatalogue::url("welcome.html"))
        << "the tab behind keeps its page";
    // The tab's text is built from the last two arguments of showResult() in reverse order,
    // \"all-text\" before \"Result\". It may change later than the frame's address, so it is
    // waited for.
    EXPECT_TRUE(testkit::waitUntil(
        [this] { return tabBar()->tabText(1) == QStringLiteral("Search results - all-text - Result"); },
        "the tab named after its search"))
        << tabBar()->tabText(1).toStdString();
}

TEST_F(TabsTest, middleClickAndCtrlClick_onALinkIntoTheContentFrame_openTheFramesetWithItThere_behind)
{
    const struct {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    } clicks[] = {
        {"middle click", Qt::MiddleButton, Qt::NoModifier},
        {"Ctrl+click", Qt::LeftButton, Qt::ControlModifier},
    };
    ASSERT_TRUE(shownInTheWindow());
    QWebEngineView* first = viewInFront();
    int tabs = 1;
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        testkit::clickInFrame(page(), first->focusProxy(), QStringLiteral("navFrame"), QStringLiteral("#result"),
                              click.button, click.modifiers);
        EXPECT_TRUE(testkit::waitUntil([&] { return tabCount() == tabs + 1; }, "a new tab"));
        // Takes the count as it is now, so the rows stay independent: normally 2 and then 3 tabs
        // are expected, but if the first click opened none, the second row still expects 2.
        tabs = tabCount();
        EXPECT_TRUE(lastTabShows(TestCatalogue::url("morvane.html"), TestCatalogue::url("result.html")));
        EXPECT_EQ(viewInFront(), first) << "the new tab opens behind";
        EXPECT_EQ(testkit::frameLocation(page(), kMainFrame), TestCatalogue::url("welcome.html"))
            << "the link is not followed where it was clicked";
    }
}

TEST_F(TabsTest, ctrlClick_onALinkOfAPageWithoutFrames_opensThatPageInANewTab)
{
    // Written before the page is shown; the test needs a link on a page that is not a frameset, so
    // that the linked page itself becomes the new tab's address.
    web.catalogue.write("links.html", "<HTML><BODY><A id=\"b\" href=\"b.html\">Page B</A></BODY></HTML>\r\n");
    ASSERT_TRUE(showAt(web.catalogue.path("links.html")));
    ASSERT_TRUE(activateWithFocusInThePage());
    // The script measures the link in the page's own coordinates, which match positions in the
    // widget at a zoom of 1.0. Five pixels in from the corner lands on the link and not on its
    // edge.
    const QVariantList centre =
        testkit::runJs(page(), QStringLiteral("(function () { var box = document.getElementById('b')"
                                              ".getBoundingClientRect(); return [box.left + 5, box.top + 5]; })()"))
            .toList();
    // A script that failed gives an empty list, which must not be indexed below.
    ASSERT_EQ(centre.size(), 2);
    QTest::mouseClick(view()->focusProxy(), Qt::LeftButton, Qt::ControlModifier,
                      QPoint(centre[0].toInt(), centre[1].toInt()));
    EXPECT_TRUE(testkit::waitUntil([&] { return tabCount() == 2; }, "a new tab"));
    EXPECT_TRUE(lastTabShows(TestCatalogue::url("b.html"), QString()));
    EXPECT_EQ(location(), TestCatalogue::url("links.html"));
}

TEST_F(TabsTest, openTabs_comeBackAtTheNextStart_withTheOneInFront_andOneTabIsNotKept)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(openNewTab());
    ASSERT_TRUE(enterAddressInFront("a.html"));
    ASSERT_TRUE(openNewTab());
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    ASSERT_TRUE(testkit::waitForFrame(pageInFront(), kMainFrame, TestCatalogue::url("result.html")));
    // Puts the middle tab in front, so that the saved position differs from both the first tab and
    // the last one opened.
    press(Qt::CTRL | Qt::Key_2);
    window->close();
    // A tab on a frameset is saved as two addresses with a space between them, the page and then
    // its content frame; a plain page such as a.html is saved as one.
    EXPECT_EQ(settings.stored(QStringLiteral("Tab1")),
              TestCatalogue::url("morvane.html") + u' ' + TestCatalogue::url("welcome.html"));
    EXPECT_EQ(settings.stored(QStringLiteral("Tab2")), TestCatalogue::url("a.html"));
    EXPECT_EQ(settings.stored(QStringLiteral("Tab3")),
              TestCatalogue::url("morvane.html") + u' ' + TestCatalogue::url("result.html"));
    // Counted from 1, like the names of the Tab keys, so the tab at index 1 of the bar is stored
    // as \"2\".
    EXPECT_EQ(settings.stored(QStringLiteral("CurrentTab")), QStringLiteral("2"));
    EXPECT_EQ(settings.stored(QStringLiteral("TabsCatalogue")), realPathOf(web.catalogue.folder()));

    createWindow();
    // The window is asked for the start page, yet a.html is what comes to the front: the saved
    // tabs take precedence.
    ASSERT_TRUE(showAt(web.catalogue.path("morvane.html")));
    ASSERT_EQ(tabCount(), 3);
    EXPECT_EQ(tabBar()->currentIndex(), 1);
    EXPECT_TRUE(testkit::waitUntil([this] { return viewInFront()->url() == TestCatalogue::url("a.html"); },
                                   "the second tab's page"));
    EXPECT_TRUE(lastTabShows(TestCatalogue::url("morvane.html"), TestCatalogue::url("result.html")));

    // Down to one tab, the next start opens on the start page, as the window always has.
    press(Qt::CTRL | Qt::Key_W);
    press(Qt::CTRL | Qt::Key_W);
    ASSERT_EQ(tabCount(), 1);
    window->close();
    EXPECT_EQ(settings.stored(QStringLiteral("Tab1")), QString());
    EXPECT_EQ(settings.stored(QStringLiteral("CurrentTab")), QString());
    EXPECT_EQ(settings.stored(QStringLiteral("TabsCatalogue")), QString());
}

TEST_F(TabsTest, savedAddressesOutsideTheCatalogue_areLeftOut)
{
    // The fixture's window goes before the settings are written, so that the values below are read
    // by a window made after them.
    delete window.data();
    settings.store(QStringLiteral("Tab1"), QStringLiteral("https://example.org/"));
    settings.store(QStringLiteral("Tab2"), TestCatalogue::url("a.html"));
    // Its content frame's address is dropped, its page kept.
    settings.store(QStringLiteral("Tab3"), TestCatalogue::url("b.html") + QStringLiteral(" file:///etc/passwd"));
    settings.store(QStringLiteral("Tab4"), TestCatalogue::url("b.html"));
    settings.store(QStringLiteral("TabsCatalogue"), web.catalogue.folder());
    createWindow();
    ASSERT_TRUE(showAt(web.catalogue.path("morvane.html")));
    // Four tabs are saved and the first is dropped. No CurrentTab is stored, so the first one
    // left, a.html, is in front.
    EXPECT_EQ(tabCount(), 3);
    EXPECT_TRUE(testkit::waitUntil([this] { return viewInFront()->url() == TestCatalogue::url("a.html"); },
                                   "the first tab of the catalogue"));
    EXPECT_TRUE(lastTabShows(TestCatalogue::url("b.html"), QString()));
}

// Every catalogue is shown under the same addresses: the tabs of one would open the pages of the
// same names in another.
TEST_F(TabsTest, savedTabs_comeBackOnlyOnTheCatalogueTheyShowed_toldByItsRealPath)
{
    const OtherCatalogue other;
    const TempCatalogue links;
    const QString link = QString::fromStdString(links.path("catalogue"));
    // Gives the catalogue a second path, through a link that lies in another temporary folder.
    // Both paths lead to the same files.
    std::filesystem::create_directory_symlink(realPathOf(web.catalogue.folder()).toStdString(), link.toStdString());
    const QString catalogue = web.catalogue.folder();
    const struct {
        const char* name;
        // The saved and the started folder are compared by where they lead: the rows that expect 2
        // tabs name the same folder by equal or different paths, the others expect the start page
        // alone.
        QString savedCatalogue;
        QString startedOn;
        int tabs;
        const char* inFront;
        const char* inContentFrame;
    } cases[] = {
        {"the same catalogue", realPathOf(catalogue), catalogue, 2, "b.html", nullptr},
        {"the same catalogue, started through a link to it", realPathOf(catalogue), link, 2, "b.html", nullptr},
        {"saved through a link, started at its real path", link, catalogue, 2, "b.html", nullptr},
        {"another catalogue", realPathOf(catalogue), other.folder(), 1, "morvane.html", "other.html"},
        {"a catalogue that is not there", catalogue + QStringLiteral("-gone"), catalogue, 1, "morvane.html",
         "welcome.html"},
        {"tabs saved without their catalogue", QString(), catalogue, 1, "morvane.html", "welcome.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window.data();
        // The settings are written anew for each row, so no row depends on what an earlier window
        // left there. With CurrentTab at 2, b.html is in front when the tabs come back.
        settings.store(QStringLiteral("Tab1"), TestCatalogue::url("a.html"));
        settings.store(QStringLiteral("Tab2"), TestCatalogue::url("b.html"));
        settings.store(QStringLiteral("CurrentTab"), QStringLiteral("2"));
        settings.store(QStringLiteral("TabsCatalogue"), c.savedCatalogue);
        // Changed while there is no window, so the next one is built on this row's folder.
        web.addresses = CatalogueAddress(c.startedOn);
        createWindow();
        ASSERT_TRUE(showAt(c.startedOn + QStringLiteral("/morvane.html")));
        EXPECT_EQ(tabCount(), c.tabs);
        EXPECT_TRUE(testkit::waitUntil([&] { return viewInFront()->url() == TestCatalogue::url(c.inFront); },
                                       "the page in front"))
            << viewInFront()->url().toString().toStdString();
        if (c.inContentFrame != nullptr) {
            EXPECT_TRUE(testkit::waitForFrame(pageInFront(), kMainFrame, TestCatalogue::url(c.inContentFrame)));
        }
    }
}

TEST_F(TabsTest, tabsOpenOnACatalogueReachedThroughALink_areSavedWithItsRealPath)
{
    const TempCatalogue links;
    const QString link = QString::fromStdString(links.path("catalogue"));
    std::filesystem::create_directory_symlink(realPathOf(web.catalogue.folder()).toStdString(), link.toStdString());
    delete window.data();
    web.addresses = CatalogueAddress(link);
    createWindow();
    ASSERT_TRUE(showAt(link + QStringLiteral("/morvane.html")));
    ASSERT_TRUE(activateWithFocusInThePage());
    // A second tab is needed for anything to be saved: a single tab leaves TabsCatalogue empty.
    ASSERT_TRUE(openNewTab());
    window->close();
    EXPECT_EQ(settings.stored(QStringLiteral("TabsCatalogue")), realPathOf(web.catalogue.folder()));
}

} // namespace
} // namespace morvane
