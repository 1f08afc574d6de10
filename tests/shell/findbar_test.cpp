/*
 * Drives the find bar of a browser window with simulated keys and clicks, and checks the count it
 * reads, its place in the window and where the keyboard ends up. SetUp writes a page of two
 * frames, showFindPage loads it and puts the focus in the page, findByKeys opens the bar and
 * types, and matchesRead waits for the count, which comes in after the keys. That order matters
 * because the typed characters go to whichever widget has the focus. The expected totals follow
 * from the words written in SetUp, so changing that text changes them too.
 */
#include "shell/window/findbar.h"

#include "tests/shell/browserwindowtest.h"
#include "tests/support/qtprinting.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TestCatalogue;

// A frameset whose two frames share the matches: "apple" twice in the one, three times in the other.
class FindBarTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        web.catalogue.write("find.html", testkit::TempCatalogue::crlf({
                                             "<HTML><FRAMESET COLS=\"184,*\">",
                                             "<FRAME SRC=\"findnav.html\" NAME=\"navFrame\">",
                                             "<FRAME SRC=\"findmain.html\" NAME=\"mainFrame\">",
                                             "</FRAMESET></HTML>",
                                         }));
        web.catalogue.write("findnav.html", "<HTML><BODY><P>Apple one</P><P>apple two</P></BODY></HTML>\r\n");
        // The byte E9 is the Latin-1 é that one search types as U+00E9. The 1234 letters q are the
        // only ones in either frame, so searching for "q" gives a count of four digits.
        web.catalogue.write("findmain.html", "<HTML><BODY><P>apple three, apple four and apple five</P><P>Banana</P>"
                                             "<P>Caf\xE9 Noir</P><P>"
                                                 + std::string(1234, 'q')
                                                 + "</P><A id=\"away\" href=\"a.html\">Away</A></BODY></HTML>\r\n");
    }

    // Waits for both frames, since matches in a frame still loading would be missing from the
    // count. Each step runs only if the one before succeeded, so the result returned carries the
    // first failure.
    testing::AssertionResult showFindPage()
    {
        testing::AssertionResult shown = showAt(web.catalogue.path("find.html"));
        if (shown) {
            shown = testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("findmain.html"));
        }
        if (shown) {
            shown = testkit::waitForFrame(page(), QStringLiteral("navFrame"), TestCatalogue::url("findnav.html"));
        }
        if (shown) {
            shown = activateWithFocusInThePage();
        }
        return shown;
    }

    FindBar* findBar() const { return control<FindBar>("fraFind"); }

    // Polls until the bar's whole text equals `expected`; on a timeout the message is replaced by
    // one that quotes what the bar reads instead.
    testing::AssertionResult matchesRead(const QString& expected) const
    {
        const testing::AssertionResult read =
            testkit::waitUntil([&] { return findBar()->matchesText() == expected; }, "the count of matches");
        if (!read) {
            return testing::AssertionFailure() << "the bar reads \"" << findBar()->matchesText().toStdString()
                                               << "\", not \"" << expected.toStdString() << "\"";
        }
        return read;
    }

    // Ctrl+F, then the text typed where the keyboard is.
    void findByKeys(const QString& text) const
    {
        press(Qt::CTRL | Qt::Key_F);
        // The focused widget is looked up anew for each character, so Ctrl+F must already have
        // moved the focus into the bar, or the text would go to the page.
        for (const QChar character : text) {
            // The test library types letters of ASCII only; others come as the keyboard sends them.
            if (character.unicode() < 0x80) {
                QTest::keyClick(QApplication::focusWidget(), static_cast<char>(character.unicode()));
            } else {
                // sendEvent delivers the event before it returns and takes no ownership, so the
                // event can live on the stack.
                QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
                QApplication::sendEvent(QApplication::focusWidget(), &typed);
            }
        }
    }
};

