/*
 * Works a real browser window with key presses, wheel turns and menu choices, and checks where the
 * page, its content frame, the keyboard focus, the history and the busy timer end up. Loading runs
 * asynchronously, so a test sets up its signal spy before it acts and then waits for the signal or
 * for a state of the page. The start page is a frameset: its content frame can go from page to
 * page while the window's address stays that of morvane.html. Several tests rewrite a page of the
 * catalogue so that its new content proves a load took place.
 */
#include "tests/shell/browserwindowtest.h"
#include "tests/support/qtprinting.h"
#include "tests/support/tempcatalogue.h"

#include <QMenu>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TempCatalogue;
using testkit::TestCatalogue;

TEST_F(BrowserWindowTest, toolBarKeys_doWhatTheirButtonsDo_busyTimerIncluded)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    // The keys must work while the web page has the keyboard, not just when the window's own
    // controls do.
    ASSERT_TRUE(activateWithFocusInThePage());
    // Answers a function that waits for the frame when it is called, so the table can hold the
    // check and run it after the key press. `name` is copied into it, as the outer call is over by
    // then.
    const auto frameShows = [this](const char* name) {
        return [this, name] { return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url(name)); };
    };
    // A walk through the pages as a reader takes it; each row starts where the one before ended.
    const struct {
        const char* name;
        QKeyCombination keys;
        bool loadsThePage; // a new top-level page, not only a frame
        std::function<testing::AssertionResult()> arrived;
    } walk[] = {
        {"Alt+Left goes back", Qt::ALT | Qt::Key_Left, false, frameShows("welcome.html")},
        {"Alt+Right goes forward", Qt::ALT | Qt::Key_Right, false, frameShows("result.html")},
        {"Alt+Home opens the start page afresh", Qt::ALT | Qt::Key_Home, true, frameShows("welcome.html")},
        {"F5 loads the content frame's page again", Qt::Key_F5, false, frameShows("welcome.html")},
        {"Ctrl+K opens the Search dialog", Qt::CTRL | Qt::Key_K, false,
         [this] { return testkit::waitUntil([this] { return searchesOpened == 1; }, "the Search dialog"); }},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.name);
        // The timer has to be at rest before each key. If it still ran from the step before, the
        // check after the press would pass without the key having done anything.
        ASSERT_TRUE(busyTimerStopped());
        // Made before the press, so a load that finishes quickly is still counted.
        QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
        press(step.keys);
        EXPECT_TRUE(busyTimer()->isActive()) << "the key starts the busy timer as the button does";
        if (step.loadsThePage) {
            EXPECT_TRUE(testkit::received(loads));
        }
        EXPECT_TRUE(step.arrived());
        // The address stays that of the frameset in every step, including the ones that change the
        // page inside its content frame.
        EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    }
    EXPECT_EQ(searchesOpened, 1);
}

TEST_F(BrowserWindowTest, f5_loadsTheDocumentInTheContentFrameAgain_andKeepsItThere)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    ASSERT_TRUE(activateWithFocusInThePage());
    ASSERT_TRUE(busyTimerStopped());
    // Kept for the comparison after F5: reloading a frame must not add a step that the reader
    // would have to go back through.
    const int steps = view()->history()->count();
    // The file changes while its old content is on show, so the new text can appear only if the
    // frame really is loaded again.
    web.catalogue.write("result.html", "<HTML><BODY><P>Result two</P></BODY></HTML>\r\n");
    // Watches loads of the whole page. It must stay empty, because reloading the frameset would
    // put the content frame back on its first page.
    QSignalSpy topLevelLoads(page(), &QWebEnginePage::loadStarted);
    press(Qt::Key_F5);
    EXPECT_TRUE(page()->isBusy()) << "busy from the key on";
    EXPECT_TRUE(testkit::waitForJs(
        page(), QStringLiteral("window.frames['mainFrame'].document.body.innerText === 'Result two'")));
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("result.html")));
    EXPECT_TRUE(busyTimerStopped());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvane"));
    EXPECT_TRUE(topLevelLoads.isEmpty()) << "the frameset stays";
    EXPECT_EQ(view()->history()->count(), steps) << "loading again makes no step of history";

    // A page without frames is loaded again whole.
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    // Rewritten after the page was opened, for the same proof on a page without frames, where the
    // load does show at the top level.
    web.catalogue.write("a.html", "<HTML><BODY><P>Page A again</P></BODY></HTML>\r\n");
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    press(Qt::Key_F5);
    ASSERT_TRUE(testkit::received(loads));
    EXPECT_EQ(testkit::runJs(page(), QStringLiteral("document.body.innerText")).toString(),
              QStringLiteral("Page A again"));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
}

