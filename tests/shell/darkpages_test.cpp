// Dark pages as the reader sees them: every text measured on a picture of the web view, against the
// ground it is drawn on.

#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"
#include "shell/darkpages/darkcolours.h"
#include "shell/darkpages/darkpages.h"
#include "shell/web/cataloguefolder.h"
#include "shell/web/catalogueschemehandler.h"
#include "shell/web/profilesetup.h"
#include "shell/window/browserwindow.h"
#include "shell/window/findbar.h"
#include "shell/window/shellpictures.h"
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/screencolours.h"
#include "tests/support/bundledcatalogue.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace morvane {
namespace {

using testkit::contrastRatio;
using testkit::isDark;
using testkit::TextColours;

// These names are also written out in the scripts below, as window.frames['mainFrame'], so a
// change here has to be made there too.
const QString kMainFrame = QStringLiteral("mainFrame");
const QString kNavFrame = QStringLiteral("navFrame");
const QString kTop; // the top document

// Text reads well from this contrast on; what is not text, from 3.
constexpr double kTextContrast = 4.5;
constexpr double kShapeContrast = 3;
// Anything drawn on a ground stands out from it at least this much; the ground alone, not at all.
constexpr double kAnythingDrawn = 1.1;

// A text of a page: where it is, found by a selector, and what it is.
struct PageText {
    const char* what;
    // A reference, so it has to name a string that outlives the list of texts, as the constants
    // above do.
    const QString& frame;
    const char* selector;
};

// Hues apart on the colour wheel, from 0 to 180 degrees.
int hueDistance(const QColor& first, const QColor& second)
{
    // Hues 350 and 20 differ by 330 as numbers, but the shorter way round the wheel is 360 - 330 =
    // 30. hslHue() gives -1 for a grey, so the result means something only between two real
    // colours.
    const int apart = std::abs(first.hslHue() - second.hslHue());
    return std::min(apart, 360 - apart);
}

// The browser window on a copy of the bundled catalogue, with its dark pages setting.
class DarkPagesTest : public testing::Test {
protected:
    void SetUp() override { setUpCatalogueProfile(*profile, schemeHandler); }

    void TearDown() override
    {
        // The window goes first, because it was given references to the profile and to the dark
        // pages setting. If the test failed before opening one, the pointer is null and the delete
        // does nothing.
        delete window.data();
        darkPages.reset();
        // Objects left to deleteLater() are deleted here, while the profile and the scheme handler
        // still exist; no event loop would get to them before the members are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window on `startingAddress`, or on the program's own page `message` in its place,
    // for the first time on a desktop that prefers dark pages or not.
    testing::AssertionResult open(bool desktopPrefersDark, const QString& startingAddress = {},
                                  const QString& message = {})
    {
        // The setting is made before the window, which takes it by reference. The callback stands
        // in for the desktop, so the result does not depend on the machine's own preference.
        darkPages = std::make_unique<DarkPages>([desktopPrefersDark] { return desktopPrefersDark; });
        window = new BrowserWindow(*profile, addresses, BrowserActions{[] {}, [] {}, [] {}, [](const QString&) {}},
                                   *darkPages);
        window->resize(1200, 900);
        // The spy listens before any address is set, so that a load which finishes early is not
        // missed.
        QSignalSpy loaded(page(), &QWebEnginePage::loadFinished);
        window->setStartingAddress(startingAddress.isEmpty() ? catalogue.folder() + QStringLiteral("/morvane.html")
                                                             : startingAddress);
        window->setStartingMessage(message);
        window->show();
        // The window's keys reach its shortcuts only while it is active.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            return testing::AssertionFailure() << "the browser window never became active";
        }
        testing::AssertionResult shown = testkit::received(loaded);
        // The start page is a frameset, and its load may be reported before the main frame is at
        // welcome.html, the page the tests measure. A caller's own address or message has no such
        // frame to wait for.
        if (shown && message.isEmpty() && startingAddress.isEmpty()) {
            shown = testkit::waitForFrame(page(), kMainFrame, QStringLiteral("morvane://catalogue/welcome.html"));
        }
        // A failure is returned as it stands, so that its own message is reported and not a later
        // one about an idle page.
        return shown ? resting() : shown;
    }

