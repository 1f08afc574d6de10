/*
 * Tests how the browser window marks a search's text in the page it shows as a result, and how the
 * find bar counts and walks those marks. The fixture writes small pages with a known number of
 * matches and offers helpers that wait for the window, since pages load and get marked some time
 * after the call that starts it. A typical test shows a result, waits for the bar's count, acts as
 * a reader would, and then reads the marks back out of the page by script. The expected counts
 * depend on the fixture's pages, so changing their text changes many tests.
 */
#include "shell/web/searchmarks.h"
#include "shell/window/findbar.h"

#include "tests/shell/browserwindowtest.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TempCatalogue;
using testkit::TestCatalogue;

// A result page of our own, a band's section page longer than the window with the text before and
// after the section's anchor, and a plain page.
class SearchMarksTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        // The tests rely on the numbers of matches here. The body of result.html has four for
        // "apple": the paragraph, Apple Orchard, the APPLE split by the B element, and apples.
        // bands.html has six: two before the orchard anchor, three from there to the green anchor,
        // and one after it. So the orchard section begins at match 3 and the green one at match 6.
        // The tall DIVs push both sections well down the page.
        BrowserWindowTest::SetUp();
        web.catalogue.write(
            "result.html",
            TempCatalogue::crlf({
                "<HTML><HEAD><TITLE>Apple</TITLE></HEAD><BODY>",
                "<P>You searched for Apple</P>",
                "<img src=\"blob.gif\" width=\"10\" height=\"10\"> <a id=\"orchard\" href=\"bands.html#orchard\">Apple "
                "Orchard</a><BR>",
                "<img src=\"blob.gif\" width=\"10\" height=\"10\"> <a id=\"green\" href=\"bands.html#green\">Green "
                "AP<B>PLE</B>s</a><BR>",
                "<a id=\"plain\" href=\"plain.html\">A plain page about apples</a><BR>",
                "<a id=\"leave\" href=\"#\" onclick=\"location.href = 'bands.html#orchard'; return false\">Away</a>",
                "</BODY></HTML>",
            }));
        web.catalogue.write(
            "bands.html", TempCatalogue::crlf({
                              "<HTML><BODY>",
                              "<H2>Bramble</H2><P>An apple before the section, and another apple.</P>",
                              "<DIV style=\"height: 1500px\"></DIV>",
                              "<a name=\"orchard\"></a><H2>Apple Orchard</H2>",
                              "<P>Formed in an apple store.</P><DIV style=\"height: 2500px\"></DIV>",
                              "<P id=\"far\">Their last apple <a id=\"onward\" href=\"plain.html#more\">plain</a></P>",
                              "<a name=\"green\"></a><H2>Green Apples</H2>",
                              "</BODY></HTML>",
                          }));
        // The page holds the searched word twice, so finding no marks on it means that it was not
        // marked, not that there was nothing to mark.
        web.catalogue.write("plain.html", "<HTML><BODY><P>apple</P><a name=\"more\"></a>apple</BODY></HTML>\r\n");
    }

    FindBar* findBar() const { return control<FindBar>("fraFind"); }

    std::string readFile(const char* name) const { return testkit::readBytes(web.catalogue.path(name).toStdString()); }

    testing::AssertionResult findBarReads(const QString& text, const QString& count) const
    {
        // All three must hold at the same moment: the bar is open, its box holds the text, and the
        // count is the one expected. The count alone could still be that of an earlier search.
        const testing::AssertionResult read = testkit::waitUntil(
            [&] {
                return findBar()->isVisible() && control<QLineEdit>("txtFind")->text() == text
                    && findBar()->matchesText() == count;
            },
            "the find bar with the search");
        // The wait's own message tells only that time ran out, so it is replaced by what the bar
        // reads now beside what was expected.
        if (!read) {
            return testing::AssertionFailure()
                << "the find bar " << (findBar()->isVisible() ? "reads " : "is closed, reading ")
                << control<QLineEdit>("txtFind")->text().toStdString() << " / "
                << findBar()->matchesText().toStdString() << ", not " << text.toStdString() << " / "
                << count.toStdString();
        }
        return read;
    }

    // Shows the result of a search for `text` as the dialog does, on the catalogue's frameset.
    testing::AssertionResult showResultFor(const QString& text, const char* page = "result.html")
    {
        window->showResult(web.catalogue.path(page), text, QStringLiteral("band-names"));
        // `this->` is needed because the parameter `page` hides the method of that name. Only the
        // frame's page is waited for, not its marks, so callers go on to findBarReads or marksCome
        // before they look at marks.
        return testkit::waitForFrame(this->page(), kMainFrame, TestCatalogue::url(page));
    }

    // The marked text of each match on the frame's page, in order, each as the page writes it.
    std::vector<std::string> marksInFrame() const
    {
        // A match that runs across inline elements has several mark elements with the same number,
        // and their texts are joined under it. "AP<B>PLE</B>s" has the pieces AP and PLE, which
        // come back as one entry, APPLE. querySelectorAll goes in document order, so the pieces
        // join in the right order.
        const QVariantList marks =
            testkit::runJs(page(), QStringLiteral("(function () {"
                                                  "  var texts = [];"
                                                  "  var d = window.frames['mainFrame'].document;"
                                                  "  d.querySelectorAll('morvane-mark').forEach(function (m) {"
                                                  "    var i = Number(m.getAttribute('data-morvane-match'));"
                                                  "    texts[i] = (texts[i] || '') + m.textContent;"
                                                  "  });"
                                                  "  return texts;"
                                                  "})()"))
                .toList();
        std::vector<std::string> texts;
        for (const QVariant& mark : marks) {
            texts.push_back(mark.toString().toStdString());
        }
        return texts;
    }

    testing::AssertionResult marksCome(std::size_t count) const
    {
        // Counts whole matches, not mark elements: a match in two pieces adds one.
        return testkit::waitUntil([&] { return marksInFrame().size() == count; }, "the marks");
    }

    // The current match's first mark, as the page shows it: whether it is the only current one,
    // and where it is in the frame's view.
    QVariantMap currentMark() const
    {
        // The current match is recognised by its background colour alone, in the form in which the
        // browser writes it back, so a change of that colour must be made here too. The index
        // counts from 0. `inView` asks for the whole height of the mark to be inside the frame,
        // and without a current match the map is empty.
        return testkit::runJs(page(), QStringLiteral("(function () {"
                                                     "  var w = window.frames['mainFrame'];"
                                                     "  var current = Array.prototype.filter.call("
                                                     "      w.document.querySelectorAll('morvane-mark'),"
                                                     "      function (m) { return m.style.backgroundColor"
                                                     "          === 'rgb(255, 150, 50)'; });"
                                                     "  if (current.length === 0) { return {}; }"
                                                     "  var box = current[0].getBoundingClientRect();"
                                                     "  return {index: Number(current[0].getAttribute("
                                                     "              'data-morvane-match')),"
                                                     "          text: current[0].textContent,"
                                                     "          inView: box.top >= 0 && box.bottom <= w.innerHeight,"
                                                     "          scrolled: w.scrollY};"
                                                     "})()"))
            .toMap();
    }

    // Clicks the element with `id` in the frame named `frame` with the mouse, as the reader does.
    void clickIn(const char* frame, const char* id) const
    {
        // The web view takes its mouse input through its focus proxy, a child widget, so the click
        // is aimed there and not at the view itself.
        testkit::clickInFrame(page(), view()->focusProxy(), QLatin1String(frame), QLatin1Char('#') + QLatin1String(id));
    }

    // Waits until the frame shows `name` and the page is idle, when any marking would have been done.
    testing::AssertionResult settledOn(const char* name) const
    {
        testing::AssertionResult settled = testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url(name));
        // The second wait runs only if the first succeeded, so a page that never came is reported
        // as such. Tests that expect no marks need this rest: an earlier look would find none
        // merely because marking had not begun.
        if (settled) {
            settled = testkit::waitUntil([this] { return !page()->isBusy(); }, "the page at rest");
        }
        return settled;
    }
};

