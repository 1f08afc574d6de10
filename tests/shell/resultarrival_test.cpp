// A result page as the reader meets it once it has arrived, however it arrived: the same document,
// text and marks as the web engine makes of the file on its own, the sort form still sorting, and
// the marks and their count true on the page the sort writes.

#include "dialog/searchdialog.h"
#include "shell/application.h"
#include "shell/window/browserwindow.h"
#include "shell/window/findbar.h"
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/programtest.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/readercache.h"
#include "tests/support/bundledcatalogue.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace morvane {
namespace {

using testkit::TestCatalogue;

const QString kMainFrame = QStringLiteral("mainFrame");

// The markup of the content frame's document, with the program's marks taken out.
const QString kShownMarkup = QStringLiteral("window.frames['mainFrame'].document.documentElement.outerHTML"
                                            ".replace(/<morvane-mark[^>]*>|<\\/morvane-mark>/g, '')");
const QString kShownText = QStringLiteral("window.frames['mainFrame'].document.body.innerText");
const QString kMarks = QStringLiteral("new Set(Array.from(window.frames['mainFrame'].document"
                                      ".querySelectorAll('morvane-mark'), function (mark) {"
                                      "  return mark.getAttribute('data-morvane-match'); })).size");

// The occurrences of `text` in the lines of `shown`, letter case folded: the page's lines are the
// blocks of its text, and a mark never runs across one.
int occurrencesByLine(const QString& shown, const QString& text)
{
    int count = 0;
    for (const QString& line : shown.toLower().split(QLatin1Char('\n'))) {
        count += static_cast<int>(line.count(text.toLower()));
    }
    return count;
}

class ResultArrivalTest : public testkit::ProgramTest {
protected:
    FindBar* findBar() const { return program->browserWindow()->findChild<FindBar*>(QStringLiteral("fraFind")); }

    // Searches as the reader does and waits until the find bar has counted the marks.
    testing::AssertionResult search(const char* scope, const QString& text)
    {
        chooseScope(scope);
        dialogControl<QComboBox>("cboSearchText")->lineEdit()->setText(text);
        ::testing::AssertionResult shown = pressStartSearch();
        return shown ? counted() : shown;
    }

    testing::AssertionResult counted() const
    {
        return testkit::waitUntil(
            [this] { return !findBar()->isCounting() && findBar()->matchesText().contains(QStringLiteral(" of ")); },
            "the find bar's count");
    }