    // The page has heard of every frame's load.
    testing::AssertionResult resting() const
    {
        return testkit::waitUntil([this] { return !qobject_cast<CataloguePage*>(page())->isBusy(); }, "an idle page");
    }

    QWebEngineView* view() const { return window->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser")); }
    QWebEnginePage* page() const { return view()->page(); }

    // Searches the catalogue's personnel listings for `text` as the Search dialog does, and shows
    // the result in the content frame with the text lit.
    testing::AssertionResult showPersonnelResult(const char* text)
    {
        testkit::RecordingHost host;
        // The text is dereferenced unchecked, so callers must pass one that can be encoded. The
        // search writes result.html into the catalogue's folder, and the window is then pointed at
        // that file.
        SearchRun run(ScopeKind::PersonnelListings, catalogue.files().folder(), *encodeSearchText(text), host);
        if (run.execute().end != RunEnd::Completed) {
            return testing::AssertionFailure() << "the search did not complete";
        }
        window->showResult(catalogue.folder() + QStringLiteral("/result.html"), QLatin1String(text),
                           QStringLiteral("personnel"));
        testing::AssertionResult shown =
            testkit::waitForFrame(page(), kMainFrame, QStringLiteral("morvane://catalogue/result.html"));
        if (shown) {
            // The frame's address tells that the page is there, not that its text is lit; the find
            // bar becoming visible is taken as the sign of that.
            shown = testkit::waitUntil(
                [this] { return window->findChild<FindBar*>(QStringLiteral("fraFind"))->isVisible(); },
                "the find bar on the marks");
        }
        return shown;
    }

    // A picture of the view once the area's ground has turned dark or light, as `dark` says.
    testing::AssertionResult pictureWithGround(const QRect& area, bool dark, QImage& picture) const
    {
        return testkit::pictureShowing(
            view(), [&](const QImage& shown) { return isDark(testkit::groundIn(shown, area)) == dark; },
            dark ? "a dark ground" : "a light ground", picture);
    }

    // The same, with something drawn on the ground: letters, however faint.
    testing::AssertionResult pictureWithText(const QRect& area, bool dark, QImage& picture) const
    {
        return testkit::pictureShowing(
            view(),
            [&](const QImage& shown) {
                // The ground can be dark before the letters are painted, and an area without
                // letters has next to no contrast. Waiting for both keeps a half-drawn page from
                // being measured.
                const TextColours colours = testkit::textColoursIn(shown, area);
                return isDark(colours.ground) == dark && colours.contrast() > kAnythingDrawn;
            },
            dark ? "text on a dark ground" : "text on a light ground", picture);
    }

    // Measures each text on the screen: on a dark ground, it reads at kTextContrast or better.
    void expectEachReadsOnDarkGround(const std::vector<PageText>& texts) const
    {
        for (const PageText& text : texts) {
            SCOPED_TRACE(text.what);
            const QRect area = testkit::shownArea(page(), text.frame, QLatin1String(text.selector));
            // An ASSERT here leaves only this helper: the remaining texts go unmeasured, while the
            // calling test carries on with its next statement. An empty area means that the
            // selector found nothing to show.
            ASSERT_FALSE(area.isEmpty()) << "no " << text.selector;
            QImage picture;
            ASSERT_TRUE(pictureWithText(area, true, picture));
            const TextColours colours = testkit::textColoursIn(picture, area);
            EXPECT_GE(colours.contrast(), kTextContrast)
                << colours.ink.name().toStdString() << " on " << colours.ground.name().toStdString();
        }
    }

    // Turns the setting over as the reader does, with its keys.
    void pressDarkPagesKeys() const
    {
        // The setting is turned over with a single chord, so the first of the sequence is enough.
        // It goes to the window itself, which open() has made active.
        const QKeySequence keys = DarkPages::keys();
        QTest::keyClick(window, keys[0].key(), keys[0].keyboardModifiers());
    }

    // Members are destroyed from the last to the first, so the profile goes before the scheme
    // handler that was installed in it, and the temporary settings go last of all.
    testkit::TempSettings settings;
    testkit::BundledCatalogue catalogue;
    CatalogueAddress addresses{catalogue.folder()};
    CatalogueSchemeHandler schemeHandler{addresses};
    std::unique_ptr<QWebEngineProfile> profile = std::make_unique<QWebEngineProfile>();
    std::unique_ptr<DarkPages> darkPages;
    // A QPointer turns null when the window is deleted, so TearDown cannot delete it twice.
    QPointer<BrowserWindow> window;
};

TEST_F(DarkPagesTest, cataloguesStartPage_everyKindOfTextReadsOnItsDarkGround)
{
    ASSERT_TRUE(open(true));
    ASSERT_TRUE(darkPages->isOn()) << "the desktop prefers dark pages";
    expectEachReadsOnDarkGround({
        {"the title", kMainFrame, "h1.title"},
        {"the subtitle", kMainFrame, "p.subtitle"},
        {"body text", kMainFrame, "hr.rule + p"},
        {"a heading", kMainFrame, "h2"},
        {"a figure", kMainFrame, "td.figure"},
        {"a letter box", kMainFrame, "p.letters a"},
        {"a link", kMainFrame, "p.samples a"},
        {"the left frame's heading", kNavFrame, "p.navhead"},
        {"a letter in the left frame", kNavFrame, "p.letters a"},
        {"the left frame's note", kNavFrame, "p.navnote"},
        {"the colophon", kMainFrame, "p.colophon"},
    });
}

TEST_F(DarkPagesTest, bandPage_itsFactsTablesAndLinksReadOnTheirDarkGrounds)
{
    ASSERT_TRUE(open(true, catalogue.folder() + QStringLiteral("/a01.html")));
    // The page is opened by itself and not in the frameset, so its texts are in the top document.
    // Rows 2 and 3 of the line-up are measured apart because neighbouring rows may have grounds of
    // their own.
    expectEachReadsOnDarkGround({
        {"the crumbs", kTop, "p.crumbs"},
        {"the contents", kTop, "p.contents"},
        {"a band's name", kTop, "h3"},
        {"a band's facts", kTop, "p.facts"},
        {"the history", kTop, "p.facts + p"},
        {"a line-up's heading row", kTop, "table.personnel tr:first-child td"},
        {"a line-up's row", kTop, "table.personnel tr:nth-child(2) td"},
        {"a line-up's other row", kTop, "table.personnel tr:nth-child(3) td"},
        {"a record's format", kTop, "table.discography tr:nth-child(2) td"},
        {"a record's title", kTop, "table.discography tr:nth-child(2) td:nth-child(2)"},
    });
}

TEST_F(DarkPagesTest, personnelResult_itsRowsMarksAndSortFormReadDark_andItsSortedViewStaysDark)
{
    ASSERT_TRUE(open(true));
    ASSERT_TRUE(showPersonnelResult("Spider"));
    ASSERT_TRUE(resting());
    expectEachReadsOnDarkGround({
        {"the heading", kMainFrame, "h2 font"},
        {"a row's band", kMainFrame, "img + a"},
        {"the sort form's words", kMainFrame, "form p"},
        {"the sort button", kMainFrame, "input[type=button]"},
    });

    // The marks read on their own grounds, which stand out from the page, the current one's from
    // the others'.
    const QRect body = testkit::frameArea(page(), kMainFrame);
    // The two marks are told apart by where they stand: the current one inside a font element, the
    // other directly after a link.
    const QRect current = testkit::shownArea(page(), kMainFrame, QStringLiteral("font morvane-mark"));
    const QRect other = testkit::shownArea(page(), kMainFrame, QStringLiteral("a + morvane-mark"));
    QImage picture;
    // One picture of the whole frame serves for the page's ground and for both marks, so the three
    // are compared as they were at the same moment.
    ASSERT_TRUE(pictureWithText(body, true, picture));
    const QColor pageGround = testkit::groundIn(picture, body);
    const TextColours currentMark = testkit::textColoursIn(picture, current);
    const TextColours otherMark = testkit::textColoursIn(picture, other);
    EXPECT_GE(currentMark.contrast(), kTextContrast);
    EXPECT_GE(otherMark.contrast(), kTextContrast);
    EXPECT_GE(contrastRatio(currentMark.ground, pageGround), kShapeContrast);
    EXPECT_GE(contrastRatio(otherMark.ground, pageGround), kShapeContrast);
    EXPECT_NE(currentMark.ground, otherMark.ground);

    // The radio buttons show.
    const QRect radio =
        testkit::shownArea(page(), kMainFrame, QStringLiteral("input[value=last]")).adjusted(-3, -3, 3, 3);
    // The area was widened by 3 pixels on every side, so a button of 13 by 13 is measured as 19 by
    // 19. That brings some of the page's ground in around it, for its outline to be compared with.
    ASSERT_TRUE(pictureWithText(radio, true, picture));
    EXPECT_GE(testkit::textColoursIn(picture, radio).contrast(), kShapeContrast);

    // The form works, and the sorted view it writes is dark too.
    testkit::clickInFrame(page(), view()->focusProxy(), kMainFrame, QStringLiteral("input[value=last]"));
    // The click reaches the page through the web engine's events, some time after the call.
    // Pressing the sort button before the choice has arrived could sort by the earlier one.
    ASSERT_TRUE(testkit::waitForJs(
        page(), QStringLiteral("window.frames['mainFrame'].document.querySelector('input[value=last]').checked")));
    testkit::clickInFrame(page(), view()->focusProxy(), kMainFrame, QStringLiteral("input[type=button]"));
    // The words "sorted by" are the sign that the sorted view has replaced the result; the same
    // selector, h2 font, fits the heading of both.
    ASSERT_TRUE(testkit::waitForJs(
        page(), QStringLiteral("window.frames['mainFrame'].document.body.innerText.indexOf('sorted by') >= 0")));
    expectEachReadsOnDarkGround({
        {"the sorted view's heading", kMainFrame, "h2 font"},
        {"a sorted row's band", kMainFrame, "td font a"},
    });
}

TEST_F(DarkPagesTest, webEnginesErrorPage_readsDark)
{
    // A folder where a page should be is refused, and the web engine tells so.
    catalogue.files().makeFolder("shelf.html");
    ASSERT_TRUE(open(true, catalogue.folder() + QStringLiteral("/shelf.html")));
    // The error page's elements are waited for, since an area asked for too early would be empty
    // and the measuring would stop there.
    ASSERT_TRUE(testkit::waitForJs(page(), QStringLiteral("!!document.querySelector('.error-code')")));
    expectEachReadsOnDarkGround({
        {"the heading", kTop, "#main-message h1 span"},
        {"what happened", kTop, "#main-message > p"},
        {"the error's name", kTop, ".error-code"},
    });
}

TEST_F(DarkPagesTest, programsOwnPage_aboutAMissingCatalogue_readsDark)
{
    const QString nowhere = catalogue.folder() + QStringLiteral("/nowhere");
    // No such folder is made, so there is no page to load from it. With a message given, open()
    // waits for a finished load but not for the main frame's welcome page.
    ASSERT_TRUE(open(true, nowhere + QStringLiteral("/morvane.html"), CatalogueFolder(nowhere).messagePage()));
    expectEachReadsOnDarkGround({
        {"the heading", kTop, "h1"},
        {"what the catalogue lacks", kTop, "p"},
        {"what to do", kTop, "p + p"},
    });
}

TEST_F(DarkPagesTest, programsOwnPage_aboutAPageTheCatalogueDoesNotHold_readsDarkInTheFrame)
{
    ASSERT_TRUE(open(true));
    testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].location.href = 'nowhere.html'; true"));
    // The frame keeps the address that was asked for even though the program's own page is shown
    // there, so the wait goes by that address.
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, QStringLiteral("morvane://catalogue/nowhere.html")));
    expectEachReadsOnDarkGround({
        {"the heading", kMainFrame, "h1"},
        {"what the catalogue lacks", kMainFrame, "p"},
        {"what to do", kMainFrame, "p + p"},
    });
}

