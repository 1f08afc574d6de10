/*
 * Tests that the result page of each search is kept under a number of its own, so that history,
 * tabs, reload and bookmarks reach an older result after a later search has overwritten
 * result.html. One test checks how kept addresses are parsed; the others drive a real browser
 * window. There, search() writes the shared result page and asks the window to show it, and
 * framesText() waits until the content frame has the numbered address and the expected text.
 * Numbers count up from 1 within a test, across its tabs, so the order of the searches fixes the
 * addresses.
 */
#include "shell/web/catalogueschemehandler.h"
#include "shell/web/keptresultpages.h"

#include "tests/shell/browserwindowtest.h"
#include "tests/support/readercache.h"
#include "tests/support/scopedenvironment.h"
#include "tests/support/tempcatalogue.h"
#include "ui/enginestrings.h"

#include <QMenu>
#include <QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TestCatalogue;

TEST(KeptResultAddress, isTheResultPagesWithItsNumber_readStrictly)
{
    EXPECT_EQ(keptResultUrl(7).toString(), QStringLiteral("morvane://catalogue/result.html?search=7"));
    // `asks` says whether the address is the catalogue's result page with a search item, and
    // `number` is the value if it is well formed. Both are needed: asking with no valid number
    // leads to the page saying the results are no longer kept, not to the current result page.
    // Percent codes are decoded first, so "%37" reads as 7, but "07" is refused, which leaves a
    // number one decimal spelling. 4294967297 is 2^32 + 1 and would wrap round to 1 in 32 bits, so
    // it must be refused too.
    const struct {
        const char* url;
        bool asks;
        std::optional<unsigned> number;
    } cases[] = {
        {"morvane://catalogue/result.html?search=7", true, 7},
        {"morvane://catalogue/result.html?search=7#later", true, 7},
        {"morvane://catalogue/result.html?search=12&view=text", true, 12},
        {"morvane://catalogue/result.html", false, std::nullopt},
        {"morvane://catalogue/result.html?view=text", false, std::nullopt},
        {"morvane://catalogue/a.html?search=7", false, std::nullopt},
        {"morvane://elsewhere/result.html?search=7", false, std::nullopt},
        {"file:///tmp/result.html?search=7", false, std::nullopt},
        {"morvane://catalogue/result.html?search=07", true, std::nullopt},
        {"morvane://catalogue/result.html?search=", true, std::nullopt},
        {"morvane://catalogue/result.html?search=7&search=8", true, std::nullopt},
        {"morvane://catalogue/result.html?search=..%2F..%2Fsecret", true, std::nullopt},
        {"morvane://catalogue/result.html?search=%37", true, 7},
        {"morvane://catalogue/result.html?search=7%00", true, std::nullopt},
        {"morvane://catalogue/result.html?search=1e3", true, std::nullopt},
        {"morvane://catalogue/result.html?search=4294967297", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(asksForKeptResult(url), c.asks);
        EXPECT_EQ(keptResultNumber(url), c.number);
    }
}

// A window that keeps each search's page, as the program's does, in a cache folder of the test's
// own.
class KeptResultPagesTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        // The data folder is looked up when a page is kept, not when the function is set, so it
        // may be set before the base SetUp has run.
        keepResult = [this](const QString& resultPage) {
            return keepResultPage(web.addresses.dataFolder(), resultPage);
        };
        BrowserWindowTest::SetUp();
    }

    // A search has written `text` into the result page, and the window is asked to show it; the
    // content frame then shows the kept page of number `kept` with that text.
    ::testing::AssertionResult search(const char* text, int kept)
    {
        web.catalogue.write("result.html", "<HTML><BODY><P>" + std::string(text) + "</P></BODY></HTML>\r\n");
        window->showResult(web.catalogue.path("result.html"), QString::fromLatin1(text), QStringLiteral("all-text"));
        return framesText(TestCatalogue::keptResultUrl(kept), text);
    }

    ::testing::AssertionResult framesText(const QString& address, const char* text) const
    {
        ::testing::AssertionResult shown = testkit::waitForFrame(pageInFront(), kMainFrame, address);
        if (shown) {
            shown = testkit::waitForJs(pageInFront(), QStringLiteral("window.frames['mainFrame'].document.body"
                                                                     ".innerText.trim() === %1")
                                                          .arg(testkit::quoted(QString::fromLatin1(text))));
        }
        return shown;
    }

    // Asks the window for its view at each call, because the page in front changes when a test
    // opens or switches tabs.
    QWebEnginePage* pageInFront() const { return qobject_cast<const QWebEngineView*>(&window->webView())->page(); }

    // Checks the busy timer before the keys are pressed; waiting for the frame afterwards is left
    // to the caller's next check. A failed ASSERT leaves this helper alone, so the keys are not
    // sent but the test itself goes on.
    void pressAndWaitForTheFrame(QKeyCombination keys)
    {
        ASSERT_TRUE(busyTimerStopped());
        press(keys);
    }

    // A member, so it is constructed before SetUp runs and lives until the test body has ended.
    testkit::ReaderCache cache;
};

