/*
 * Ends the web page's drawing process on purpose and checks what the window shows afterwards: the
 * page again the first time, a message in its place when the same page loses its process twice.
 * The window tests share one pattern: show a page, set a spy on loadFinished, kill the process,
 * then wait on the spy before looking at the page. A test that kills twice clears the spy in
 * between, so that the next load it sees belongs to the second end. The last tests need no window
 * and read the HTML that RenderRecovery builds for its messages.
 */
#include "shell/web/renderrecovery.h"

#include "tests/shell/browserwindowtest.h"
#include "tests/support/qtprinting.h"

#include <QWebEngineHistory>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::TestCatalogue;

// Compared bare with the start of the page's visible text in the window tests, and inside its h1
// tags in the tests of the built HTML.
const QString kMessageHeading = QStringLiteral("The page could not be shown");

class RenderRecoveryTest : public BrowserWindowTest {
protected:
    // Ends the page's drawing process as the system would, and waits until the engine has noticed.
    testing::AssertionResult killDrawingProcess() const
    {
        // Read afresh on each call, since a recovered page has another process than the one killed
        // before.
        const qint64 pid = page()->renderProcessPid();
        // A pid of 0 would signal this whole process group.
        if (pid <= 0) {
            return testing::AssertionFailure() << "the page has no drawing process";
        }
        // The spy has to be connected before the kill, or the signal it waits for could pass
        // unrecorded.
        QSignalSpy terminated(page(), &QWebEnginePage::renderProcessTerminated);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        if (!testkit::received(terminated)) {
            return testing::AssertionFailure() << "the engine never noticed the end of process " << pid;
        }
        // Success means that the end was reported, not that anything has been loaded again;
        // callers wait for that themselves.
        return testing::AssertionSuccess();
    }

    // Runs a script in the page, so it needs a living process: after a kill, wait for the load
    // first. innerText leaves out the tags, which is why a message page's text can start with its
    // heading.
    QString bodyText() const { return testkit::runJs(page(), QStringLiteral("document.body.innerText")).toString(); }

    // Both conditions must hold at the same moment; the idle caption does not count while the busy
    // timer still runs.
    testing::AssertionResult restedAtMorvane() const
    {
        return testkit::waitUntil(
            [this] { return !busyTimer()->isActive() && window->windowTitle() == QStringLiteral("Morvane"); },
            "the idle caption");
    }
};

TEST_F(RenderRecoveryTest, drawingProcessEnded_loadsThePageAgainOnce)
{
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    const qint64 first = page()->renderProcessPid();
    // Set only after the first showing, so entry 0 is the load that follows the kill, and its
    // first argument tells whether that load succeeded.
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    EXPECT_TRUE(loads.at(0).at(0).toBool());
    EXPECT_GT(page()->renderProcessPid(), 0);
    // A different pid proves that a new process draws the page, not that the old one lived on.
    EXPECT_NE(page()->renderProcessPid(), first);
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
    EXPECT_EQ(bodyText(), QStringLiteral("Page A"));
    EXPECT_TRUE(restedAtMorvane());
    // The new process draws into a new surface, which zooms with Ctrl+wheel as the first did.
    turnWheelWithCtrl(1);
    EXPECT_NEAR(view()->zoomFactor(), 1.1, 0.001);
}

TEST_F(RenderRecoveryTest, drawingProcessEndedOnTheFrameset_bringsTheContentFrameBackToItsPage)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    ASSERT_TRUE(restedAtMorvane());
    // Counted once the result has settled; the same count after the recovery shows that loading
    // again added no step to the history.
    const int steps = view()->history()->count();
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    // The frame is awaited on its own, because loadFinished does not tell which page the content
    // frame ended up with.
    EXPECT_TRUE(testkit::waitForFrame(page(), testkit::kMainFrame, TestCatalogue::url("result.html")));
    EXPECT_EQ(testkit::frameLocation(page(), QStringLiteral("navFrame")), TestCatalogue::url("nav.html"));
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    EXPECT_EQ(view()->history()->count(), steps) << "the page comes back in its own step";
    EXPECT_TRUE(restedAtMorvane());
}

TEST_F(RenderRecoveryTest, endedAgainOnTheSamePage_showsThePlainMessageInItsPlace)
{
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    // The second kill must strike the recovered page, so the test stops here if the page has not
    // come back.
    ASSERT_EQ(bodyText(), QStringLiteral("Page A"));

    loads.clear();
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    const QString message = bodyText();
    EXPECT_TRUE(message.startsWith(kMessageHeading)) << message.toStdString();
    EXPECT_TRUE(message.contains(TestCatalogue::url("a.html"))) << message.toStdString();
    // The message stands under the failed page's own address, so both the location and the address
    // box keep a.html.
    EXPECT_EQ(location(), TestCatalogue::url("a.html")) << "the address box still names the page";
    EXPECT_EQ(addressBox()->currentText(), TestCatalogue::url("a.html"));
    EXPECT_TRUE(restedAtMorvane());

    // The reader can go on from there.
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    EXPECT_EQ(bodyText(), QStringLiteral("Page B"));
}

// An earlier recovery of a.html must not count against b.html: the second kill here is the first
// for b.html, so the page itself is expected and not the message.
TEST_F(RenderRecoveryTest, anotherPageAfterARecovery_isLoadedAgainInItsTurn)
{
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));

    loads.clear();
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    EXPECT_EQ(bodyText(), QStringLiteral("Page B"));
    EXPECT_TRUE(restedAtMorvane());
}