TEST_F(DarkPagesTest, linksAreToldApartFromTheText_byTheirHue_asOnTheLightPage)
{
    ASSERT_TRUE(open(true));
    const QRect text = testkit::shownArea(page(), kMainFrame, QStringLiteral("hr.rule + p"));
    const QRect link = testkit::shownArea(page(), kMainFrame, QStringLiteral("p.samples a"));
    QImage picture;
    // Text and link are both read from this one picture, so their hues come from the same drawing
    // of the page.
    ASSERT_TRUE(pictureWithGround(text, true, picture));
    const QColor textInk = testkit::textColoursIn(picture, text).ink;
    const TextColours linkColours = testkit::textColoursIn(picture, link);
    EXPECT_GE(linkColours.contrast(), kTextContrast);
    // The catalogue's own brown text and teal links lie some 150 degrees apart.
    EXPECT_GE(hueDistance(textInk, linkColours.ink), 90)
        << textInk.name().toStdString() << " and " << linkColours.ink.name().toStdString();
}

TEST_F(DarkPagesTest, findBarsCurrentMatch_standsOutOnTheDarkPage_andReads)
{
    ASSERT_TRUE(open(true));
    auto* findBar = window->findChild<FindBar*>(QStringLiteral("fraFind"));
    findBar->open();
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("txtFind")), QStringLiteral("psychedelic"));
    // With a single match in the page, that match has to be the current one, and the word's area
    // found below is the lit one.
    ASSERT_TRUE(testkit::waitUntil([findBar] { return findBar->matchesText() == QStringLiteral("1 of 1"); },
                                   "the one match found"));
    const QRect body = testkit::frameArea(page(), kMainFrame);
    const QRect match = testkit::shownTextArea(page(), kMainFrame, QStringLiteral("psychedelic"));
    ASSERT_FALSE(match.isEmpty());
    QImage picture;
    // The bar can give its count before the light is painted, so the picture is awaited until the
    // match's ground differs from the frame's.
    ASSERT_TRUE(testkit::pictureShowing(
        view(),
        [&](const QImage& shown) {
            return contrastRatio(testkit::groundIn(shown, match), testkit::groundIn(shown, body)) >= kShapeContrast;
        },
        "the match lit", picture));
    // The condition above looks at the difference alone, which a light page could meet as well;
    // this makes sure that the page is the dark one.
    EXPECT_TRUE(isDark(testkit::groundIn(picture, body)));
    EXPECT_GE(testkit::textColoursIn(picture, match).contrast(), kTextContrast);
}