TEST_F(SearchMarksTest, resultPage_marksEveryOccurrence_andTheFindBarOpensOnTheFirst)
{
    ASSERT_TRUE(shownInTheWindow());
    // Read before the search, to be compared with the file once the marks are up.
    const std::string onDisk = readFile("result.html");

    ASSERT_TRUE(showResultFor(QStringLiteral("apple")));
    EXPECT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    ASSERT_TRUE(marksCome(4));
    // Not in the title, not in the link addresses; across inline markup but within the line.
    EXPECT_EQ(marksInFrame(), (std::vector<std::string>{"Apple", "Apple", "APPLE", "apple"}));
    const QVariantMap current = currentMark();
    EXPECT_EQ(current.value(QStringLiteral("index")).toInt(), 0);
    EXPECT_TRUE(current.value(QStringLiteral("inView")).toBool());
    EXPECT_EQ(readFile("result.html"), onDisk) << "the page on disk is not marked";
}

TEST_F(SearchMarksTest, theResultsMarks_takeTheKeyboardFromTheAddressBox_soThatEnterGoesToTheNextMatch)
{
    // As on a fresh start, where the keyboard is in the address box.
    ASSERT_TRUE(shownInTheWindow());
    // The focus is put there by hand so that the check below shows the result moving it, whatever
    // had the keyboard before.
    addressBox()->setFocus();
    ASSERT_TRUE(showResultFor(QStringLiteral("apple")));
    ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("txtFind"));

    // Had the keyboard stayed in the address box, Return would not move the count. Going to 2 of 4
    // and back, with the result page still shown, proves that the find bar got both keys.
    press(Qt::Key_Return);
    EXPECT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("2 of 4")));
    press(Qt::SHIFT | Qt::Key_Return);
    EXPECT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    EXPECT_TRUE(settledOn("result.html")) << "the result page is still shown";
    EXPECT_EQ(marksInFrame().size(), 4U);
}

