/*
 * Drives a CataloguePage in a real web view over a test catalogue and checks when it counts as
 * busy, which document it takes for the content page, and how it reads names and text in
 * Windows-1252. The tests start loads through the fixture and then wait for signals, frames or the
 * idle state, since the engine works asynchronously. To look at a load halfway, a test has the
 * reply for one page held and releases it later. Spies and holds are set up before the navigation
 * they watch.
 */
#include "shell/web/cataloguepage.h"

#include "tests/support/qtprinting.h"
#include "tests/shell/catalogueprofile.h"
#include "tests/support/webwait.h"

#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/types.h>

namespace morvane {
namespace {

using testkit::kWebWaitMs;
using testkit::TempCatalogue;
using testkit::TestCatalogue;

class CataloguePageTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.setPage(page);
        // The encoding for pages that declare none; the tests of accented text and of links
        // written in Windows-1252 bytes depend on it.
        page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    }

    testing::AssertionResult load(const char* name)
    {
        // Set up before the load starts, so that its end cannot be missed. The result tells a load
        // that never ended from one that ended in failure.
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        page->load(QUrl(TestCatalogue::url(name)));
        if (!testkit::received(finished)) {
            return testing::AssertionFailure() << name << " never finished loading";
        }
        if (!finished.first().first().toBool()) {
            return testing::AssertionFailure() << name << " failed to load";
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult loadFrameset()
    {
        testing::AssertionResult loaded = load("morvane.html");
        if (loaded) {
            // The end of the top page's load does not by itself show which document the frame
            // holds, so tests that go on to work in the frame wait for the welcome page there.
            loaded = testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html"));
        }
        return loaded;
    }

    void openInMainFrame(const char* name)
    {
        // window.open() with the name of an existing frame navigates that frame instead of opening
        // a window. The closing "true" makes the script's result a plain value and not a window
        // object. Nothing is waited for here; that is left to the caller.
        testkit::runJs(page, QStringLiteral("window.open('%1', 'mainFrame'); true").arg(TestCatalogue::url(name)));
    }

    testkit::CatalogueProfile web;
    QWebEngineView view;
    // The view is the page's parent and deletes it. Both the profile and the view must be declared
    // above, since this initialiser uses them.
    CataloguePage* page = new CataloguePage(&web.profile(), &view);
};

TEST_F(CataloguePageTest, pageLoadingAtTopLevel_isBusyUntilItHasLoaded)
{
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("a.html"));
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    page->load(QUrl(TestCatalogue::url("a.html")));
    // Once the request is held, the load has begun and cannot end before release(), so the busy
    // state is checked at a fixed point and not in a race.
    ASSERT_TRUE(testkit::received(held));
    EXPECT_TRUE(page->isBusy());

    web.replies.release();
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(page->isBusy());
}

TEST_F(CataloguePageTest, expectedLoad_isBusyAtOnce_andUntilItEnds_howeverItEnds)
{
    const struct {
        const char* name;
        QString address;
        bool loads;
    } cases[] = {
        {"a page of the catalogue", TestCatalogue::url("a.html"), true},
        {"a page that is not there, in whose place the program's own is shown", TestCatalogue::url("missing.html"),
         true},
        {"a picture that is not there", TestCatalogue::url("missing.gif"), false},
        {"an address of no known kind", QStringLiteral("nosuchscheme:page"), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new spy for each row, so that first() is this row's signal and not one left from the
        // row before.
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        // Announces the load before it is started. Without this the check right after load() could
        // still find the page idle.
        page->expectLoad();
        page->load(QUrl(row.address));
        // The engine itself tells of the load only later.
        EXPECT_TRUE(page->isBusy());
        // A failed load has to report its end too; otherwise the announced load would leave the
        // page busy for good.
        ASSERT_TRUE(testkit::received(finished));
        EXPECT_EQ(finished.first().first().toBool(), row.loads);
        EXPECT_FALSE(page->isBusy());
    }
}

TEST_F(CataloguePageTest, navigationInsideAFrame_isBusyUntilTheFrameHasLoaded)
{
    ASSERT_TRUE(loadFrameset());
    ASSERT_FALSE(page->isBusy());
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    // Set up while the page is idle, so the first change it records is the one to busy.
    QSignalSpy busy(page, &CataloguePage::busyChanged);
    web.replies.hold(QStringLiteral("result.html"));

    openInMainFrame("result.html");
    ASSERT_TRUE(testkit::received(held));
    EXPECT_TRUE(page->isBusy());
    EXPECT_FALSE(page->isLoading()) << "the engine itself reports frame loads now; the frame count is not needed";

    web.replies.release();
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("result.html")));
    // The frame can already show the new address while its load is still being finished, so the
    // idle state is waited for separately.
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));
    // At least two changes, not exactly two: the first must be to busy and the last to idle, and
    // what happens between them is left open.
    ASSERT_GE(busy.size(), 2);
    EXPECT_EQ(busy.first().first().toBool(), true);
    EXPECT_EQ(busy.last().first().toBool(), false);
}