TEST_F(DarkPagesTest, pictures_areShownAsTheyAre)
{
    ASSERT_TRUE(open(false));
    // Inside the picture's edges, which are blended with the ground.
    const QRect logo = testkit::shownArea(page(), kNavFrame, QStringLiteral("p.logo img")).adjusted(4, 4, -4, -4);
    const QRect nav = testkit::frameArea(page(), kNavFrame);
    // With an empty area the comparison at the end would say nothing about the logo.
    ASSERT_FALSE(logo.isEmpty());
    QImage light;
    // The wait goes by the frame's ground and not by the logo, which is expected to look the same
    // before and after.
    ASSERT_TRUE(pictureWithGround(nav, false, light));
    pressDarkPagesKeys();
    QImage dark;
    ASSERT_TRUE(pictureWithGround(nav, true, dark));
    // The images are compared pixel by pixel, so even a slight dimming of the picture would fail.
    EXPECT_EQ(dark.copy(logo), light.copy(logo));
}

TEST_F(DarkPagesTest, turnedOver_everyFrameChangesInPlace_theReadersPlaceKept_andBack)
{
    ASSERT_TRUE(open(false));
    const QRect nav = testkit::frameArea(page(), kNavFrame);
    const QRect main = testkit::frameArea(page(), kMainFrame);
    // The script's last expression is its result: where the frame really came to rest, which is
    // less than 120 on a short page. keptHere is a mark on the document object itself, so a newly
    // loaded document would not have it.
    const int place = testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].scrollTo(0, 120);"
                                                            "window.frames['mainFrame'].document.keptHere = true;"
                                                            "window.frames['mainFrame'].scrollY"))
                          .toInt();
    // A page that could not scroll would stay at 0, and a lost place would then look like a kept
    // one.
    ASSERT_GT(place, 0);
    QImage light;
    ASSERT_TRUE(pictureWithGround(main, false, light));
    // The spy starts after the page has opened, so any load it records was caused by turning the
    // setting over.
    QSignalSpy loads(page(), &QWebEnginePage::loadStarted);

    pressDarkPagesKeys();
    EXPECT_TRUE(darkPages->isOn());
    QImage dark;
    // Both frames must be dark in the same picture; two separate waits could each be met at a
    // different moment.
    ASSERT_TRUE(testkit::pictureShowing(
        view(),
        [&](const QImage& shown) {
            return isDark(testkit::groundIn(shown, nav)) && isDark(testkit::groundIn(shown, main));
        },
        "both frames dark", dark));
    EXPECT_TRUE(
        testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].document.keptHere === true")).toBool())
        << "the document was not loaded again";
    EXPECT_EQ(testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].scrollY")).toInt(), place);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_GE(testkit::textColoursIn(dark, main).contrast(), kTextContrast);

    pressDarkPagesKeys();
    EXPECT_FALSE(darkPages->isOn());
    QImage lightAgain;
    ASSERT_TRUE(testkit::pictureShowing(
        view(),
        [&](const QImage& shown) {
            return !isDark(testkit::groundIn(shown, nav)) && !isDark(testkit::groundIn(shown, main));
        },
        "both frames light again", lightAgain));
    // Being light is not enough: the ground must be the very colour from before the first press,
    // so nothing of the dark style is left behind.
    EXPECT_EQ(testkit::groundIn(lightAgain, main), testkit::groundIn(light, main)) << "the catalogue's own ground";
}

