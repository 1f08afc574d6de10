// The personnel and discography result pages in a real web view: the page script must parse
// whatever the catalogue holds, each sort option must rebuild the list in its order, and the sorted
// view's Back link must bring the static list back. Each page is shown both from its file and as
// the program shows it, under its catalogue address in a page kept to the catalogue.

#include "engine/run/searchrun.h"
#include "shell/web/catalogueaddress.h"
#include "shell/web/cataloguepage.h"
#include "shell/web/catalogueschemehandler.h"
#include "shell/web/profilesetup.h"

#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"
#include "tests/support/webwait.h"

#include <QSignalSpy>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::RecordingHost;
using testkit::TempCatalogue;

using Lines = std::vector<std::string>;

// The lines of the list in the results cell, as "link | text", the text as the reader sees it
// (markup gone, spaces kept).
const QString kListedLines = QStringLiteral(R"js(
(function () {
    var cell = document.getElementsByTagName('table')[1].rows[1].cells[1];
    var lines = [], line = '', href = '';
    (function walk(node) {
        for (var n = node.firstChild; n; n = n.nextSibling) {
            if (n.nodeName === 'BR') {
                lines.push(href + ' | ' + line.trim());
                line = '';
                href = '';
            } else if (n.nodeName === 'A') {
                href = n.getAttribute('href');
                line += n.textContent;
            } else if (n.nodeType === Node.TEXT_NODE) {
                line += n.nodeValue;
            } else {
                walk(n);
            }
        }
    })(cell);
    return lines.join('\n');
})()
)js");

// Row 0 of the table whose row 1 holds the list. innerText may break a sentence over lines, so
// runs of white space are made one space and a caption can be found whole.
const QString kSummary =
    QStringLiteral("document.getElementsByTagName('table')[1].rows[0].cells[1].innerText.replace(/\\s+/g, ' ')");