TEST_F(RenderRecoveryTest, endedWhileAPageLoads_theCaptionStillEndsAtMorvane)
{
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    // Holding the reply keeps the load unfinished, so the kill is sure to fall in the middle of
    // it.
    web.replies.hold(QStringLiteral("b.html"));
    typeAddress(web.catalogue.path("b.html"));
    ASSERT_TRUE(testkit::received(held));
    // Waiting for the busy caption first gives the later check its meaning: the caption has to
    // come back to idle, not merely stay there.
    ASSERT_TRUE(testkit::waitUntil([this] { return window->windowTitle() == QStringLiteral("Working..."); },
                                   "the busy caption"));

    ASSERT_TRUE(killDrawingProcess());
    // Released only after the process has ended. Which page is then shown is left open; the test
    // asks only that the window comes to rest.
    web.replies.release();
    EXPECT_TRUE(restedAtMorvane());
    EXPECT_FALSE(page()->isBusy());
}

TEST_F(RenderRecoveryTest, endedWhileAResultArrives_bringsTheResultBack_andTheMessageNamesIt)
{
    ASSERT_TRUE(showOnStartPage());
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("result.html"));
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    ASSERT_TRUE(testkit::received(held));

    // Set while the result is held, so the start page's own load is not among those recorded.
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    web.replies.release();
    ASSERT_TRUE(testkit::waitForFrame(page(), testkit::kMainFrame, TestCatalogue::url("result.html")))
        << "the result comes back, not the frameset's first page";
    ASSERT_TRUE(restedAtMorvane());

    loads.clear();
    // The first end came while the result was still arriving, yet it counts for that result, so
    // this second one brings the message.
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    const QString message = bodyText();
    EXPECT_TRUE(message.startsWith(kMessageHeading)) << message.toStdString();
    // On a frameset the message names the page of the content frame, while the location stays that
    // of the frameset.
    EXPECT_TRUE(message.contains(QStringLiteral("while showing ") + TestCatalogue::url("result.html")))
        << message.toStdString();
    // Joins each link's text and target into one string, so a missing, extra or reordered link
    // fails the comparison. arg() fills both %1 places with the same address.
    EXPECT_EQ(
        testkit::runJs(page(), QStringLiteral("Array.from(document.links, function (link) {"
                                              "  return link.textContent + ' ' + link.href; }).join('|')"))
            .toString(),
        QStringLiteral("Show it again %1|show it as plain text %1?view=text").arg(TestCatalogue::url("result.html")));
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html")) << "the address box still names the page";
}

TEST_F(RenderRecoveryTest, theMessagesPlainTextLink_showsThePagesMarkupAsItStands)
{
    ASSERT_TRUE(showAt(web.catalogue.path("a.html")));
    QSignalSpy loads(page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));
    loads.clear();
    ASSERT_TRUE(killDrawingProcess());
    ASSERT_TRUE(testkit::received(loads));

    // Drops the load of the message page, so the next one recorded is that of the clicked link.
    loads.clear();
    // The selector takes the link whose href ends in ?view=text, which leaves out the one that
    // shows the page again.
    testkit::runJs(page(), QStringLiteral("document.querySelector(\"a[href$='?view=text']\").click()"));
    ASSERT_TRUE(testkit::received(loads));
    // As text/plain the markup is not interpreted, so the tags themselves turn up in the body's
    // text.
    EXPECT_EQ(testkit::runJs(page(), QStringLiteral("document.contentType")).toString(), QStringLiteral("text/plain"));
    EXPECT_TRUE(bodyText().contains(QStringLiteral("<HTML><BODY><P>Page A</P></BODY></HTML>")))
        << bodyText().toStdString();
}

TEST(RenderRecoveryMessage, namesTheAddressInPlainText)
{
    const QString page = RenderRecovery::messagePage(QUrl(QStringLiteral("morvane://catalogue/rock&roll.html")),
                                                     QWebEnginePage::CrashedTerminationStatus);
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>") + kMessageHeading + QStringLiteral("</h1>")));
    // The & of rock&roll must arrive as &amp;amp; in the HTML. The space before and the colon
    // after make sure that the address stands whole within its sentence.
    EXPECT_TRUE(page.contains(QStringLiteral(" morvane://catalogue/rock&amp;roll.html:")))
        << "the address as text, not markup: " << page.toStdString();
}

// This message is built from the address alone, with no termination status, and shares the heading
// and the plain text offer with the other one.
TEST(RenderRecoveryMessage, forAPageThatStoppedAnswering_saysSo_andOffersItsText)
{
    const QString page =
        RenderRecovery::stoppedAnsweringPage(QUrl(QStringLiteral("morvane://catalogue/rock&roll.html")));
    EXPECT_TRUE(page.contains(QStringLiteral("<h1>") + kMessageHeading + QStringLiteral("</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("The page morvane://catalogue/rock&amp;roll.html stopped answering: a "
                                             "script of it ran on without end, and Morvane ended it.")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("show it as plain text"))) << page.toStdString();
}

TEST(RenderRecoveryMessage, tellsHowTheDrawingProcessEnded)
{
    const struct {
        QWebEnginePage::RenderProcessTerminationStatus status;
        const char* told;
    } cases[] = {
        {QWebEnginePage::CrashedTerminationStatus, "the second time, it crashed."},
        {QWebEnginePage::KilledTerminationStatus,
         "the second time, it was ended from outside, most often by the system when memory runs short."},
        {QWebEnginePage::AbnormalTerminationStatus, "the second time, it ended abnormally."},
    };
    // Expectations here do not end the loop, so one wrong wording still lets the other statuses be
    // checked, and the printed page shows which one failed.
    for (const auto& ending : cases) {
        const QString page =
            RenderRecovery::messagePage(QUrl(QStringLiteral("morvane://catalogue/a.html")), ending.status);
        EXPECT_TRUE(page.contains(QLatin1String(ending.told))) << page.toStdString();
    }
}

} // namespace
} // namespace morvane