TEST_F(DarkPagesTest, pageGoneBackTo_showsTheSettingAsItIsNow_notAsItWasWhenLeft)
{
    ASSERT_TRUE(open(false, catalogue.folder() + QStringLiteral("/a01.html")));
    QSignalSpy loaded(page(), &QWebEnginePage::loadFinished);
    page()->load(QUrl(QStringLiteral("morvane://catalogue/a02.html")));
    ASSERT_TRUE(testkit::received(loaded));
    // The setting changes while a02.html is shown, so a01.html was left under the light setting.
    // If the web engine brings back the document as it was left, its colours still have to be
    // brought up to date.
    pressDarkPagesKeys();
    // Cleared so that the wait below is for the load that going back causes, not for the earlier
    // one.
    loaded.clear();
    page()->triggerAction(QWebEnginePage::Back);
    ASSERT_TRUE(testkit::received(loaded));
    ASSERT_TRUE(testkit::waitForJs(page(), QStringLiteral("location.href.indexOf('a01.html') >= 0")));
    const QRect text = testkit::shownArea(page(), kTop, QStringLiteral("p.facts + p"));
    QImage picture;
    ASSERT_TRUE(pictureWithText(text, true, picture));
    EXPECT_GE(testkit::textColoursIn(picture, text).contrast(), kTextContrast);
}