// Undoes the join of kListedLines. An empty answer, as from a script that threw, gives no lines
// and so cannot equal an expected list.
Lines splitLines(const std::string& text)
{
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One option's expectations for checkEverySortOrder(): `option` is the zero-based place in the
// form's sortby group, `caption` a part of the summary, and `lines` the whole list as kListedLines
// gives it, order included.
struct SortCase {
    int option;
    const char* caption;
    Lines lines;
};

enum class Shown { FromItsFile, AsTheProgramShowsIt };

// Runs one search that writes result.html into a temporary folder, then drives that page in one
// web view. writeResultPage() must come first: it makes the folder and, for AsTheProgramShowsIt,
// gives the view its page. checkEverySortOrder() then loads the address and, for each option,
// sorts, compares and goes back. The fixture reads the parameter only in writeResultPage(), so
// both ways of showing the page must match the same lists.
class SortedViewTest : public testing::TestWithParam<Shown> {
protected:
    // Searches `fixture` with one more page added, through the real scope, and returns the page's address.
    QUrl writeResultPage(ScopeKind scope, const char* fixture, const std::string& extraPage,
                         const std::string& extraLines, const char* typed)
    {
        catalogue_ = std::make_unique<TempCatalogue>(fixture);
        catalogue_->write(extraPage, extraLines);
        // The old list is read in full before write() empties the file. The name is added right
        // after its last byte, so the fixture's list must end in a line break or two names would
        // run together.
        catalogue_->write("mainfilelist.txt", catalogue_->read("mainfilelist.txt") + extraPage + "\r\n");
        RecordingHost host;
        // The encoded text is dereferenced, so `typed` must be something encodeSearchText() can
        // encode. The host has no onTurn, so every turn lets the run go on.
        SearchRun run(scope, catalogue_->folder(), *encodeSearchText(typed), host);
        EXPECT_EQ(run.execute().end, RunEnd::Completed);
        const QString resultPage = QString::fromStdString(catalogue_->path("result.html"));
        if (GetParam() == Shown::FromItsFile) {
            return QUrl::fromLocalFile(resultPage);
        }
        // Each step needs the one before: the handler is built from the addresses, the profile is
        // set up with the handler, and the page is created on that profile.
        addresses_ = std::make_unique<CatalogueAddress>(QString::fromStdString(catalogue_->folder()));
        handler_ = std::make_unique<CatalogueSchemeHandler>(*addresses_);
        setUpCatalogueProfile(*profile_, *handler_);
        // The view owns the page as its parent and is destroyed before profile_, which must
        // outlive its pages.
        auto* page = new CataloguePage(profile_.get(), &view_);
        // Takes effect for a document that names no encoding itself.
        page->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
        view_.setPage(page);
        return addresses_->urlFor(resultPage);
    }

    QVariant runJs(const QString& script) { return testkit::runJs(page(), script); }

    std::string text(const QString& script) { return runJs(script).toString().toStdString(); }

    // Calls `start` and waits for the main frame load it starts; true when that load succeeded.
    bool runAndWaitForLoad(const std::function<void()>& start)
    {
        // Made before `start` runs, so that a load which ends quickly is still recorded.
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        start();
        // Without a signal there is no first entry to take, so a timeout answers false just as a
        // failed load does. Argument 0 is loadFinished's success flag.
        return testkit::received(finished) && finished.takeFirst().at(0).toBool();
    }

    bool load(const QUrl& url)
    {
        return runAndWaitForLoad([&] { page()->load(url); });
    }

    // Checks the option, presses Sort Results as the reader would, and waits for the sorted view.
    void sortBy(int option)
    {
        runJs(QStringLiteral("document.forms[0].sortby[%1].checked = true; "
                             "document.forms[0].sortresults.click(); true")
                  .arg(option));
        // A fatal failure here leaves sortBy() only; checkEverySortOrder() still goes on to its
        // comparisons.
        ASSERT_TRUE(testkit::waitUntil([this] { return sortedViewShown(); }, "the sorted view"));
    }

    bool sortedViewShown()
    {
        // The body is tested first, because reading innerText of a null body would throw. The
        // static page has a form, so its absence together with the caption tells the sorted view
        // apart.
        return runJs(QStringLiteral("document.body !== null && document.forms.length === 0 && "
                                    "document.body.innerText.indexOf('Results sorted by') >= 0"))
            .toBool();
    }

    bool pressBack()
    {
        // Takes the first link with a javascript: address. If there is none, the script throws, no
        // load starts and the wait ends in false.
        return runAndWaitForLoad([this] {
            runJs(QStringLiteral("document.querySelector('a[href^=\"javascript:\"]').click(); true"));
        });
    }

    // For each option: the static list as written, the sorted view in that option's order with its
    // caption, and the static list again after the sorted view's Back link.
    void checkEverySortOrder(const QUrl& url, const Lines& staticList, const std::vector<SortCase>& cases)
    {
        ASSERT_TRUE(load(url));
        // The static page holds one blob.gif for each line, seven in either test; the sorted view
        // must hold none.
        ASSERT_EQ(runJs(QStringLiteral("document.querySelectorAll('img[src=\"blob.gif\"]').length")).toInt(),
                  static_cast<int>(staticList.size()));
        for (const SortCase& c : cases) {
            SCOPED_TRACE(c.caption);
            // From the second option on, this also proves that the last Back restored the whole
            // list in its written order. The check after the loop does the same for the final
            // option.
            EXPECT_EQ(splitLines(text(kListedLines)), staticList);
            sortBy(c.option);
            const std::string summary = text(kSummary);
            EXPECT_NE(summary.find(c.caption), std::string::npos) << summary;
            EXPECT_EQ(splitLines(text(kListedLines)), c.lines);
            EXPECT_EQ(runJs(QStringLiteral("document.querySelectorAll('img[src=\"blob.gif\"]').length")).toInt(), 0);
            ASSERT_TRUE(pressBack());
            EXPECT_EQ(runJs(QStringLiteral("document.forms.length")).toInt(), 1);
            // Back must return to the very address first loaded, whether file or catalogue.
            EXPECT_EQ(page()->url(), url);
        }
        EXPECT_EQ(splitLines(text(kListedLines)), staticList);
    }

    QWebEnginePage* page() { return view_.page(); }

    // Declared first, so that they outlive the view's pages.
    std::unique_ptr<TempCatalogue> catalogue_;
    std::unique_ptr<CatalogueAddress> addresses_;
    // Destruction runs in reverse: the view with its page, the profile, this handler, the
    // addresses it was built from, and the folder last.
    std::unique_ptr<CatalogueSchemeHandler> handler_;
    std::unique_ptr<QWebEngineProfile> profile_ = std::make_unique<QWebEngineProfile>();
    QWebEngineView view_;
};

// The personnel search for "bel" over the fixture and one more band whose member's name holds a
// script end tag; the other values hold a double quote, a backslash and tags.
const Lines kPersonnelStaticList = {
    "p1.html#kestrel | Kestrel Mile - Mara Belquist - vocals",
    "p1.html#kestrel | Kestrel Mile - Ivo van der Belk - 12\" steel guitar",
    "p1.html#lantern | The 'Lantern' Choir - Nell Arbel) - keys\\synth",
    "p1.html#lantern | The 'Lantern' Choir - Isobel - guitar (lead)",
    "p2.html#marrow | Marrow Tide - Sef 'Kettle' Belano - drums",
    "p3.html#quarry | Quarry Hollow - Corin Abel - fiddle",
    "p4.html#wren | Wren Hollow - Ada  Bell - theremin",
};

// A last name is the final word, so "Ivo van der Belk" sorts under Belk: by last name the order is
// Abel, Arbel), Belano, Belk, Bell, Belquist. Isobel has no last name and comes before them all;
// the space that joins the empty part gives her line two spaces before the dash, where the static
// list has one. "The" counts in a band's name, so The 'Lantern' Choir stands between Quarry Hollow
// and Wren Hollow.
const std::vector<SortCase> kPersonnelOrders = {
    {0,
     "Results sorted by Band Name, then Last Name, First Name and Instrument.",
     {"p1.html#kestrel | Kestrel Mile - Ivo van der Belk - 12\" steel guitar",
      "p1.html#kestrel | Kestrel Mile - Mara Belquist - vocals",
      "p2.html#marrow | Marrow Tide - Sef 'Kettle' Belano - drums",
      "p3.html#quarry | Quarry Hollow - Corin Abel - fiddle",
      "p1.html#lantern | The 'Lantern' Choir - Isobel  - guitar (lead)",
      "p1.html#lantern | The 'Lantern' Choir - Nell Arbel) - keys\\synth",
      "p4.html#wren | Wren Hollow - Ada  Bell - theremin"}},
    {1,
     "Results sorted by First Name, then Last Name, Band Name and Instrument.",
     {"p4.html#wren | Wren Hollow - Ada  Bell - theremin", "p3.html#quarry | Quarry Hollow - Corin Abel - fiddle",
      "p1.html#lantern | The 'Lantern' Choir - Isobel  - guitar (lead)",
      "p1.html#kestrel | Kestrel Mile - Ivo van der Belk - 12\" steel guitar",
      "p1.html#kestrel | Kestrel Mile - Mara Belquist - vocals",
      "p1.html#lantern | The 'Lantern' Choir - Nell Arbel) - keys\\synth",
      "p2.html#marrow | Marrow Tide - Sef 'Kettle' Belano - drums"}},
    {2,
     "Results sorted by Last Name, then First Name, Band Name and Instrument.",
     {"p1.html#lantern | The 'Lantern' Choir - Isobel  - guitar (lead)",
      "p3.html#quarry | Quarry Hollow - Corin Abel - fiddle",
      "p1.html#lantern | The 'Lantern' Choir - Nell Arbel) - keys\\synth",
      "p2.html#marrow | Marrow Tide - Sef 'Kettle' Belano - drums",
      "p1.html#kestrel | Kestrel Mile - Ivo van der Belk - 12\" steel guitar",
      "p4.html#wren | Wren Hollow - Ada  Bell - theremin", "p1.html#kestrel | Kestrel Mile - Mara Belquist - vocals"}},
    {3,
     "Results sorted by Instrument, then Last Name, First Name and Band Name.",
     {"p1.html#kestrel | Kestrel Mile - Ivo van der Belk - 12\" steel guitar",
      "p2.html#marrow | Marrow Tide - Sef 'Kettle' Belano - drums",
      "p3.html#quarry | Quarry Hollow - Corin Abel - fiddle",
      "p1.html#lantern | The 'Lantern' Choir - Isobel  - guitar (lead)",
      "p1.html#lantern | The 'Lantern' Choir - Nell Arbel) - keys\\synth",
      "p4.html#wren | Wren Hollow - Ada  Bell - theremin", "p1.html#kestrel | Kestrel Mile - Mara Belquist - vocals"}},
};

// An HTML parser ends a script block at the first </script>, even inside a string literal. If the
// search wrote the added name into the page's script unchanged, the script would break there and
// sorting would fail for every band, not just this one.
TEST_P(SortedViewTest, personnelPageSortsByEachOptionAndGoesBack)
{
    // The anchor gives the link p4.html#wren, and the heading gives the band. Dropping the tag
    // from "Ada </script> Bell" leaves both spaces around it, hence "Ada  Bell" in the expected
    // lines.
    const QUrl url = writeResultPage(ScopeKind::PersonnelListings, "personnel", "p4.html",
                                     TempCatalogue::crlf({
                                         "<a name=\"wren\"></a>",
                                         "<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, "
                                         "sans-serif\"><b>Wren Hollow</b></font></h3>",
                                         "<TABLE>",
                                         "<TD WIDTH=250><B>Personnel</B></TD>",
                                         "<TD WIDTH=250>Ada </script> Bell</TD>",
                                         "<TD WIDTH=150>theremin</TD>",
                                         "</TABLE>",
                                     }),
                                     "bel");
    checkEverySortOrder(url, kPersonnelStaticList, kPersonnelOrders);
}

// The discography search for "moon" over the fixture and one more band whose title holds a script
// end tag; the other values hold double quotes, a backslash, a bold label and an entity.
const Lines kDiscographyStaticList = {
    "d1.html#harbour | Harbour Static - Moon Over Pellow Gull GL 201 1971",
    "d1.html#harbour | Harbour Static - Moonwake / \"Live\" at the Quay Gull GS 9 1972",
    "d1.html#harbour | Harbour Static - Half Moon 12\" Mix Gull 12GL 3 1983",
    "d2.html#quill | Quill & Ember - Moonlit\\Back Roads Ferrow FR 88 1994",
    "d2.html#quill | Quill & Ember - Ember Days Ferrow FR 90 1996",
    "d3.html#tarn | Tarn Ellery - Moon Ferry private 2001",
    "d4.html#umber | Umber Vale - Moon  Tango Kite KT 5 1962",
};

// The layout changes with the option: option 0 shows year and label before the title, the others
// show title and label before the year. Visible text alone does not explain every place: Gull GS 9
// is expected ahead of Ferrow FR 88 and of Gull 12GL 3, so do not rearrange these lists
// alphabetically. "Moon  Tango", with two spaces, comes before "Moon Ferry" although T follows F.
// Captions are matched letter for letter, "Lable" included.
const std::vector<SortCase> kDiscographyOrders = {
    {0,
     "Results sorted by Band Name, then Label, Year and Title.",
     {"d1.html#harbour | Harbour Static - 1972 Gull GS 9 - Moonwake / \"Live\" at the Quay",
      "d1.html#harbour | Harbour Static - 1983 Gull 12GL 3 - Half Moon 12\" Mix",
      "d1.html#harbour | Harbour Static - 1971 Gull GL 201 - Moon Over Pellow",
      "d2.html#quill | Quill & Ember - 1994 Ferrow FR 88 - Moonlit\\Back Roads",
      "d2.html#quill | Quill & Ember - 1996 Ferrow FR 90 - Ember Days",
      "d3.html#tarn | Tarn Ellery - 2001 private - Moon Ferry",
      "d4.html#umber | Umber Vale - 1962 Kite KT 5 - Moon  Tango"}},
    {1,
     "Results sorted by Title, then Band Name, Label and Year.",
     {"d2.html#quill | Quill & Ember - Ember Days Ferrow FR 90 - 1996",
      "d1.html#harbour | Harbour Static - Half Moon 12\" Mix Gull 12GL 3 - 1983",
      "d4.html#umber | Umber Vale - Moon  Tango Kite KT 5 - 1962",
      "d3.html#tarn | Tarn Ellery - Moon Ferry private - 2001",
      "d1.html#harbour | Harbour Static - Moon Over Pellow Gull GL 201 - 1971",
      "d2.html#quill | Quill & Ember - Moonlit\\Back Roads Ferrow FR 88 - 1994",
      "d1.html#harbour | Harbour Static - Moonwake / \"Live\" at the Quay Gull GS 9 - 1972"}},
    {2,
     "Results sorted by Lable, then Band Name, Title and Year.",
     {"d1.html#harbour | Harbour Static - Moonwake / \"Live\" at the Quay Gull GS 9 - 1972",
      "d2.html#quill | Quill & Ember - Moonlit\\Back Roads Ferrow FR 88 - 1994",
      "d2.html#quill | Quill & Ember - Ember Days Ferrow FR 90 - 1996",
      "d1.html#harbour | Harbour Static - Half Moon 12\" Mix Gull 12GL 3 - 1983",
      "d1.html#harbour | Harbour Static - Moon Over Pellow Gull GL 201 - 1971",
      "d4.html#umber | Umber Vale - Moon  Tango Kite KT 5 - 1962",
      "d3.html#tarn | Tarn Ellery - Moon Ferry private - 2001"}},
    {3,
     "Results sorted by Year, then Band Name, Title and Label.",
     {"d4.html#umber | Umber Vale - Moon  Tango Kite KT 5 - 1962",
      "d1.html#harbour | Harbour Static - Moon Over Pellow Gull GL 201 - 1971",
      "d1.html#harbour | Harbour Static - Moonwake / \"Live\" at the Quay Gull GS 9 - 1972",
      "d1.html#harbour | Harbour Static - Half Moon 12\" Mix Gull 12GL 3 - 1983",
      "d2.html#quill | Quill & Ember - Moonlit\\Back Roads Ferrow FR 88 - 1994",
      "d2.html#quill | Quill & Ember - Ember Days Ferrow FR 90 - 1996",
      "d3.html#tarn | Tarn Ellery - Moon Ferry private - 2001"}},
};

// The added row becomes "Moon  Tango Kite KT 5 1962" in the static list: title, label and year in
// cell order, without the 45 of the first cell. The script end tag sits in the title this time.
TEST_P(SortedViewTest, discographyPageSortsByEachOptionAndGoesBack)
{
    const QUrl url = writeResultPage(ScopeKind::Discographies, "discography", "d4.html",
                                     TempCatalogue::crlf({
                                         "<a name=\"umber\"></a>",
                                         "<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, "
                                         "sans-serif\"><b>Umber Vale</b></font></h3>",
                                         "<TABLE>",
                                         "<TR>",
                                         "<TD WIDTH=50><B>45</B></TD>",
                                         "<TD WIDTH=300>Moon </script> Tango</TD>",
                                         "<TD WIDTH=250>Kite KT 5</TD>",
                                         "<TD>1962</TD>",
                                         "</TR>",
                                         "</TABLE>",
                                     }),
                                     "moon");
    checkEverySortOrder(url, kDiscographyStaticList, kDiscographyOrders);
}

INSTANTIATE_TEST_SUITE_P(Pages, SortedViewTest, testing::Values(Shown::FromItsFile, Shown::AsTheProgramShowsIt),
                         [](const auto& info) {
                             // The name ends the test's full name, as in
                             // personnelPageSortsByEachOptionAndGoesBack/FromItsFile. Another
                             // value of Shown would need a name of its own here, since googletest
                             // rejects duplicates.
                             return std::string(info.param == Shown::FromItsFile ? "FromItsFile"
                                                                                 : "AsTheProgramShowsIt");
                         });

} // namespace
} // namespace morvane