TEST_F(SearchMarksTest, aSectionReachedFromTheResult_isMarked_leavingTheKeyboardInThePage)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(showResultFor(QStringLiteral("apple")));
    ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    clickIn("mainFrame", "orchard");
    ASSERT_TRUE(settledOn("bands.html#orchard"));
    // The count starts at the section, not at the top of the page: two matches lie before the
    // orchard anchor, so its heading is the third.
    ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("3 of 6")));
    // The keyboard focus in a web page belongs to a child widget of the view, so it is the parent
    // that is compared.
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), view());
}

TEST_F(SearchMarksTest, foldsLetterCaseAsTheSearchFolds_noMoreAndNoLess)
{
    // The page is written in single bytes above 0x7F, while the cases below name the same letters
    // in Unicode. Some literals are broken off after a byte because a hex escape takes in every
    // hex digit that follows: "\x8A" and "AR" in one piece would be read as a longer number.
    web.catalogue.write("fold.html", TempCatalogue::crlf({
                                         "<HTML><BODY>",
                                         "<P>apple APPLE Apple</P>",
                                         "<P>\xC4PFEL \xE4pfel</P><P>\x8CUVRE \x9Cuvre</P><P>\x8A"
                                         "AR \x9A"
                                         "ar</P><P>\x9F"
                                         "ES \xFF"
                                         "es</P>",
                                         "<P>caf\xE9 CAF\xC9 cafe</P><P>stra\xDF"
                                         "e STRASSE</P>",
                                         "<P>Brisk &amp; Bright <img src=\"blob.gif\" alt=\"\"></P>",
                                         "<P>ap</P><P>ple</P>",
                                         "<P>(Lead) axb a.b [x] k\\s</P>",
                                         "<SCRIPT>var apple = 'APPLE';</SCRIPT>",
                                         "</BODY></HTML>",
                                     }));
    ASSERT_TRUE(shownInTheWindow());
    // Case is folded, but accents are not dropped and letters are not expanded: "cafe" finds only
    // cafe, and "strasse" finds STRASSE but not the word with the sharp s. Text in attributes,
    // scripts and entity source is not matched, nor is a word split between two paragraphs, so
    // "apple" has three matches. The last rows show that pattern characters are taken literally:
    // "a.b" does not find axb.
    const struct {
        const char* typed;
        // The matches in page order and in the page's own letter case, not as typed.
        std::vector<std::string> marked;
    } cases[] = {
        {"apple", {"apple", "APPLE", "Apple"}},
        {"APPLE", {"apple", "APPLE", "Apple"}},
        {"\u00E4pfel", {"\u00C4PFEL", "\u00E4pfel"}},
        {"\u00C4PFEL", {"\u00C4PFEL", "\u00E4pfel"}},
        {"\u0153uvre", {"\u0152UVRE", "\u0153uvre"}},
        {"\u0160AR", {"\u0160AR", "\u0161ar"}},
        {"\u00FFes", {"\u0178ES", "\u00FFes"}},
        {"caf\u00E9", {"caf\u00E9", "CAF\u00C9"}},
        {"cafe", {"cafe"}},
        {"strasse", {"STRASSE"}},
        {"& b", {"& B"}},
        {"&amp;", {}},
        {"blob", {}},
        {"apple pear", {}},
        {"(lead)", {"(Lead)"}},
        {"a.b", {"a.b"}},
        {"[x]", {"[x]"}},
        {"k\\s", {"k\\s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        ASSERT_TRUE(showResultFor(typed, "fold.html"));
        // Even a search that finds nothing must open the bar, since findBarReads asks for it to be
        // visible.
        const QString count =
            c.marked.empty() ? QStringLiteral("No matches") : QStringLiteral("1 of %1").arg(c.marked.size());
        EXPECT_TRUE(findBarReads(typed, count));
        EXPECT_EQ(marksInFrame(), c.marked);
    }
}

TEST_F(SearchMarksTest, followingAResultLinkToASection_marksThatPage_fromTheAnchorOn)
{
    ASSERT_TRUE(shownInTheWindow());
    // `current` counts from 1 as the bar does: 3 and 6 are the first matches at or after the two
    // anchors.
    const struct {
        const char* link;
        const char* section;
        int current;
        const char* currentText;
    } cases[] = {
        {"orchard", "bands.html#orchard", 3, "Apple"},
        {"green", "bands.html#green", 6, "Apple"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(showResultFor(QStringLiteral("APPLE")));
        ASSERT_TRUE(findBarReads(QStringLiteral("APPLE"), QStringLiteral("1 of 4")));
        clickIn("mainFrame", c.link);
        ASSERT_TRUE(settledOn(c.section));
        EXPECT_TRUE(findBarReads(QStringLiteral("APPLE"), QStringLiteral("%1 of 6").arg(c.current)));
        // The list is the same for both links: the whole page is marked, the part before the
        // anchor included, and only the current match depends on the link.
        EXPECT_EQ(marksInFrame(), (std::vector<std::string>{"apple", "apple", "Apple", "apple", "apple", "Apple"}));
        const QVariantMap current = currentMark();
        EXPECT_EQ(current.value(QStringLiteral("index")).toInt(), c.current - 1);
        EXPECT_EQ(current.value(QStringLiteral("text")).toString().toStdString(), c.currentText);
        EXPECT_TRUE(current.value(QStringLiteral("inView")).toBool());
        // A DIV of 1500 pixels stands before the orchard section and both DIVs before the green
        // one, so a view at either section is scrolled by more than 1000.
        EXPECT_GT(current.value(QStringLiteral("scrolled")).toDouble(), 1000) << "at the section, not the top";
    }
}

TEST_F(SearchMarksTest, aPageReachedAnyOtherWay_isNotMarked)
{
    // Several ways end at an address that is marked when a result link leads there, so it is the
    // way and not the address that decides. An ASSERT that fails inside one of the lambdas leaves
    // only that lambda; the loop goes on to its own checks.
    const struct {
        const char* way;
        std::function<void()> reach;
        const char* page;
    } cases[] = {
        {"a link of the result page to no section", [this] { clickIn("mainFrame", "plain"); }, "plain.html"},
        {"the result page's script, on the reader's click", [this] { clickIn("mainFrame", "leave"); },
         "bands.html#orchard"},
        {"a second link, from the marked section",
         [this] {
             clickIn("mainFrame", "orchard");
             ASSERT_TRUE(settledOn("bands.html#orchard"));
             ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("3 of 6")));
             // Marks follow one link from the result and no further: this link has a section too,
             // and its page contains the word, yet it stays unmarked.
             clickIn("mainFrame", "onward");
         },
         "plain.html#more"},
        {"back to the result page from the marked section",
         [this] {
             clickIn("mainFrame", "orchard");
             ASSERT_TRUE(settledOn("bands.html#orchard"));
             ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("3 of 6")));
             // The result page was marked when it was first shown, but coming back to it through
             // the history does not mark it again.
             press(Qt::ALT | Qt::Key_Left);
         },
         "result.html"},
        {"the navigation frame, once the marks were taken off",
         [this] {
             // Esc first takes the marks off and ends the search; the result page opened from the
             // navigation frame is then a page like others.
             press(Qt::Key_Escape);
             clickIn("navFrame", "result");
         },
         "result.html"},
        {"the frame sent there by a script",
         [this] {
             testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].location.href = "
                                                   "'bands.html#orchard'; true"));
         },
         "bands.html#orchard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_TRUE(shownInTheWindow());
        ASSERT_TRUE(showResultFor(QStringLiteral("apple")));
        ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
        c.reach();
        // The page must be at rest before the checks that follow, all of which expect something to
        // be absent.
        ASSERT_TRUE(settledOn(c.page));
        EXPECT_EQ(marksInFrame(), std::vector<std::string>());
        EXPECT_FALSE(findBar()->isVisible()) << "the bar went with the marked page";
        EXPECT_EQ(findBar()->matchesText(), QString()) << "the count went with the marked page";
        // Each way starts with a fixture set up anew, so no history or search is left over from
        // the one before. The last SetUp is matched by the TearDown that the test framework runs
        // itself.
        TearDown();
        SetUp();
    }
}