    // What the engine makes of the result file on a page of its own, without the program's scripts.
    QVariantList plainPage() const
    {
        QWebEnginePage plain(page()->profile());
        QSignalSpy loaded(&plain, &QWebEnginePage::loadFinished);
        plain.load(TestCatalogue::url("result.html"));
        EXPECT_TRUE(testkit::received(loaded));
        return testkit::runJs(&plain, QStringLiteral("[document.documentElement.outerHTML, document.body.innerText]"))
            .toList();
    }
};

// Each page runs to many screens, so that its rows are held back while it arrives.
struct ScopeCase {
    const char* option;
    const char* text;
};

constexpr ScopeCase kScopes[] = {
    {"optBandNames", "the"},    {"optPersonnelListings", "ell"}, {"optDiscographies", "ell"},
    {"optCompilations", "the"}, {"optAllText", "the"},
};

TEST_F(ResultArrivalTest, everyScopesPage_holdsTheDocumentTextAndMarksTheEngineMakesOfTheFile)
{
    for (const ScopeCase& scope : kScopes) {
        SCOPED_TRACE(scope.option);
        const QString text = QLatin1String(scope.text);
        ASSERT_TRUE(search(scope.option, text));
        const QVariantList plain = plainPage();
        ASSERT_EQ(plain.size(), 2);
        const QString shownText = testkit::runJs(page(), kShownText).toString();
        EXPECT_GT(shownText.count(QLatin1Char('\n')), 100) << "a page of many screens";
        EXPECT_TRUE(testkit::runJs(page(), kShownMarkup).toString() == plain[0].toString()) << "the same document";
        EXPECT_TRUE(shownText == plain[1].toString()) << "the same text";
        const int total = occurrencesByLine(plain[1].toString(), text);
        EXPECT_EQ(findBar()->matchesText(), QStringLiteral("1 of %1").arg(total));
        EXPECT_EQ(testkit::runJs(page(), kMarks).toInt(), total);
    }
}

// Each search's page is shown at the address of its kept copy, and arrives there as it does at its
// own: the element that takes its rows is taken out while the page is read, and goes back whole.
// A script of the test's own in the content frame sees what is taken out of its document; the
// parser takes nothing out.
TEST_F(ResultArrivalTest, aSearchsPageAtItsKeptAddress_hasItsRowsHeldWhileItArrives)
{
    QWebEngineScript watcher;
    watcher.setName(QStringLiteral("taken-out-watcher"));
    watcher.setInjectionPoint(QWebEngineScript::DocumentCreation);
    watcher.setWorldId(QWebEngineScript::UserWorld);
    watcher.setRunsOnSubFrames(true);
    watcher.setSourceCode(QStringLiteral("if (window.name === 'mainFrame') {"
                                         "  window.takenOut = [];"
                                         "  new MutationObserver(function (records) {"
                                         "    records.forEach(function (record) {"
                                         "      record.removedNodes.forEach(function (n) { window.takenOut.push(n); });"
                                         "    });"
                                         "  }).observe(document, {childList: true, subtree: true});"
                                         "}"));
    page()->scripts().insert(watcher);
    // A frame takes the scripts there were when it was made.
    QSignalSpy reloaded(page(), &QWebEnginePage::loadFinished);
    page()->triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(testkit::received(reloaded));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    const QString rowsBack = QStringLiteral("window.frames['mainFrame'].takenOut.filter(function (node) {"
                                            "  return node.nodeType === Node.ELEMENT_NODE && node.isConnected"
                                            "      && node.childNodes.length > 1000; }).length");
    // The rows are held once the first screens are drawn; on a machine busy enough the parser may
    // finish this page before the first drawing, and then nothing is held. At the kept address the
    // rows are held in one of a few searches; without the arrival script there, never.
    constexpr int kSearches = 3;
    int held = 0;
    for (int tried = 0; tried < kSearches && held == 0; ++tried) {
        ASSERT_TRUE(search("optAllText", QStringLiteral("the")));
        held = testkit::runJs(page(), rowsBack, QWebEngineScript::UserWorld).toInt();
    }
    EXPECT_EQ(held, 1);
}

// Leaving a search's page at its kept address gives its memory back: the page rests a moment.
TEST_F(ResultArrivalTest, leavingASearchsPageAtItsKeptAddress_letsThePageRestAMoment)
{
    ASSERT_TRUE(search("optAllText", QStringLiteral("the")));
    QSignalSpy states(page(), &QWebEnginePage::lifecycleStateChanged);
    testkit::runJs(page(),
                   QStringLiteral("window.open('%1', 'mainFrame'); true").arg(TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(testkit::waitUntil([&states] { return states.count() >= 2; }, "the page's moment of rest"));
    using State = QWebEnginePage::LifecycleState;
    EXPECT_EQ(states.at(0).at(0).value<State>(), State::Frozen);
    EXPECT_EQ(states.at(1).at(0).value<State>(), State::Active);
}

// The sort writes the page anew with the same rows in another order: the marks come back on it and
// the find bar walks them.
TEST_F(ResultArrivalTest, sortingWithThePagesForm_marksTheSortedPage_andTheCountIsTrue)
{
    for (const char* scope : {"optPersonnelListings", "optDiscographies"}) {
        SCOPED_TRACE(scope);
        const QString text = QStringLiteral("ell");
        ASSERT_TRUE(search(scope, text));
        QSignalSpy marked(findBar(), &FindBar::matchesCounted);
        testkit::runJs(page(), QStringLiteral("var form = window.frames['mainFrame'].document.forms[0];"
                                              " form.sortby[1].checked = true; form.sortresults.click(); true"));
        ASSERT_TRUE(testkit::received(marked));
        const QString sorted = testkit::runJs(page(), kShownText).toString();
        ASSERT_TRUE(sorted.contains(QStringLiteral("Results sorted by"))) << sorted.left(400).toStdString();
        const int total = occurrencesByLine(sorted, text);
        EXPECT_EQ(findBar()->matchesText(), QStringLiteral("1 of %1").arg(total));
        EXPECT_EQ(testkit::runJs(page(), kMarks).toInt(), total);

        findBar()->findNext();
        EXPECT_TRUE(testkit::waitUntil([&] { return findBar()->matchesText() == QStringLiteral("2 of %1").arg(total); },
                                       "the next mark"));
    }
}

using ResultArrivalWindowTest = testkit::BrowserWindowTest;

// The reader sees that the program works while the page comes, and leaves it at will.
TEST_F(ResultArrivalWindowTest, aResultStillArriving_saysWorkingAndCounting_andHomeAbandonsIt)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(busyTimerStopped());
    QSignalSpy held(&web.replies, &testkit::HeldReplyHandler::requestHeld);
    web.replies.hold(QStringLiteral("result.html"));
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
    ASSERT_TRUE(testkit::received(held));
    auto* findBar = control<FindBar>("fraFind");
    EXPECT_TRUE(testkit::waitUntil([this] { return window->windowTitle() == QStringLiteral("Working..."); },
                                   "the busy caption"));
    EXPECT_TRUE(findBar->isVisible());
    EXPECT_EQ(findBar->matchesText(), QStringLiteral("Counting..."));

    clickButton("Home");
    EXPECT_TRUE(testkit::waitForFrame(page(), testkit::kMainFrame, TestCatalogue::url("welcome.html")));
    EXPECT_TRUE(busyTimerStopped());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Morvane"));
    // The page answers that the result is not there once it is idle, which may come a moment later.
    EXPECT_TRUE(testkit::waitUntil([findBar] { return !findBar->isCounting(); }, "the count given up"));

    // Its bytes, should they come after all, go nowhere.
    web.replies.release();
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
    EXPECT_FALSE(findBar->isCounting());
}

// Once the reader has left a result page, its drawing process is given the moment of rest in
// which it gives the page's memory back; leaving any other page costs no such moment.
TEST_F(ResultArrivalWindowTest, leavingAResultPage_freezesThePageForAMoment_andShowsItAgainAsItWas)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    clickButton("Home");
    ASSERT_TRUE(testkit::waitForFrame(page(), testkit::kMainFrame, TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the start page at rest"));
    ASSERT_TRUE(showResultPage());
    ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the result page at rest"));
    ASSERT_TRUE(page()->isVisible());

    QSignalSpy states(page(), &QWebEnginePage::lifecycleStateChanged);
    clickButton("Home");
    EXPECT_TRUE(testkit::waitForFrame(page(), testkit::kMainFrame, TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(testkit::waitUntil([&states] { return states.count() >= 2; }, "the page's moment of rest"));
    using State = QWebEnginePage::LifecycleState;
    EXPECT_EQ(states.at(0).at(0).value<State>(), State::Frozen);
    EXPECT_EQ(states.at(1).at(0).value<State>(), State::Active);
    EXPECT_EQ(page()->lifecycleState(), State::Active);
    EXPECT_TRUE(page()->isVisible());

    ASSERT_TRUE(enterAddress(web.catalogue.path("a.html")));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
    EXPECT_EQ(states.count(), 2) << "only a result page left costs a moment of rest";
}

// A load the reader starts while the page rests finds it thawed; the memory is given back once the
// new page is idle.
TEST_F(ResultArrivalWindowTest, aLoadDuringTheMomentOfRest_thawsThePageAtOnce_andTheRestComesAfter)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the result page at rest"));

    using State = QWebEnginePage::LifecycleState;
    std::vector<State> states;
    std::vector<State> atLoads;
    QObject::connect(page(), &QWebEnginePage::lifecycleStateChanged, window, [&](State state) {
        states.push_back(state);
        if (state == State::Frozen && states.size() == 1) {
            QTimer::singleShot(0, window, [this] { typeAddress(web.catalogue.path("a.html")); });
        }
    });
    QObject::connect(page(), &CataloguePage::busyChanged, window, [&](bool busy) {
        if (busy) {
            atLoads.push_back(page()->lifecycleState());
        }
    });
    clickButton("Home");
    ASSERT_TRUE(testkit::waitUntil([this] { return location() == TestCatalogue::url("a.html") && !page()->isBusy(); },
                                   "a.html at rest"));
    ASSERT_TRUE(testkit::waitUntil([&states] { return states.size() >= 4; }, "the rest after the new page"));
    EXPECT_EQ(states, (std::vector<State>{State::Frozen, State::Active, State::Frozen, State::Active}));
    EXPECT_FALSE(atLoads.empty());
    EXPECT_TRUE(std::find(atLoads.begin(), atLoads.end(), State::Frozen) == atLoads.end())
        << "a load found the page frozen";
    EXPECT_TRUE(page()->isVisible());
}

// The view's change of size meets a page that can draw at its new size; the rest comes once the
// window has settled.
TEST_F(ResultArrivalWindowTest, theViewResizedDuringTheMomentOfRest_thawsThePage_andTheRestComesAgain)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the result page at rest"));

    using State = QWebEnginePage::LifecycleState;
    std::vector<State> states;
    std::vector<State> atResize;
    QObject::connect(page(), &QWebEnginePage::lifecycleStateChanged, window, [&](State state) {
        states.push_back(state);
        if (state == State::Frozen && states.size() == 1) {
            QTimer::singleShot(0, window, [this, &atResize] {
                window->resize(window->width() - 40, window->height() - 40);
                atResize.push_back(page()->lifecycleState());
            });
        }
    });
    clickButton("Home");
    ASSERT_TRUE(testkit::waitUntil([&states] { return states.size() >= 4; }, "the rest once settled"));
    EXPECT_EQ(states, (std::vector<State>{State::Frozen, State::Active, State::Frozen, State::Active}));
    EXPECT_EQ(atResize, std::vector<State>{State::Active}) << "the resized view met a frozen page";
    EXPECT_TRUE(page()->isVisible());
}

// What the marks keep of the pages they marked names none of them once the reader has left them,
// so that the drawing process can let them go.
TEST_F(ResultArrivalWindowTest, theMarksOfAResultPageLeft_holdNoneOfItsNodes)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(showResultPage());
    auto* findBar = control<FindBar>("fraFind");
    ASSERT_TRUE(testkit::waitUntil([findBar] { return findBar->matchesText() == QStringLiteral("1 of 1"); },
                                   "the result's mark"));
    // The frameset stays, and with it what the marks keep.
    window->showResult(web.catalogue.path("welcome.html"), QString(), QString());
    ASSERT_TRUE(testkit::waitForFrame(page(), testkit::kMainFrame, TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(testkit::waitUntil([this] { return !page()->isBusy(); }, "the start page at rest"));

    const QString heldNodes =
        QStringLiteral("(function () {"
                       "  var state = window.__morvaneSearchMarks;"
                       "  var held = [];"
                       "  Object.keys(state).forEach(function (key) {"
                       "    var value = state[key];"
                       "    var inside = value && typeof value === 'object' ? Object.keys(value).map(function (k) {"
                       "      return value[k]; }) : [];"
                       "    [value].concat(inside).forEach(function (each) {"
                       "      if (each && typeof each.nodeType === 'number') { held.push(key); }"
                       "    });"
                       "  });"
                       "  return held.join(' ');"
                       "})()");
    EXPECT_EQ(testkit::runJs(page(), heldNodes, QWebEngineScript::ApplicationWorld).toString(), QString());
}

} // namespace
} // namespace morvane