TEST_F(DarkPagesTest, turnedOver_reachesTheWebEnginesErrorPageInAFrame)
{
    catalogue.files().makeFolder("shelf.html");
    ASSERT_TRUE(open(false));
    const QRect main = testkit::frameArea(page(), kMainFrame);
    testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].location.href = 'shelf.html'; true"));
    // The error page is of an origin of its own, which the frameset cannot look into.
    ASSERT_TRUE(testkit::waitForJs(page(), QStringLiteral("(function () {"
                                                          "  try { return !window.frames['mainFrame'].document; }"
                                                          "  catch (e) { return true; } })()")));
    ASSERT_TRUE(resting());
    QImage picture;
    // A light picture first, so that the dark one after the keys is known to come from turning the
    // setting over.
    ASSERT_TRUE(pictureWithGround(main, false, picture));

    pressDarkPagesKeys();
    ASSERT_TRUE(pictureWithGround(main, true, picture));
    // It shows a picture of a torn page there, on the dark pages' own ground.
    EXPECT_EQ(testkit::groundIn(picture, main), darkColour(DarkRole::Ground));
}

TEST_F(DarkPagesTest, window_takesTheDarkPalette_itsToolbarPicturesStandOut_andTheLightOnesComeBack)
{
    ASSERT_TRUE(open(false));
    // Copied before the first press, to compare with what the window has once the setting is off
    // again.
    const QPalette desktop = window->palette();
    auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    // The icon is fetched anew at each call, so the same helper shows the picture before, during
    // and after the dark palette.
    const auto homeIcon = [toolBar] {
        return toolBar->findChild<QAction*>(QStringLiteral("Home"))->icon().pixmap(24).toImage();
    };
    const QImage lightHome = homeIcon();

    pressDarkPagesKeys();
    // The application hands its new palette on to the windows as events.
    ASSERT_TRUE(testkit::waitUntil([this] { return isDarkPalette(window->palette()); }, "the window's dark palette"));
    EXPECT_EQ(window->palette().color(QPalette::Window), darkColour(DarkRole::WindowGround));
    for (QAction* button : toolBar->actions()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // RGB32 has no transparency, so the measuring sees the colours the button has on the
        // screen.
        const QImage shown = toolBar->widgetForAction(button)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(testkit::textColoursIn(shown, shown.rect()).contrast(), kShapeContrast)
            << "the picture stands out from the dark toolbar";
    }
    // Where the desktop's theme has a home icon of its own, that picture need not differ between
    // palettes, so only the program's drawn house is held to it.
    if (!QIcon::hasThemeIcon(QStringLiteral("go-home"))) {
        EXPECT_NE(homeIcon(), lightHome) << "drawn for the dark palette";
        EXPECT_EQ(homeIcon(), housePicture().pixmap(24).toImage());
    }

    pressDarkPagesKeys();
    // The way back arrives as events too, so the toolbar's picture is compared only after the
    // window has its old palette again.
    ASSERT_TRUE(testkit::waitUntil([&] { return window->palette() == desktop; }, "the desktop's palette"));
    EXPECT_EQ(homeIcon(), lightHome);
}