TEST_F(SearchMarksTest, escOrTheCloseButton_takeTheMarksOff_andGiveThePageBackAsItWas)
{
    const struct {
        const char* way;
        std::function<void()> close;
    } cases[] = {
        {"Esc", [this] { press(Qt::Key_Escape); }},
        {"the close button", [this] { QTest::mouseClick(control<QToolButton>("cmdFindClose"), Qt::LeftButton); }},
    };
    // The serialised body shows any mark element left behind, so equal strings mean that the
    // page's markup is back as it was.
    const QString bodyScript = QStringLiteral("window.frames['mainFrame'].document.body.innerHTML");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        ASSERT_TRUE(shownInTheWindow());
        // The page is first opened by a script, a way that does not mark it, to get the body to
        // compare with.
        testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].location.href = 'bands.html'; true"));
        ASSERT_TRUE(settledOn("bands.html"));
        const QString unmarked = testkit::runJs(page(), bodyScript).toString();

        ASSERT_TRUE(showResultFor(QStringLiteral("apple"), "bands.html"));
        ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 6")));
        // Makes sure that marking changes the body at all; otherwise the comparison after closing
        // would prove nothing.
        ASSERT_NE(testkit::runJs(page(), bodyScript).toString(), unmarked);
        c.close();
        EXPECT_FALSE(findBar()->isVisible());
        // The bar must be gone at once, but the page is given time, as the marks are taken off in
        // the page itself.
        EXPECT_TRUE(testkit::waitUntil([&] { return testkit::runJs(page(), bodyScript).toString() == unmarked; },
                                       "the page as it was"));
        EXPECT_EQ(marksInFrame(), std::vector<std::string>());
        TearDown();
        SetUp();
    }
}

