// The program as the reader meets it, on the bundled catalogue: open Search from the toolbar, type,
// start, and read the result page in the catalogue's frame.

#include "dialog/searchdialog.h"
#include "engine/files/resultfolder.h"
#include "shell/application.h"
#include "shell/window/browserwindow.h"
#include "shell/window/findbar.h"
#include "tests/shell/programtest.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/bundledcatalogue.h"
#include "tests/support/qtprinting.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace morvane {
namespace {

using testkit::TestCatalogue;

// The helpers that find a frame by name get it from here; the scripts below spell the same name
// out themselves.
const QString kMainFrame = QStringLiteral("mainFrame");

// Works the dialog's own controls instead of calling the search, so a break anywhere between the
// keystroke and the page shows up. The results have to be read from the frame's document, because
// the top page stays the frameset throughout.
class EndToEndTest : public testkit::ProgramTest {
protected:
    // Types `text` in the dialog, starts the search with the option `scope`, and waits for the
    // result page in the frame.
    testing::AssertionResult search(const char* scope, const QString& text)
    {
        chooseScope(scope);
        // The keys go to the line edit inside the combo box, since that is the widget that takes
        // text.
        QTest::keyClicks(dialogControl<QComboBox>("cboSearchText")->lineEdit(), text);
        return pressStartSearch();
    }

    QString frameText() const
    {
        // innerText gives the text as it is rendered, without tags, so a name is found even where
        // the page breaks it up with markup.
        return testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].document.body.innerText")).toString();
    }
};