// The setting on its own: what it follows at the first start, and what it keeps.
class DarkPagesSettingTest : public testing::Test {
protected:
    // A setting on a desktop that prefers dark pages or not, counting how often it is asked.
    std::unique_ptr<DarkPages> onDesktop(bool prefersDark)
    {
        // The callback keeps a pointer to the fixture for its counter, so a setting made here must
        // not outlive the test.
        return std::make_unique<DarkPages>([this, prefersDark] {
            ++desktopAsked;
            return prefersDark;
        });
    }

    testkit::TempSettings settings;
    int desktopAsked = 0;
};

TEST_F(DarkPagesSettingTest, firstStart_followsTheDesktopsPreference_andKeepsNothing)
{
    for (const bool prefersDark : {true, false}) {
        SCOPED_TRACE(prefersDark);
        desktopAsked = 0;
        // The setting is a temporary, gone at the end of this statement, so the check for stored
        // values below also covers anything it might have saved on its way out.
        EXPECT_EQ(onDesktop(prefersDark)->isOn(), prefersDark);
        EXPECT_EQ(desktopAsked, 1);
        EXPECT_FALSE(settings.hasAny()) << "the desktop is asked again at the next start";
    }
}

TEST_F(DarkPagesSettingTest, readersChoice_isKept_andWinsOverTheDesktopAtTheNextStarts)
{
    // It starts off, since this desktop prefers light pages, and the one trigger turns it on. Each
    // new object then plays the program's next start, with nothing but the stored text carried
    // over.
    onDesktop(false)->action()->trigger();
    EXPECT_EQ(settings.stored(QStringLiteral("DarkPages")), QStringLiteral("on"));
    desktopAsked = 0;
    const std::unique_ptr<DarkPages> next = onDesktop(false);
    EXPECT_TRUE(next->isOn());
    EXPECT_TRUE(next->action()->isChecked());
    EXPECT_EQ(desktopAsked, 0);

    next->action()->trigger();
    EXPECT_EQ(settings.stored(QStringLiteral("DarkPages")), QStringLiteral("off"));
    // The desktop prefers dark pages here, so only the stored "off" can make this false.
    EXPECT_FALSE(onDesktop(true)->isOn());
    EXPECT_EQ(desktopAsked, 0);
}