TEST_F(SearchMarksTest, enterNextAndPrevious_walkTheMarks_andAnotherTextIsTheBrowsersOwnFind)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(showResultFor(QStringLiteral("apple")));
    ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    press(Qt::CTRL | Qt::Key_F);
    ASSERT_EQ(QApplication::focusWidget(), control<QLineEdit>("txtFind"));
    // The steps build on each other, so their order matters: from match 1 the count goes 2, 3, 2,
    // 1, then back past the first to 4, and on past the last to 1.
    const struct {
        const char* name;
        std::function<void()> act;
        int current;
    } walk[] = {
        {"Enter", [this] { press(Qt::Key_Return); }, 2},
        {"Next", [this] { QTest::mouseClick(control<QPushButton>("cmdFindNext"), Qt::LeftButton); }, 3},
        {"Shift+Enter", [this] { press(Qt::SHIFT | Qt::Key_Return); }, 2},
        {"Previous", [this] { QTest::mouseClick(control<QPushButton>("cmdFindPrevious"), Qt::LeftButton); }, 1},
        {"Previous from the first", [this] { press(Qt::SHIFT | Qt::Key_Return); }, 4},
        {"Next from the last", [this] { press(Qt::Key_Return); }, 1},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("%1 of 4").arg(step.current)));
        // The bar counts from 1 and the marks from 0, so "3 of 4" belongs to index 2.
        EXPECT_EQ(currentMark().value(QStringLiteral("index")).toInt(), step.current - 1);
    }

    // End puts the cursor behind the text and drops a selection, so the typed letter makes
    // "apples" instead of replacing "apple". Two of the four matches are followed by an s, the
    // split APPLE and the last one, hence 1 of 2. The browser's own find adds no mark elements, so
    // the list is empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), 's');
    EXPECT_TRUE(findBarReads(QStringLiteral("apples"), QStringLiteral("1 of 2")));
    EXPECT_EQ(marksInFrame(), std::vector<std::string>());
}