TEST_F(EndToEndTest, bandNameSearch_showsItsResultPageInTheCataloguesFrame)
{
    // Takes the text of a link that leads to a section of a "b" page. The class lets only letters
    // and spaces through, at least three, so the name reads the same in the markup, in the search
    // box and in the rendered result.
    const QString band = catalogue.firstMatch("index_b.html", R"(<a href="b\d+\.html#[^"]+">([A-Za-z ]{3,})</a>)");
    ASSERT_FALSE(band.isEmpty()) << "no band entry on index_b.html";

    ASSERT_TRUE(search("optBandNames", band));
    const QString shown = frameText();
    EXPECT_TRUE(shown.contains(QStringLiteral("in:- Band Names"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(band)) << shown.toStdString();
    // The top address has not moved: the result was loaded into the frame and did not replace the
    // frameset.
    EXPECT_EQ(page()->url().toString(), TestCatalogue::url("morvane.html"));
    EXPECT_EQ(dialogControl<QPushButton>("cmdStartSearch")->text(), QStringLiteral("Start Search"));
}

// The reader searches, reads the result with the text lit, and follows a row to the band's section.
TEST_F(EndToEndTest, bandNameSearch_litsItsTextOnTheResultPage_andOnTheSectionTheReaderFollows)
{
    // One word of at least five letters, so that the four taken from it below are a true part of
    // the name and hold no space.
    const QString band = catalogue.firstMatch("index_c.html", R"(<a href="c\d+\.html#[^"]+">([A-Za-z]{5,})</a>)");
    ASSERT_FALSE(band.isEmpty()) << "no band entry on index_c.html";
    // A name such as "Caravan" gives "CARA": the search and the lighting both have to ignore case,
    // while the find bar must show the text exactly as it was typed.
    const QString text = band.left(4).toUpper();
    ASSERT_TRUE(search("optBandNames", text));

    const auto* findBar = program->browserWindow()->findChild<FindBar*>(QStringLiteral("fraFind"));
    const auto* findText = program->browserWindow()->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    // The bar is filled in after the page has loaded, so all three signs are waited for together:
    // the bar is visible, holds the searched text and has counted its matches. Which match it
    // stands on is checked by the callers afterwards.
    const auto readsOnFirstOf = [&](const char* what) {
        return testkit::waitUntil(
            [&] {
                return findBar->isVisible() && findText->text() == text && findBar->matchesText().contains(u" of ");
            },
            what);
    };
    ASSERT_TRUE(readsOnFirstOf("the find bar on the result page"));
    // Counts matches, not elements. A match that runs across several elements has several marks
    // with the same number, so the numbers are gathered as keys of an object: marks numbered 0, 0
    // and 1 count as two matches.
    const QString countScript = QStringLiteral(
        "(function () { var seen = {}; window.frames['mainFrame'].document.querySelectorAll('morvane-mark')"
        ".forEach(function (m) { seen[m.getAttribute('data-morvane-match')] = true; });"
        " return Object.keys(seen).length; })()");
    const int onResult = testkit::runJs(page(), countScript).toInt();
    EXPECT_GE(onResult, 2) << "the text as the page repeats it, and the row";
    EXPECT_EQ(findBar->matchesText(), QStringLiteral("1 of %1").arg(onResult));

    // The href property, unlike the attribute, is the full address with its fragment, so it can be
    // compared with the frame's location after the click. The click below uses the same selector
    // and so hits the same first link.
    const QString section =
        testkit::runJs(page(),
                       QStringLiteral("window.frames['mainFrame'].document.querySelector('a[href*=\"#\"]').href"))
            .toString();
    // The view hands its input to a child widget, its focus proxy, so the click has to be sent
    // there and not to the view.
    testkit::clickInFrame(page(), program->browserWindow()->findChild<QWebEngineView*>()->focusProxy(), kMainFrame,
                          QStringLiteral("a[href*=\"#\"]"));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, section));
    // The frame's address changes before the marks are in its page; the script below needs at
    // least one of them.
    ASSERT_TRUE(testkit::waitForJs(
        page(), QStringLiteral("window.frames['mainFrame'].document.querySelector('morvane-mark') !== null")));
    ASSERT_TRUE(readsOnFirstOf("the find bar on the section's page"));
    // Looks up the anchor named by the address's fragment, with slice(1) dropping the "#", and the
    // mark with the background of the current match. It reports whether that mark comes after the
    // anchor in the document, whether it lies wholly within the frame's visible height, and its
    // number.
    const QVariantMap current =
        testkit::runJs(
            page(),
            QStringLiteral(
                "(function () {"
                "  var w = window.frames['mainFrame'];"
                "  var anchor = w.document.getElementsByName(w.location.hash.slice(1))[0];"
                "  var mark = Array.prototype.filter.call(w.document.querySelectorAll('morvane-mark'),"
                "      function (m) { return m.style.backgroundColor === 'rgb(255, 150, 50)'; })[0];"
                "  var box = mark.getBoundingClientRect();"
                "  return {after: (anchor.compareDocumentPosition(mark) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0,"
                "          inView: box.top >= 0 && box.bottom <= w.innerHeight,"
                "          index: Number(mark.getAttribute('data-morvane-match'))};"
                "})()"))
            .toMap();
    // Matches earlier on the page, in other bands' sections, must not be the current one: the
    // reader came for this section.
    EXPECT_TRUE(current.value(QStringLiteral("after")).toBool());
    EXPECT_TRUE(current.value(QStringLiteral("inView")).toBool());
    // The marks are numbered from 0 and the bar counts from 1, so a current mark numbered 3 must
    // read "4 of ".
    EXPECT_TRUE(findBar->matchesText().startsWith(QString::number(current.value(QStringLiteral("index")).toInt() + 1)
                                                  + QStringLiteral(" of ")))
        << findBar->matchesText().toStdString();
}

TEST_F(EndToEndTest, personnelSearch_showsItsResultPage_whichSortsInTheFrame)
{
    // Captures the last word of a table cell made of letters and spaces, if it has four letters or
    // more. The space before the group means that a cell of a single word is passed over.
    const QString person = catalogue.firstMatch("b01.html", R"(<TD WIDTH=250>[A-Za-z ]* ([A-Za-z]{4,})</TD>)");
    ASSERT_FALSE(person.isEmpty()) << "no personnel entry on b01.html";

    ASSERT_TRUE(search("optPersonnelListings", person));
    const QString shown = frameText();
    EXPECT_TRUE(shown.contains(QStringLiteral("in:- Personnel Listings"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(person)) << shown.toStdString();

    // Sorted by first name, as the reader picks it on the page and presses its button.
    testkit::runJs(page(), QStringLiteral("var form = window.frames['mainFrame'].document.forms[0];"
                                          " form.sortby[1].checked = true; form.sortresults.click(); true"));
    // The button replaces the frame's document, so the body can be missing for a moment and is
    // tested before its text is read. The unsorted page has a form and the sorted one has none,
    // which keeps the wait from ending on the old page.
    ASSERT_TRUE(testkit::waitForJs(page(), QStringLiteral("(function () {"
                                                          " var d = window.frames['mainFrame'].document;"
                                                          " return d.forms.length === 0 && d.body !== null &&"
                                                          " d.body.innerText.indexOf('Results sorted by') >= 0;"
                                                          " })()")));
    const QString sorted = frameText();
    EXPECT_TRUE(sorted.contains(QStringLiteral("Results sorted by First Name"))) << sorted.toStdString();
    EXPECT_TRUE(sorted.contains(person)) << sorted.toStdString();
    // Sorting leaves the frame at the address of the kept result.
    EXPECT_EQ(testkit::frameLocation(page(), kMainFrame), TestCatalogue::keptResultUrl(searches));
}

// The folder is closed to writing before the search, so the result page has to be kept elsewhere
// and still find the catalogue's pictures and styles.
TEST_F(EndToEndTest, catalogueTheReaderCannotWriteTo_showsThePageFromTheReadersFolder_withTheCataloguesLook)
{
    const QString band = catalogue.firstMatch("index_b.html", R"(<a href="b\d+\.html#[^"]+">([A-Za-z ]{3,})</a>)");
    ASSERT_FALSE(band.isEmpty()) << "no band entry on index_b.html";
    // Has to come before the folder is made read-only. With the old page gone, a result.html found
    // there at the end could only come from this search.
    catalogue.files().remove("result.html");
    const testkit::ReaderCache cache;
    const testkit::ReadOnlyFolder installed(catalogue.files().folder());
    // Held in an optional so that it can be ended by reset() before the test looks at the files
    // itself, and not only at the end of the scope.
    std::optional<testkit::ReaderFileAccess> asReader(std::in_place);

    ASSERT_TRUE(search("optBandNames", band));
    const QString shown = frameText();
    EXPECT_TRUE(shown.contains(band)) << shown.toStdString();
    // The page's relative links lead into the catalogue: its style sheet and its pictures.
    EXPECT_TRUE(testkit::waitForJs(page(), QStringLiteral("(function () {"
                                                          " var d = window.frames['mainFrame'].document;"
                                                          " var pictures = Array.from(d.images);"
                                                          " return d.styleSheets.length > 0"
                                                          "  && d.styleSheets[0].cssRules.length > 0"
                                                          "  && pictures.length > 0"
                                                          "  && pictures.every(p => p.complete && p.naturalWidth > 0);"
                                                          " })()")));
    // The frame shows the same address as for a page kept in the catalogue, although the file lies
    // in the reader's folder.
    EXPECT_EQ(testkit::frameLocation(page(), kMainFrame), TestCatalogue::keptResultUrl(searches));
    // The page from the reader's folder is lit as the catalogue's own would be.
    const auto* findBar = program->browserWindow()->findChild<FindBar*>(QStringLiteral("fraFind"));
    const auto* findText = program->browserWindow()->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    EXPECT_TRUE(testkit::waitUntil(
        [&] { return findBar->isVisible() && findText->text() == band && findBar->matchesText().startsWith(u"1 of "); },
        "the find bar on the result page"));
    asReader.reset();

    // Nothing was written into the catalogue; the next check finds the page in the reader's folder
    // instead.
    EXPECT_FALSE(catalogue.files().exists("result.html"));
    const std::string own = readerResultFolder(catalogue.files().folder()).value();
    // The name is made of plain letters and spaces, so it can be looked for in the file's raw
    // bytes without decoding them.
    EXPECT_NE(testkit::readBytes(own + "/result.html").find(band.toStdString()), std::string::npos);
}

// The close arrives while the search is still on the call stack, so the search has to stop and
// return before the window and the dialog are deleted.
TEST_F(EndToEndTest, closingTheBrowserDuringASearch_stopsTheSearchAndEndsTheProgram)
{
    // These pointers turn null when their objects are deleted, which is how the end of the test
    // sees that both are gone.
    QPointer<BrowserWindow> window = program->browserWindow();
    QPointer<SearchDialog> dialog = program->searchDialog();
    QSignalSpy ended(program.get(), &Application::ended);
    // Removed so that finding the file afterwards proves that the search had started writing.
    catalogue.files().remove("result.html");
    // The reader closes the window while the search gives the window system its turn.
    QTimer::singleShot(0, window, [window] { window->close(); });

    QTest::keyClicks(dialogControl<QComboBox>("cboSearchText")->lineEdit(), QStringLiteral("the"));
    // The whole search runs inside this click. The timer set above fires when the search lets
    // events through, so the program has already ended by the time the click returns, and no wait
    // is needed.
    QTest::mouseClick(dialogControl<QPushButton>("cmdStartSearch"), Qt::LeftButton);
    EXPECT_EQ(ended.size(), 1);
    ASSERT_TRUE(catalogue.files().exists("result.html")) << "the search had begun";
    // A finished page ends with these closing tags; without them, the writing was cut short.
    EXPECT_FALSE(catalogue.files().read("result.html").ends_with("</BODY></HTML>\r\n")) << "and stopped early";
    // Objects given to deleteLater() go only when their delete event is handled, and no event loop
    // runs here to do that. The null receiver means the events of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dialog.isNull());
    // The window's width is stored even when the close interrupts a search.
    EXPECT_EQ(settings.stored(QStringLiteral("MainWidth")), QStringLiteral("6500"));
}

} // namespace
} // namespace morvane