// As the engine now and then leaves the frames of a frameset loaded again after its drawing process
// ended: no script of the program runs in them, and the frameset's document tells of their loads.
TEST_F(CataloguePageTest, frameWithoutTheProgramsScripts_hasItsLoadsToldByTheDocumentHoldingIt)
{
    QWebEngineScriptCollection& scripts = page->scripts();
    const QList<QWebEngineScript> reporters = scripts.find(QStringLiteral("frame-load-reporter"));
    ASSERT_EQ(reporters.size(), 1);
    // A copy, so changing it does not touch the script in the collection; the original is removed
    // and the copy put in its place. This has to be done before the frameset is loaded, because
    // scripts are placed into documents as they load.
    QWebEngineScript topOnly = reporters.first();
    scripts.remove(reporters.first());
    topOnly.setRunsOnSubFrames(false);
    scripts.insert(topOnly);

    ASSERT_TRUE(loadFrameset());
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));
    openInMainFrame("result.html");
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("result.html")));
    EXPECT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));
    // The idle state is not enough: the page must also have learned which document the frame shows
    // now.
    const std::optional<ShownPage> shown = page->shownContentPage();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->address, QUrl(TestCatalogue::url("result.html")));
}

TEST_F(CataloguePageTest, linkIntoAFrameAndJumpsWithinIt_endIdle)
{
    ASSERT_TRUE(loadFrameset());
    testkit::runJs(page, QStringLiteral("window.frames['navFrame'].document.getElementById('result').click(); true"));
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("result.html")));
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));

    // Back to the welcome page at one of its anchors, then to the anchor again: the second is a
    // jump within the document, with no load to report.
    testkit::runJs(page, QStringLiteral("window.frames['navFrame'].document.getElementById('section').click(); true"));
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html#later")));
    // Takes the fragment away again, so that the next click changes the address and the wait after
    // it cannot be met by the address left from the first click.
    testkit::runJs(page, QStringLiteral("window.frames['mainFrame'].location.hash = ''; true"));
    testkit::runJs(page, QStringLiteral("window.frames['navFrame'].document.getElementById('section').click(); true"));
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html#later")));
    // Were the jump counted as the start of a load, no end would follow and this wait would fail.
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));
}

TEST_F(CataloguePageTest, frameNavigationReplacedByAnother_endsIdleOnceTheOtherHasLoaded)
{
    ASSERT_TRUE(loadFrameset());
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("result.html"));
    openInMainFrame("result.html");
    // Makes sure the first navigation is really under way before the second one replaces it.
    ASSERT_TRUE(testkit::received(held));

    openInMainFrame("a.html");
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("a.html")));
    // The reply for result.html is still held here, so the page can be idle only if the abandoned
    // load no longer counts.
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));
    web.replies.release();
    // The late reply must not bring result.html into the frame that has moved on.
    EXPECT_EQ(testkit::frameLocation(page, QStringLiteral("mainFrame")), TestCatalogue::url("a.html"));
}

// Asked to show its page again, a page without frames answers that it has none and is loaded again
// whole; but that answer is the old page's once the reader has gone on meanwhile.
TEST_F(CataloguePageTest, reloadAnsweredByAPageLeftMeanwhile_leavesThePageGoneToAlone)
{
    ASSERT_TRUE(load("a.html"));
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("b.html"));
    // The question goes to a.html first, and leadTo() follows at once, before the answer can have
    // been handled. Holding b.html keeps the page between the two when the answer arrives.
    page->reloadShownPage();
    page->leadTo(QUrl(TestCatalogue::url("b.html")));
    ASSERT_TRUE(testkit::received(held));
    // Scripts answer in turn: once this one has, the old page's answer has reached the page too,
    // while b.html is still on its way.
    testkit::runJs(page, QStringLiteral("true"), QWebEngineScript::ApplicationWorld);

    // Set up after the old page's answer has come in, so what it records belongs to the load of
    // b.html.
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    web.replies.release();
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy() && !finished.isEmpty(); }, "an idle page"));
    EXPECT_EQ(page->url().toString(), TestCatalogue::url("b.html"));
    // One step for a.html and one for b.html; a reload carried out after all could show as another
    // address or another step.
    EXPECT_EQ(page->history()->count(), 2);
}