TEST_F(DarkPagesSettingTest, savedTextThatIsNoChoice_leavesItToTheDesktop)
{
    for (const char* saved : {"", "yes", "ON", "1", "dark"}) {
        SCOPED_TRACE(saved);
        settings.store(QStringLiteral("DarkPages"), QLatin1String(saved));
        desktopAsked = 0;
        EXPECT_TRUE(onDesktop(true)->isOn());
        // isOn() would also be true if "yes" or "ON" were taken for a choice; that the desktop was
        // asked shows that the saved text was passed over.
        EXPECT_EQ(desktopAsked, 1);
    }
}

TEST_F(DarkPagesSettingTest, applicationsPalette_isDarkWhileOn_andTheDesktopsOnceOffOrGone)
{
    const QPalette desktop = QApplication::palette();
    // The test can tell the two palettes apart only if the desktop's own is light to begin with.
    ASSERT_FALSE(isDarkPalette(desktop));
    {
        const std::unique_ptr<DarkPages> pages = onDesktop(true);
        EXPECT_EQ(QApplication::palette().color(QPalette::Base), darkColour(DarkRole::Ground));
        pages->action()->trigger();
        EXPECT_EQ(QApplication::palette(), desktop);
        // Turned on again on purpose: the setting is destroyed while on, and the last check shows
        // that it then gives the desktop's palette back by itself.
        pages->action()->trigger();
        EXPECT_TRUE(isDarkPalette(QApplication::palette()));
    }
    EXPECT_EQ(QApplication::palette(), desktop);
}

TEST(DarkPageStyleSheet, namesEveryColourFromTheTable_andHoldsForScreensOnly)
{
    const QString sheet = darkPageStyleSheet();
    EXPECT_FALSE(sheet.isEmpty());
    // Any var( left in the sheet would be a reference still to be resolved, so its absence shows
    // that the names have been replaced by the colours themselves.
    EXPECT_FALSE(sheet.contains(QStringLiteral("var("))) << "the page sees colours only";
    EXPECT_TRUE(sheet.contains(darkColour(DarkRole::Ground).name()));
    EXPECT_TRUE(sheet.trimmed().startsWith(QStringLiteral("/*")));
    // Rules inside this block do not apply to print, so paper is left out of the dark colours.
    EXPECT_TRUE(sheet.contains(QStringLiteral("@media screen {")));
}

using DarkPagesKeysTest = testkit::BrowserWindowTest;

TEST_F(DarkPagesKeysTest, turnThePagesOver_whereverTheKeyboardIsInTheWindow)
{
    ASSERT_TRUE(shownInTheWindow());
    const QKeySequence keys = DarkPages::keys();
    press(keys[0]);
    EXPECT_TRUE(darkPages.isOn()) << "from the page";
    addressBox()->setFocus();
    // Focus is awaited before the second press, or the keys might still go to the page and the
    // address box would not be tested.
    ASSERT_TRUE(testkit::waitUntil([this] { return addressBox()->hasFocus(); }, "the keyboard in the address box"));
    press(keys[0]);
    EXPECT_FALSE(darkPages.isOn()) << "from the address box";
}

TEST_F(DarkPagesKeysTest, keysAreTakenByNothingElse_theWindowsKeysTheEditorsOrTheDesktopsConventions)
{
    const QKeySequence keys = DarkPages::keys();
    EXPECT_EQ(darkPages.action()->shortcut(), keys);
    EXPECT_TRUE(window->actions().contains(darkPages.action())) << "the window's keys reach it";
    // findChildren() searches at every depth, so shortcuts and actions of the bars inside the
    // window are compared too.
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        EXPECT_NE(shortcut->key(), keys);
    }
    for (const QAction* action : window->findChildren<QAction*>()) {
        // The setting's own action may be among the window's children and naturally has these
        // keys, so it is excepted.
        EXPECT_TRUE(action == darkPages.action() || !action->shortcuts().contains(keys))
            << action->objectName().toStdString();
    }
    // HelpContents and Cancel are the first and last of Qt's standard keys after UnknownKey, so
    // the loop passes through the whole list. keyBindings() answers for the platform the test runs
    // on, so a clash on another desktop would show up only there.
    for (int standard = QKeySequence::HelpContents; standard <= QKeySequence::Cancel; ++standard) {
        EXPECT_FALSE(QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(standard)).contains(keys))
            << "standard key " << standard;
    }
}

} // namespace
} // namespace morvane