TEST_F(FindBarTest, countsTheMatchesInEveryFrameOfThePage)
{
    ASSERT_TRUE(showFindPage());
    // Which match comes first depends on where the last search stood, as in any browser; the
    // count does not.
    const struct {
        QString text;
        // Only the end of the bar's text: " of 5" accepts "1 of 5" as well as "4 of 5". Case is
        // ignored, so "Apple one" counts among the five; "apple t" finds "apple two" and "apple
        // three", one in each frame.
        QString count;
    } cases[] = {
        {QStringLiteral("apple"), QStringLiteral(" of 5")},
        {QStringLiteral("kiwi"), QStringLiteral("No matches")},
        {QStringLiteral("banana"), QStringLiteral("1 of 1")},
        {QStringLiteral("caf\u00e9 noir"), QStringLiteral("1 of 1")},
        {QStringLiteral("APPLE"), QStringLiteral(" of 5")},
        {QStringLiteral("apple t"), QStringLiteral(" of 2")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        // Ctrl+F selects the text of the last search, so typing replaces it.
        findByKeys(row.text);
        EXPECT_TRUE(testkit::waitUntil([&] { return findBar()->matchesText().endsWith(row.count); }, "the count"))
            << findBar()->matchesText().toStdString();
    }
}

TEST_F(FindBarTest, enterNextAndPrevious_walkThroughTheMatches_roundTheEnds)
{
    ASSERT_TRUE(showFindPage());
    findByKeys(QStringLiteral("apple"));
    ASSERT_TRUE(matchesRead(QStringLiteral("1 of 5")));
    const auto* next = control<QPushButton>("cmdFindNext");
    const auto* previous = control<QPushButton>("cmdFindPrevious");
    // The steps form one walk and can't be reordered: each starts at the match the last one left,
    // 1 to 2, 3, 2, 1, then back round to 5 and forward round to 1. Shift+Enter follows a click on
    // Next to show that the click leaves the focus in the text.
    const struct {
        const char* name;
        std::function<void()> act;
        QString matches;
    } walk[] = {
        {"Enter", [this] { press(Qt::Key_Return); }, QStringLiteral("2 of 5")},
        {"Next", [&] { QTest::mouseClick(const_cast<QPushButton*>(next), Qt::LeftButton); }, QStringLiteral("3 of 5")},
        {"Shift+Enter, the keyboard still in the text", [this] { press(Qt::SHIFT | Qt::Key_Return); },
         QStringLiteral("2 of 5")},
        {"Previous", [&] { QTest::mouseClick(const_cast<QPushButton*>(previous), Qt::LeftButton); },
         QStringLiteral("1 of 5")},
        {"Previous from the first", [&] { QTest::mouseClick(const_cast<QPushButton*>(previous), Qt::LeftButton); },
         QStringLiteral("5 of 5")},
        {"Next from the last", [&] { QTest::mouseClick(const_cast<QPushButton*>(next), Qt::LeftButton); },
         QStringLiteral("1 of 5")},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE(matchesRead(step.matches));
    }
}

TEST_F(FindBarTest, opensUnderTheToolbar_andEscClosesIt_givingThePageItsPlaceAndTheKeyboardBack)
{
    ASSERT_TRUE(showFindPage());
    // A fixed size, since the rectangles expected below are worked out from 800 by 600.
    window->resize(800, 600);
    auto* strip = control<QWidget>("picAddress");
    const QRect closedView = view()->geometry();
    ASSERT_EQ(strip->y(), 40);

    findByKeys(QStringLiteral("apple"));
    ASSERT_TRUE(matchesRead(QStringLiteral("1 of 5")));
    EXPECT_TRUE(findBar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("txtFind"));
    // The bar takes the full width at the strip's former top. QRect::bottom() is the last row
    // inside the rectangle, hence the + 1 below: a bar 30 high would end at row 69 and put the
    // strip at 70.
    EXPECT_EQ(findBar()->geometry(), QRect(0, 40, 800, findBar()->sizeHint().height()));
    // The address strip moves down under the bar; the window's own layout rules hold as before.
    EXPECT_EQ(strip->y(), findBar()->geometry().bottom() + 1);
    EXPECT_EQ(view()->y(), strip->y() + strip->height());
    // The view gives up the height the bar takes and still ends 7 pixels above the window's bottom
    // edge: with its top at 100 it would be 493 high.
    EXPECT_EQ(view()->height(), 600 - view()->y() - 7);

    press(Qt::Key_Escape);
    EXPECT_FALSE(findBar()->isVisible());
    EXPECT_EQ(strip->y(), 40);
    EXPECT_EQ(view()->geometry(), closedView);
    // The keyboard focus sits on a child widget inside the web view, so it is the parent that is
    // compared with the view.
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), view());

    // Esc with the bar closed is the page's again.
    press(Qt::Key_Escape);
    EXPECT_FALSE(findBar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), view());
}