TEST_F(CataloguePageTest, renderProcessEnding_clearsTheFrameLoadItLeftUnfinished)
{
    ASSERT_TRUE(loadFrameset());
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("result.html"));
    openInMainFrame("result.html");
    ASSERT_TRUE(testkit::received(held));
    ASSERT_TRUE(page->isBusy());

    QSignalSpy terminated(page, &QWebEnginePage::renderProcessTerminated);
    // SIGKILL cannot be caught, so the frame gets no chance to report the end of its load. The
    // page has to drop the unfinished load when it learns that the process is gone.
    ASSERT_EQ(::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL), 0);
    ASSERT_TRUE(testkit::received(terminated));
    EXPECT_FALSE(page->isBusy());
}

TEST_F(CataloguePageTest, contentPageOfEachStep_isTheDocumentItsContentFrameShowed_andNothingWithoutTheFrame)
{
    // Gives this page a title, so the test can see that the title is kept along with the address;
    // the welcome page is expected with an empty one.
    web.catalogue.write("result.html", "<HTML><HEAD><TITLE>Search Results</TITLE></HEAD><BODY>R</BODY></HTML>\r\n");
    ASSERT_TRUE(load("a.html"));
    ASSERT_TRUE(loadFrameset());
    openInMainFrame("result.html");
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("result.html")));
    ASSERT_TRUE(testkit::waitUntil([&] { return !page->isBusy(); }, "an idle page"));
    const ShownPage result{QUrl(TestCatalogue::url("result.html")), QStringLiteral("Search Results")};
    const ShownPage welcome{QUrl(TestCatalogue::url("welcome.html")), QString()};
    EXPECT_EQ(CataloguePage::contentFrameName(), QStringLiteral("mainFrame"));
    // Step 0 is a.html, step 1 the frameset with the welcome page, and step 2 the same frameset
    // after its frame went to result.html. A navigation inside a frame makes a step of its own, so
    // the content page has to be kept per step.
    ASSERT_EQ(page->history()->count(), 3);
    EXPECT_EQ(page->contentPageAt(0), std::nullopt) << "a page without frames";
    EXPECT_EQ(page->contentPageAt(1), welcome);
    EXPECT_EQ(page->contentPageAt(2), result);
    EXPECT_EQ(page->shownContentPage(), result);
    EXPECT_EQ(page->contentPageAt(3), std::nullopt) << "past the last step";

    // Back a step, the frame shows the welcome page again; a page without frames loaded from there
    // takes the place of the step ahead.
    page->history()->back();
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html")));
    EXPECT_EQ(page->shownContentPage(), welcome);
    // The history is now a.html, the frameset with the welcome page, and b.html. Step 2 must
    // therefore forget result.html, while step 1 keeps what its frame showed.
    ASSERT_TRUE(load("b.html"));
    EXPECT_EQ(page->shownContentPage(), std::nullopt);
    EXPECT_EQ(page->contentPageAt(2), std::nullopt);
    EXPECT_EQ(page->contentPageAt(1), welcome);
}