TEST_F(KeptResultPagesTest, backThroughTwoResults_showsTheFirst_andForwardTheSecond_whileTheResultPageStaysAsWritten)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(search("Result one", 1));
    ASSERT_TRUE(search("Result two", 2));
    ASSERT_TRUE(activateWithFocusInThePage());

    // The history is now welcome page, result 1, result 2. Going back twice and forward twice
    // passes through each step, and the two results can be told apart because their addresses
    // differ.
    pressAndWaitForTheFrame(Qt::ALT | Qt::Key_Left);
    EXPECT_TRUE(framesText(TestCatalogue::keptResultUrl(1), "Result one"));
    pressAndWaitForTheFrame(Qt::ALT | Qt::Key_Left);
    EXPECT_TRUE(testkit::waitForFrame(pageInFront(), kMainFrame, TestCatalogue::url("welcome.html")));
    pressAndWaitForTheFrame(Qt::ALT | Qt::Key_Right);
    EXPECT_TRUE(framesText(TestCatalogue::keptResultUrl(1), "Result one"));
    pressAndWaitForTheFrame(Qt::ALT | Qt::Key_Right);
    EXPECT_TRUE(framesText(TestCatalogue::keptResultUrl(2), "Result two"));
    // Going through the history must not write an older result back into the file, so it still
    // holds the second search's bytes, line end included.
    EXPECT_EQ(testkit::readBytes(systemPathOf(web.catalogue.path("result.html"))),
              "<HTML><BODY><P>Result two</P></BODY></HTML>\r\n")
        << "the result page is as the last search wrote it";
}

TEST_F(KeptResultPagesTest, aTabKeepsItsResult_whenALaterSearchWritesOverTheResultPage_andF5ShowsItAgain)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(search("Result one", 1));
    ASSERT_TRUE(activateWithFocusInThePage());
    // The new tab opens on the welcome page, and the second search lands there as number 2. The
    // first tab is left alone with result 1.
    press(Qt::CTRL | Qt::Key_T);
    ASSERT_TRUE(testkit::waitForFrame(pageInFront(), kMainFrame, TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(search("Result two", 2));

    press(Qt::CTRL | Qt::Key_1);
    EXPECT_TRUE(framesText(TestCatalogue::keptResultUrl(1), "Result one"));
    pressAndWaitForTheFrame(Qt::Key_F5);
    // The address and text are the same before and after F5, so the frame check alone could pass
    // on the old content; the end of loading is awaited first.
    EXPECT_TRUE(testkit::waitUntil([this] { return !pageInFront()->isLoading(); }, "the page loaded again"));
    EXPECT_TRUE(framesText(TestCatalogue::keptResultUrl(1), "Result one")) << "F5 shows the older result";
}

// A relative link replaces the last part of the path and drops the query, so "a.html" on
// "result.html?search=1" leads to the same place as on "result.html".
TEST_F(KeptResultPagesTest, aKeptPagesLinksStyleSheetAndPictures_resolveAsTheResultPagesDo)
{
    web.catalogue.write("standard.css", "body { color: rgb(1, 2, 3); }\r\n");
    // The length is given because the bytes include zeros; without it the string would end at the
    // first one.
    web.catalogue.write("dot.gif", std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04"
                                               "\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                                               "\x44\x01\x00;",
                                               43));
    ASSERT_TRUE(shownInTheWindow());
    web.catalogue.write("result.html", testkit::TempCatalogue::crlf({
                                           "<HTML><HEAD><LINK REL=\"stylesheet\" HREF=\"standard.css\"></HEAD>",
                                           "<BODY><IMG src=\"dot.gif\"><A id=\"a\" href=\"a.html\">Page A</A>",
                                           "</BODY></HTML>",
                                       }));
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Page"), QStringLiteral("all-text"));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::keptResultUrl(1)));
    // The colour proves that the style sheet was applied. A broken picture can also be complete,
    // but its natural width is 0, so the width of 1 shows that it was decoded.
    EXPECT_TRUE(testkit::waitForJs(page(), QStringLiteral("(function () {"
                                                          " var d = window.frames['mainFrame'].document;"
                                                          " var picture = d.images[0];"
                                                          " return getComputedStyle(d.body).color === 'rgb(1, 2, 3)'"
                                                          "  && picture.complete && picture.naturalWidth === 1;"
                                                          " })()")));
    testkit::clickInFrame(page(), view()->focusProxy(), kMainFrame, QStringLiteral("#a"));
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("a.html")));
}