TEST_F(FindBarTest, itsButtonsStayWhereTheyAre_whateverTheCountReads)
{
    ASSERT_TRUE(showFindPage());
    findByKeys(QStringLiteral("banana"));
    ASSERT_TRUE(matchesRead(QStringLiteral("1 of 1")));
    const auto places = [this] {
        return std::vector<QRect>{control<QLineEdit>("txtFind")->geometry(),
                                  control<QPushButton>("cmdFindPrevious")->geometry(),
                                  control<QPushButton>("cmdFindNext")->geometry(),
                                  control<QToolButton>("cmdFindClose")->geometry()};
    };
    const std::vector<QRect> first = places();
    // The texts run from a long count through a message to nothing at all, so a layout that
    // followed the width of the count would shift the buttons in at least one row.
    const struct {
        QString text;
        QString count;
    } cases[] = {
        {QStringLiteral("q"), QStringLiteral("1 of 1234")},
        {QStringLiteral("kiwi"), QStringLiteral("No matches")},
        {QString(), QString()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count.toStdString());
        // An empty text can't be typed, so a backspace stands in for it: Ctrl+F has selected the
        // last text, and one backspace deletes it all.
        findByKeys(row.text.isEmpty() ? QStringLiteral("\b") : row.text);
        ASSERT_TRUE(matchesRead(row.count));
        // Qt puts off a new layout to a posted event. Delivering it here makes the comparison see
        // the places after the count has changed, not the old ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(places(), first);
    }
}

TEST_F(FindBarTest, closes_whenAnotherPageComesIn_andGivesTheKeyboardToThePage)
{
    const struct {
        const char* name;
        std::function<testing::AssertionResult()> leave;
    } cases[] = {
        {"a link of the page",
         [this] {
             testkit::clickInFrame(page(), view()->focusProxy(), kMainFrame, QStringLiteral("#away"));
             return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("a.html"));
         }},
        {"Home, the page loaded again",
         [this] {
             // The spy must exist before the key is pressed, or the end of the load could go by
             // unseen.
             QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
             press(Qt::ALT | Qt::Key_Home);
             return testkit::received(finished);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(showFindPage());
        findByKeys(QStringLiteral("apple"));
        ASSERT_TRUE(matchesRead(QStringLiteral("1 of 5")));
        ASSERT_TRUE(row.leave());
        EXPECT_FALSE(findBar()->isVisible());
        EXPECT_EQ(findBar()->matchesText(), QString());
        EXPECT_EQ(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->parentWidget() : nullptr,
                  view());
        // Each row starts with a fresh fixture, as "1 of 5" depends on where an earlier search
        // stood. The SetUp after the last row leaves gtest's own TearDown something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(FindBarTest, openedWhileThePageLoads_staysOpenOnceItHasLoaded)
{
    ASSERT_TRUE(showFindPage());
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    // Nothing waits between the two keys, so the bar opens after the load is asked for and before
    // its end is handled. The other way round, the new page would close the bar, as the test above
    // expects.
    press(Qt::ALT | Qt::Key_Home);
    press(Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(testkit::received(finished));
    // loadFinished may come before the page is idle; waiting for both gives a late closing of the
    // bar time to show.
    ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the page at rest"));
    EXPECT_TRUE(findBar()->isVisible());
}

TEST_F(FindBarTest, reopening_searchesTheLastTextAgain_andAnEmptyTextCountsNothing)
{
    ASSERT_TRUE(showFindPage());
    findByKeys(QStringLiteral("banana"));
    ASSERT_TRUE(matchesRead(QStringLiteral("1 of 1")));
    press(Qt::Key_Escape);

    // Another page, the same text.
    ASSERT_TRUE(enterAddress(web.catalogue.path("findnav.html")));
    ASSERT_TRUE(activateWithFocusInThePage());
    // Waiting for the signal, not for a text, ties the count to the search that reopening starts.
    // "banana" stands only in findmain.html, so findnav.html alone has no match.
    QSignalSpy counted(findBar(), &FindBar::matchesCounted);
    press(Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(testkit::received(counted));
    EXPECT_EQ(findBar()->matchesText(), QStringLiteral("No matches"));
    EXPECT_EQ(control<QLineEdit>("txtFind")->selectedText(), QStringLiteral("banana"));

    // The reopened bar has its whole text selected, so one backspace empties it. The count is read
    // without waiting: it must be cleared by the time the key has been handled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(findBar()->matchesText(), QString());
}

} // namespace
} // namespace morvane