TEST_F(CataloguePageTest, copyOfTheReadDocument_isTheContentFramesDocumentAsItStands_orThePageWithoutFrames)
{
    web.catalogue.write("result.html", "<!DOCTYPE html><HTML><HEAD><TITLE>Search Results</TITLE></HEAD>"
                                       "<BODY><P id=\"row\">First</P></BODY></HTML>\r\n");
    // copyReadDocument() answers through a callback, and this turns it into a plain call by
    // waiting. The separate flag is needed because an empty result would also be an answer and
    // could not be told from none yet.
    const auto copy = [this] {
        std::optional<DocumentCopy> copied;
        bool answered = false;
        page->copyReadDocument([&](const std::optional<DocumentCopy>& document) {
            copied = document;
            answered = true;
        });
        EXPECT_TRUE(testkit::waitUntil([&] { return answered; }, "the copy"));
        return copied;
    };
    ASSERT_TRUE(loadFrameset());
    openInMainFrame("result.html");
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("result.html")));
    // What a script has made of the document since it loaded is copied too.
    testkit::runJs(page, QStringLiteral("window.frames['mainFrame'].document.getElementById('row').textContent ="
                                        " 'Sorted'; true"));
    std::optional<DocumentCopy> document = copy();
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->page, (ShownPage{QUrl(TestCatalogue::url("result.html")), QStringLiteral("Search Results")}));
    // The copy is written out from the document in memory and not from the file: tags written in
    // capitals come back in small letters, and the doctype is kept in front.
    EXPECT_TRUE(document->html.startsWith(QStringLiteral("<!DOCTYPE html><html><head><title>Search Results</title>")))
        << document->html.toStdString();
    EXPECT_TRUE(document->html.contains(QStringLiteral("<p id=\"row\">Sorted</p>"))) << document->html.toStdString();

    ASSERT_TRUE(load("a.html"));
    // Without a frameset the page itself is the document being read, so its own address is
    // expected, with no title.
    document = copy();
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->page, (ShownPage{QUrl(TestCatalogue::url("a.html")), QString()}));
    EXPECT_TRUE(document->html.contains(QStringLiteral("Page A")));
}

TEST_F(CataloguePageTest, pagesWithoutADeclaredEncoding_readAsWindows1252)
{
    const QString accented = QString::fromUtf8("\xC3\xA9\xC3\xB6\xC3\xB1"); // é ö ñ
    ASSERT_TRUE(load("latin.html"));
    EXPECT_EQ(testkit::runJs(page, QStringLiteral("document.characterSet")).toString(), QStringLiteral("windows-1252"));
    EXPECT_EQ(testkit::runJs(page, QStringLiteral("document.body.innerText")).toString(), accented);

    // The same page again inside a frame, to show that the default encoding holds for frame
    // documents as well.
    ASSERT_TRUE(loadFrameset());
    openInMainFrame("latin.html");
    ASSERT_TRUE(testkit::waitForFrame(page, QStringLiteral("mainFrame"), TestCatalogue::url("latin.html")));
    EXPECT_EQ(testkit::runJs(page, QStringLiteral("window.frames['mainFrame'].document.body.innerText")).toString(),
              accented);
}

TEST_F(CataloguePageTest, pageNamedInWindows1252_opensFromItsLinks_howeverTheLinkSpellsItsName)
{
    // The name on disk holds the single byte E9, which is not valid UTF-8; a lookup by the UTF-8
    // name alone would not find it.
    web.catalogue.write("caf\xE9.html", "<HTML><BODY>Caf\xE9 page</BODY></HTML>\r\n");
    // The engine reads the raw byte as é and asks for caf%C3%A9.html, just as the second link
    // does. That URL names the UTF-8 file first, which is not there, and then caf\xE9.html, which
    // is. The third link spells the byte of the real name directly.
    web.catalogue.write("links.html", TempCatalogue::crlf({
                                          "<HTML><BODY>",
                                          "<A id=\"bytes\" href=\"caf\xE9.html\">in the page's own bytes</A>",
                                          "<A id=\"utf8\" href=\"caf%C3%A9.html\">as UTF-8 escapes</A>",
                                          "<A id=\"windows1252\" href=\"caf%E9.html\">as Windows-1252 escapes</A>",
                                          "</BODY></HTML>",
                                      }));
    for (const char* link : {"bytes", "utf8", "windows1252"}) {
        SCOPED_TRACE(link);
        // Loaded anew for each link, as the click before has left this page. The spy comes after
        // it, so that its first signal is the end of the load the click started.
        ASSERT_TRUE(load("links.html"));
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        testkit::runJs(page, QStringLiteral("document.getElementById('%1').click(); true").arg(QLatin1String(link)));
        ASSERT_TRUE(testkit::received(finished));
        EXPECT_TRUE(finished.first().first().toBool());
        EXPECT_EQ(testkit::runJs(page, QStringLiteral("document.body.innerText")).toString(),
                  QString::fromUtf8("Caf\xC3\xA9 page"));
    }
}

} // namespace
} // namespace morvane