TEST_F(KeptResultPagesTest, aBookmarkOfAKeptResult_opensThatResult_namedAfterItsSearch)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(search("Result one", 1));
    ASSERT_TRUE(activateWithFocusInThePage());
    // The bookmark is made while result 1 is in front; the second search then overwrites
    // result.html, so opening the bookmark must lead to the kept copy.
    press(Qt::CTRL | Qt::Key_D);
    ASSERT_TRUE(search("Result two", 2));

    auto* bookmarks = control<QMenu>("mnuBookmarks");
    // popup() emits aboutToShow, so entries that a menu fills in at that moment are there to be
    // read.
    bookmarks->popup(window->mapToGlobal(QPoint(0, 0)));
    QAction* entry = nullptr;
    for (QAction* action : bookmarks->actions()) {
        // The name is made of the two texts given to showResult, the kind of search before its
        // words. `entry` stays null when no action has that name.
        entry = action->text() == QStringLiteral("Search results - all-text - Result one") ? action : entry;
    }
    ASSERT_NE(entry, nullptr) << "the bookmark is named after its search";
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    bookmarks->hide();
    EXPECT_TRUE(framesText(TestCatalogue::keptResultUrl(1), "Result one"));
}

TEST_F(KeptResultPagesTest, aResultNoLongerKept_orANumberThatIsNone_showsAPageThatSaysSo)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(search("Result one", 1));
    // Number 2 has not been given out yet, and the other two are not valid numbers; the reader
    // gets the same page for each.
    for (const char* asked : {"result.html?search=2", "result.html?search=01", "result.html?search=..%2Fresult"}) {
        SCOPED_TRACE(asked);
        // The spy is made before the load starts, so the signal cannot be missed.
        QSignalSpy loaded(page(), &QWebEnginePage::loadFinished);
        page()->load(QUrl(TestCatalogue::url(asked)));
        ASSERT_TRUE(testkit::received(loaded));
        EXPECT_TRUE(testkit::waitForJs(
            page(), QStringLiteral(
                        "document.querySelector('h1') !== null"
                        " && document.querySelector('h1').innerText === 'These search results are no longer kept'")));
    }
}

TEST_F(KeptResultPagesTest, aPageThatCannotBeKept_showsAtTheResultPagesAddressAsBefore)
{
    // The cache is a file: no folder can be made in it.
    web.catalogue.write("not-a-folder", "x");
    const testkit::ScopedEnvironment noCache("XDG_CACHE_HOME", systemPathOf(web.catalogue.path("not-a-folder")));
    ASSERT_TRUE(shownInTheWindow());
    web.catalogue.write("result.html", "<HTML><BODY><P>Result one</P></BODY></HTML>\r\n");
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    // The address has no search item: the window falls back to the shared result page, which a
    // later search will overwrite.
    EXPECT_TRUE(framesText(TestCatalogue::url("result.html"), "Result one"));
}

// The kept pages are the reader's: the folders are for the reader alone.
TEST_F(KeptResultPagesTest, theKeptPagesFolder_isTheReadersAlone)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(search("Result one", 1));
    // The word struct is needed here, because stat is also the name of the function called below.
    struct stat info {};
    ASSERT_EQ(::stat((cache.folder() + "/morvane/kept").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the nine permission bits; 0700
    // gives them to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700U);
}

} // namespace
} // namespace morvane