TEST_F(BrowserWindowTest, tab_goesThroughTheToolbarsButtons_thenTheBandFieldExitAndTheAddressBox_andBackAgain)
{
    ASSERT_TRUE(shownInTheWindow());
    auto* toolBar = control<QToolBar>("tbToolBar");
    QStringList buttons;
    // These are the object names of the toolbar's actions, in the order Tab has to reach them.
    for (const char* key : {"Back", "Forward", "Search", "Home", "Bookmarks", "Menu"}) {
        buttons.append(QLatin1String(key));
    }
    const QStringList expected =
        buttons + QStringList{QStringLiteral("txtFindBand"), QStringLiteral("cmdExit"), QStringLiteral("cboAddress")};
    // Looks a toolbar widget up through its action, since the buttons a QToolBar makes for actions
    // are known by the action's name. Other widgets answer their own name, and no focus at all
    // gives an empty string.
    const auto nameOf = [toolBar](const QWidget* widget) {
        for (QAction* action : toolBar->actions()) {
            if (toolBar->widgetForAction(action) == widget) {
                return action->objectName();
            }
        }
        return widget != nullptr ? widget->objectName() : QString();
    };
    toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Back")))->setFocus(Qt::TabFocusReason);
    QStringList reached{nameOf(QApplication::focusWidget())};
    // Ends after a fixed number of names and not on reaching the last control, so a focus that
    // gets stuck gives a wrong list instead of an endless loop. Nine names are expected and the
    // first is there already, which makes eight presses.
    while (reached.size() < expected.size()) {
        press(Qt::Key_Tab);
        reached.append(nameOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(reached, expected);
    // The way back starts where the way forward ended. Each name is put in front, so a correct
    // walk gives the same list as `expected` without reversing it.
    QStringList back{reached.last()};
    while (back.size() < expected.size()) {
        // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift.
        press(Qt::SHIFT | Qt::Key_Backtab);
        back.prepend(nameOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(back, expected);
}

// The page is no trap for the keyboard: past its last stop Tab goes on to the toolbar, and before
// its first Shift+Tab goes back to the address box, from a frameset as from a page with a form.
TEST_F(BrowserWindowTest, tabAndShiftTab_leaveThePageAfterItsLastStopOrBeforeItsFirst_forTheToolbarOrTheAddressBox)
{
    // Two radio buttons with one name form a single stop, so this page has six: a link, the text
    // field, the radio group, the list, the submit button and the last link.
    web.catalogue.write("form.html", TempCatalogue::crlf({
                                         "<HTML><BODY><A href=\"a.html\">A</A>",
                                         "<FORM><INPUT type=\"text\" name=\"t\">",
                                         "<INPUT type=\"radio\" name=\"r\" value=\"1\" checked>",
                                         "<INPUT type=\"radio\" name=\"r\" value=\"2\">",
                                         "<SELECT name=\"s\"><OPTION>1</OPTION><OPTION>2</OPTION></SELECT>",
                                         "<INPUT type=\"submit\" value=\"Sort\"></FORM>",
                                         "<A href=\"b.html\">B</A></BODY></HTML>",
                                     }));
    ASSERT_TRUE(shownInTheWindow());
    auto* toolBar = control<QToolBar>("tbToolBar");
    QWidget* back = toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Back")));
    // Asks for an ancestor because the keyboard may be held by a child widget inside the view and
    // not by the view itself.
    const auto inThePage = [this] {
        return QApplication::focusWidget() != nullptr && view()->isAncestorOf(QApplication::focusWidget());
    };
    // Where the page has the keyboard: the element, by its place in its document, in the frames
    // that hold it.
    const auto pageFocus = [this] {
        return testkit::runJs(
                   page(),
                   QStringLiteral("(function where(w) {"
                                  "  var a = w.document.activeElement;"
                                  "  if (!a) { return ''; }"
                                  "  if (a.tagName === 'FRAME') { return a.name + '/' + where(a.contentWindow); }"
                                  "  return a.tagName + [].indexOf.call(w.document.querySelectorAll('*'), a);"
                                  "})(window)"))
            .toString();
    };
    // The page's stops are few: twenty presses that keep the keyboard there have found a trap.
    const auto leave = [&](QKeyCombination keys) {
        for (int step = 0; step < 20 && inThePage(); ++step) {
            // The page handles the key in its own time. Without waiting for a change, the next
            // press could come before the focus has moved, and the count of steps would mean
            // nothing.
            const QString before = pageFocus();
            press(keys);
            EXPECT_TRUE(testkit::waitUntil([&] { return !inThePage() || pageFocus() != before; },
                                           "the keyboard moved"));
        }
        return QApplication::focusWidget();
    };
    for (const char* page : {"", "form.html"}) {
        SCOPED_TRACE(page);
        // The empty name stands for the frameset the window already shows, so no address is
        // entered for it.
        if (*page != '\0') {
            ASSERT_TRUE(enterAddress(TestCatalogue::url(page)));
        }
        ASSERT_TRUE(activateWithFocusInThePage());
        EXPECT_EQ(leave(Qt::Key_Tab), back);
        press(Qt::SHIFT | Qt::Key_Backtab);
        EXPECT_TRUE(inThePage()) << "Shift+Tab from the toolbar goes back into the page";
        // Gives the page the keyboard anew, so the walk backwards does not depend on where the
        // Shift+Tab above left the focus.
        ASSERT_TRUE(activateWithFocusInThePage());
        EXPECT_EQ(leave(Qt::SHIFT | Qt::Key_Backtab), addressBox());
    }
}

TEST_F(BrowserWindowTest, addressKey_putsTheKeyboardInTheAddressBox_withItsTextSelected)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(activateWithFocusInThePage());
    // A timer still running from the start page would make the check below fail, though Ctrl+L had
    // started nothing.
    ASSERT_TRUE(busyTimerStopped());
    press(Qt::CTRL | Qt::Key_L);
    EXPECT_EQ(QApplication::focusWidget(), addressBox());
    EXPECT_EQ(addressBox()->lineEdit()->selectedText(), TestCatalogue::url("morvane.html"));
    EXPECT_FALSE(busyTimer()->isActive()) << "nothing is navigated";

    // What the reader types next replaces the whole address.
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    // Sent to whatever has the focus rather than to the box by name, so it also shows that the
    // keyboard really arrived there. A path on disk is typed, and the catalogue's address for it
    // comes out.
    QTest::keyClicks(QApplication::focusWidget(), web.catalogue.path("a.html"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(testkit::received(loads));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
}

TEST_F(BrowserWindowTest, zoomKeysAndCtrlWheel_stepThePagesSize_withinItsBounds)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(activateWithFocusInThePage());
    const auto ctrlWheel = [this](int notches) { turnWheelWithCtrl(notches); };
    const struct {
        const char* name;
        std::function<void()> act;
        // The zoom expected after the row. Rows build on each other: 1.0 goes to 1.1 and 1.25,
        // back to 1.1, and to 1.0 by Ctrl+0. The wheel then gives 1.1, and two notches the other
        // way pass 1.0 to reach 0.9.
        qreal zoom;
    } steps[] = {
        {"Ctrl+= zooms in", [this] { press(Qt::CTRL | Qt::Key_Equal); }, 1.1},
        {"Ctrl++ zooms in", [this] { press(Qt::CTRL | Qt::Key_Plus); }, 1.25},
        {"Ctrl+- zooms out", [this] { press(Qt::CTRL | Qt::Key_Minus); }, 1.1},
        {"Ctrl+0 gives the normal size", [this] { press(Qt::CTRL | Qt::Key_0); }, 1.0},
        {"Ctrl+wheel away zooms in", [&] { ctrlWheel(1); }, 1.1},
        {"Ctrl+wheel towards zooms out", [&] { ctrlWheel(-2); }, 0.9},
        {"half a notch does nothing yet", [&] { ctrlWheel(0); }, 0.9},
        {"zooming out stops at a quarter", [&] { ctrlWheel(-40); }, 0.25},
        {"zooming in stops at five times",
         [this] {
             // Forty presses are more than the steps from a quarter to five times, so the last
             // ones arrive at the bound and must change nothing.
             for (int i = 0; i < 40; ++i) {
                 press(Qt::CTRL | Qt::Key_Equal);
             }
         },
         5.0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Compared with a tolerance, as factors such as 1.1 have no exact floating-point form.
        EXPECT_NEAR(view()->zoomFactor(), step.zoom, 0.001);
    }

    // The zoom stays from page to page.
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    EXPECT_NEAR(view()->zoomFactor(), 5.0, 0.001);
}

// Finds the button by its action's name and answers its menu, or null when it has none. In
// MenuButtonPopup mode the button keeps its own click and a separate arrow opens the menu, so
// going one step and choosing from the list both stay possible.
QMenu* historyMenuOf(QToolBar* toolBar, const char* key)
{
    QAction* action = toolBar->findChild<QAction*>(QLatin1String(key));
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    EXPECT_NE(button, nullptr) << key;
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    return button->menu();
}

// Opens `menu` as the reader does with the button's arrow, and answers its entries.
QStringList openedEntries(QMenu* menu)
{
    // popup() shows the menu and returns, where exec() would wait for a choice. It emits
    // aboutToShow on the way, so entries filled in at that moment can be read straight after.
    // Hiding the menu again is left to the caller.
    menu->popup(QPoint(0, 0));
    QStringList entries;
    for (const QAction* entry : menu->actions()) {
        entries.append(entry->text());
    }
    return entries;
}

TEST_F(BrowserWindowTest, backAndForwardLists_offerThePagesEachWay_nearestFirst_andGoToTheOneChosen)
{
    window->show();
    // Gives a history of a.html at 0, b.html at 1 and welcome.html at 2, with the last one
    // current. The Back list therefore reads b.html, a.html, and the Forward list is empty.
    for (const char* name : {"a.html", "b.html", "welcome.html"}) {
        ASSERT_TRUE(enterAddress(web.catalogue.path(name)));
    }
    auto* toolBar = control<QToolBar>("tbToolBar");
    QMenu* back = historyMenuOf(toolBar, "Back");
    QMenu* forward = historyMenuOf(toolBar, "Forward");
    ASSERT_TRUE(back != nullptr && forward != nullptr);
    EXPECT_EQ(openedEntries(back), (QStringList{TestCatalogue::url("b.html"), TestCatalogue::url("a.html")}));
    EXPECT_TRUE(openedEntries(forward).isEmpty());

    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(busyTimerStopped());
    // Entry 1 lies two steps back, so this must jump from welcome.html to a.html in one go,
    // without stopping at b.html.
    back->actions().at(1)->trigger();
    back->hide();
    EXPECT_TRUE(busyTimer()->isActive()) << "choosing an entry starts the busy timer as the buttons do";
    ASSERT_TRUE(testkit::received(loads));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
    EXPECT_TRUE(openedEntries(back).isEmpty());
    back->hide();
    EXPECT_EQ(openedEntries(forward), (QStringList{TestCatalogue::url("b.html"), TestCatalogue::url("welcome.html")}));

    // Drops the signal of the jump back; otherwise the wait below would be met by it before the
    // new load had finished.
    loads.clear();
    forward->actions().at(1)->trigger();
    forward->hide();
    ASSERT_TRUE(testkit::received(loads));
    EXPECT_EQ(location(), TestCatalogue::url("welcome.html"));
    // Index 2 shows that the jump moved within the history. Opening welcome.html as a new page
    // from index 0 would have put it at 1.
    EXPECT_EQ(view()->history()->currentItemIndex(), 2);
}

TEST_F(BrowserWindowTest, historyListEntries_areTheTitles_orTheAddressesOfPagesWithout)
{
    // In the page &amp; means a single '&', so the title is "Bands & records", and the menu entry
    // has to read "Bands && records".
    web.catalogue.write("titled.html",
                        "<HTML><HEAD><TITLE>Bands &amp; records</TITLE></HEAD><BODY>T</BODY></HTML>\r\n");
    window->show();
    ASSERT_TRUE(enterAddress(web.catalogue.path("titled.html")));
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    // The '&' is doubled, so the menu shows it rather than marking a shortcut letter.
    EXPECT_EQ(openedEntries(historyMenuOf(control<QToolBar>("tbToolBar"), "Back")),
              (QStringList{TestCatalogue::url("a.html"), QStringLiteral("Bands && records")}));
}

TEST_F(BrowserWindowTest, historyListEntries_nameEachStepOfTheFramesetByThePageItsContentFrameShowed)
{
    web.catalogue.write("bands.html",
                        "<HTML><HEAD><TITLE>Bands &amp; their records</TITLE></HEAD><BODY>B</BODY></HTML>\r\n");
    web.catalogue.write("result.html", "<HTML><HEAD><TITLE>Search Results</TITLE></HEAD><BODY>R</BODY></HTML>\r\n");
    ASSERT_TRUE(showOnStartPage());
    // Opening an address under the name of an existing frame loads it into that frame and adds a
    // step to the history. The closing `true` makes the script answer a plain value instead of the
    // window object.
    testkit::runJs(page(),
                   QStringLiteral("window.open('%1', 'mainFrame'); true").arg(TestCatalogue::url("bands.html")));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("bands.html")));
    ASSERT_TRUE(showResultPage());
    auto* toolBar = control<QToolBar>("tbToolBar");
    QMenu* back = historyMenuOf(toolBar, "Back");
    QMenu* forward = historyMenuOf(toolBar, "Forward");
    ASSERT_TRUE(back != nullptr && forward != nullptr);
    // Every step's page is the frameset "Morvane"; the entries name what the reader read there, the
    // welcome page by its address, as it has no title.
    EXPECT_EQ(openedEntries(back),
              (QStringList{QStringLiteral("Bands && their records"), TestCatalogue::url("welcome.html")}));
    back->hide();

    // Goes back two steps, from the search results past the bands to the welcome page, so both
    // names must now appear in the Forward list, nearest first.
    back->actions().at(1)->trigger();
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    EXPECT_EQ(openedEntries(forward),
              (QStringList{QStringLiteral("Bands && their records"), QStringLiteral("Search Results")}));
    forward->hide();

    // A new page from there drops the steps ahead, and their names with them.
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    ASSERT_TRUE(enterAddress(web.catalogue.path("morvane.html")));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    // The history is now the frameset on its welcome page, a.html, and the frameset opened anew.
    // If names were kept by position and not dropped with their steps, the titles of the bands or
    // the search results could turn up here.
    EXPECT_EQ(openedEntries(back), (QStringList{TestCatalogue::url("a.html"), TestCatalogue::url("welcome.html")}));
    back->hide();
    EXPECT_TRUE(openedEntries(forward).isEmpty());
}

} // namespace
} // namespace morvane