TEST_F(SearchMarksTest, aPageShownForNoText_isNotMarked_andTheFindBarStaysAsItWas)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(showResultFor(QString()));
    ASSERT_TRUE(settledOn("result.html"));
    EXPECT_FALSE(findBar()->isVisible());
    EXPECT_EQ(marksInFrame(), std::vector<std::string>());

    // The first half had no search before it. Here a marked result is up when a page is shown for
    // no text, and neither its marks nor its count may outlast it.
    ASSERT_TRUE(showResultFor(QStringLiteral("apple")));
    ASSERT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    ASSERT_TRUE(showResultFor(QString(), "bands.html"));
    ASSERT_TRUE(settledOn("bands.html"));
    EXPECT_EQ(marksInFrame(), std::vector<std::string>());
    EXPECT_EQ(findBar()->matchesText(), QString()) << "the count went with the marked page";
}

TEST_F(SearchMarksTest, aResultShownWithoutTheFrame_isMarkedInTheWholePage)
{
    // Shows a page directly in the window, without the frameset, so the helpers that look into
    // mainFrame cannot be used in this test.
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    // The spy is set up before the page is asked for, so the end of loading cannot be missed.
    // showResultFor would wait for a frame that is not there.
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("apple"), QStringLiteral("band-names"));
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_TRUE(findBarReads(QStringLiteral("apple"), QStringLiteral("1 of 4")));
    // This counts elements, unlike marksInFrame: 1 + 1 + 2 + 1 = 5, the third match being split by
    // the B element.
    EXPECT_EQ(testkit::runJs(page(), QStringLiteral("document.querySelectorAll('morvane-mark').length")).toInt(), 5)
        << "four matches, one of them in two pieces";
}

} // namespace
} // namespace morvane
