/*
 * Prints pages through the browser window and reads the PDF files that come out, with pdfinfo and
 * pdftotext as well as with Qt's own PDF reader. One fixture shows a copy of the bundled
 * catalogue, whose long pages give several sheets; the other uses the small test catalogue for the
 * dialog, file modes and names. Printing ends with the signal printFinished, so a test sets up a
 * spy, starts the print and waits before it opens the file. Other tests call the file name,
 * running head and sheet drawing helpers directly, without a window.
 */
#include "shell/darkpages/darkpages.h"
#include "shell/printing/pageprinter.h"
#include "shell/printing/runningheads.h"
#include "shell/web/catalogueaddress.h"
#include "shell/web/catalogueschemehandler.h"
#include "shell/web/profilesetup.h"
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/screencolours.h"
#include "tests/support/bundledcatalogue.h"
#include "tests/support/process.h"
#include "tests/support/qtprinting.h"
#include "tests/support/scopedenvironment.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPageRanges>
#include <QPainter>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include <sys/stat.h>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;

// Prints what the browser window reads on a PDF file at `path`, and answers whether it went well.
testing::AssertionResult printToPdf(BrowserWindow* window, const QString& path)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The spy must exist before the print starts, or a signal sent early would be lost. The
    // printer above lives until the function returns, which is after the print has ended or the
    // wait has run out.
    QSignalSpy printed(window, &BrowserWindow::printFinished);
    window->printPage(printer);
    if (!testkit::received(printed)) {
        return testing::AssertionFailure() << "the print never finished";
    }
    // The signal's first argument tells whether the print succeeded; its arrival alone tells only
    // that it is over.
    if (!printed.at(0).at(0).toBool()) {
        return testing::AssertionFailure() << "the print failed";
    }
    return testing::AssertionSuccess();
}

// Presses the mouse button on the element `selector` of the frame `frameName`, as the reader
// does, and waits until the frame has felt it.
testing::AssertionResult clickInFrame(QWebEngineView* view, const QString& frameName, const QString& selector)
{
    // The flag is kept in the outer page and set back to false first, so a click from an earlier
    // call cannot be taken for this one.
    testkit::runJs(view->page(), QStringLiteral("window.pressed = false;"
                                                "window.frames[%1].addEventListener('mousedown',"
                                                "  function () { window.pressed = true; }); true")
                                     .arg(testkit::quoted(frameName)));
    // An element's rectangle is relative to its own frame, so the frame's place in the outer page
    // is added. A frame 200 down with an element 30 down in it and 20 high gives 200 + 30 + 10 =
    // 240. An element that is not found gives an empty list.
    const QVariantList centre =
        testkit::runJs(view->page(), QStringLiteral("(function () { var frame = window.frames[%1];"
                                                    "  var element = frame.document.querySelector(%2);"
                                                    "  if (!element) { return []; }"
                                                    "  var outer = frame.frameElement.getBoundingClientRect();"
                                                    "  var inner = element.getBoundingClientRect();"
                                                    "  return [outer.left + inner.left + inner.width / 2,"
                                                    "          outer.top + inner.top + inner.height / 2]; })()")
                                         .arg(testkit::quoted(frameName), testkit::quoted(selector)))
            .toList();
    if (centre.size() != 2) {
        return testing::AssertionFailure() << "no " << selector.toStdString() << " in " << frameName.toStdString();
    }
    // The script counts in CSS pixels and the click in widget pixels: at a zoom of 1.25 the point
    // 100 lies at 125.
    const QPoint at(qRound(centre[0].toDouble() * view->zoomFactor()),
                    qRound(centre[1].toDouble() * view->zoomFactor()));
    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, Qt::NoModifier, at);
    // The click reaches the page asynchronously; only when the frame's listener has run is it
    // certain that the press was felt there.
    return testkit::waitForJs(view->page(), QStringLiteral("window.pressed"));
}

// What pdfinfo and pdftotext, the readers of PDF files most systems have, make of the file.
struct PdfReading {
    // Stays 0 when pdfinfo prints no line with the number of pages, so a test that expects a
    // minimum fails.
    int pages = 0;
    std::string text; // in lower case
};

PdfReading readPdf(const QString& path)
{
    const std::string file = QFile::encodeName(path).toStdString();
    PdfReading reading;
    const testkit::ProcessResult info = testkit::runExecutable("pdfinfo", {file});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    std::smatch pages;
    if (std::regex_search(info.out, pages, std::regex("Pages: +([0-9]+)"))) {
        reading.pages = std::stoi(pages[1]);
    }
    const testkit::ProcessResult text = testkit::runExecutable("pdftotext", {"-enc", "UTF-8", file, "-"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // The style sheet writes some headings in capitals.
    reading.text = QString::fromStdString(text.out).toLower().toStdString();
    return reading;
}

// The text pdftotext reads on page `page` (counted from 1) of the PDF file at `path`.
std::string pageText(const QString& path, int page)
{
    // The same number is given as the first and the last page, which limits the text to that one
    // sheet. Unlike in readPdf() the case is kept, as the running heads are compared exactly.
    const std::string number = std::to_string(page);
    const testkit::ProcessResult text =
        testkit::runExecutable("pdftotext", {"-enc", "UTF-8", "-f", number, "-l", number,
                                             QFile::encodeName(path).toStdString(), "-"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    return text.out;
}

// A browser window on a copy of the bundled catalogue, whose pages are longer than the window.
class BundledPrintTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The profile must know the scheme handler before the window loads anything through it,
        // and the window is built on the finished profile.
        setUpCatalogueProfile(*profile, schemeHandler);
        window = new BrowserWindow(*profile, addresses, BrowserActions{[] {}, [] {}, [] {}, [](const QString&) {}},
                                   darkPages);
        // The spy is set before the window is shown, so the load of the starting page cannot slip
        // past it.
        QSignalSpy loaded(window->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser"))->page(),
                          &QWebEnginePage::loadFinished);
        window->setStartingAddress(catalogue.folder() + QStringLiteral("/morvane.html"));
        window->show();
        ASSERT_TRUE(testkit::received(loaded));
    }

    void TearDown() override
    {
        // The window goes while the profile, the handler and the dark pages setting still exist,
        // since its page uses them; the fixture's members are destroyed after this. The next line
        // carries out deletions that were put off until the event loop would run.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWebEngineView* view() const { return window->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser")); }
    QString pdfPath() const { return output.filePath(QStringLiteral("page.pdf")); }

    // The reader opens the index of the bands under B from the letters in the left frame.
    testing::AssertionResult openBandsUnderB() const
    {
        // The start page must have settled first, or its own load could still replace the page
        // that the click opens. Each later step runs only when the one before it succeeded.
        testing::AssertionResult shown =
            testkit::waitForFrame(view()->page(), kMainFrame, QStringLiteral("morvane://catalogue/welcome.html"));
        if (shown) {
            shown = clickInFrame(view(), QStringLiteral("navFrame"), QStringLiteral("a[href='index_b.html']"));
        }
        if (shown) {
            shown =
                testkit::waitForFrame(view()->page(), kMainFrame, QStringLiteral("morvane://catalogue/index_b.html"));
        }
        if (shown) {
            // The frame's address changes before the window has heard of the end of the load;
            // printing and keys are tried only once the page is idle.
            shown = restsAfterItsLoad();
        }
        return shown;
    }

    // The reader's documents folder, as the desktop names it, is `folder` while the answer lives.
    std::unique_ptr<testkit::ScopedEnvironment> documentsFolderAt(const QString& folder) const
    {
        // Qt reads the documents folder from user-dirs.dirs in the directory XDG_CONFIG_HOME
        // names. The file is written into a folder of the test's own, so the settings of the
        // person running the tests are neither read nor changed.
        QFile dirs(userDirs.filePath(QStringLiteral("user-dirs.dirs")));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(folder) + "\"\n");
        // Closed before the folder is asked for below, so that the line is on the disk and not
        // still in the buffer.
        dirs.close();
        auto configHome =
            std::make_unique<testkit::ScopedEnvironment>("XDG_CONFIG_HOME",
                                                         QFile::encodeName(userDirs.path()).toStdString());
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), folder);
        // The caller has to keep the answer: as soon as it is destroyed the earlier environment is
        // back, and a dialog opened later would propose another folder.
        return configHome;
    }

    // Ctrl+P, as the reader presses it.
    QPrintDialog* openPrintDialog() const
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // A key goes to the widget with the focus, as on a real desktop; the window itself takes
        // it when no widget has the focus.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.data(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(testkit::waitUntil([this] { return window->findChild<QPrintDialog*>() != nullptr; },
                                       "the print dialog"));
        return window->findChild<QPrintDialog*>();
    }

    // The page has heard of every frame's load.
    testing::AssertionResult restsAfterItsLoad() const
    {
        return testkit::waitUntil([this] { return !qobject_cast<CataloguePage*>(view()->page())->isBusy(); },
                                  "an idle page");
    }

    // The order of these members matters: the addresses are built from the catalogue's folder and
    // the handler from the addresses. Destruction runs the other way, so the profile goes before
    // the handler it uses, and the handler before its addresses.
    testkit::TempSettings settings;
    DarkPages darkPages{[] { return false; }};
    testkit::BundledCatalogue catalogue;
    CatalogueAddress addresses{catalogue.folder()};
    CatalogueSchemeHandler schemeHandler{addresses};
    std::unique_ptr<QWebEngineProfile> profile = std::make_unique<QWebEngineProfile>();
    QPointer<BrowserWindow> window;
    QTemporaryDir output;
    QTemporaryDir userDirs;
};

TEST_F(BundledPrintTest, printsThePageOfTheContentFrameWhole_overAsManySheetsAsItTakes)
{
    ASSERT_TRUE(openBandsUnderB());
    // More than three windows high, so a print that took just the visible part could not pass the
    // checks below.
    ASSERT_GT(
        testkit::runJs(view()->page(), QStringLiteral("window.frames['mainFrame'].document.body.scrollHeight")).toInt(),
        3 * view()->height())
        << "a page far longer than the window";
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    const PdfReading pdf = readPdf(pdfPath());
    EXPECT_GE(pdf.pages, 4);
    // The first band is read from the catalogue's own page, so this test does not depend on which
    // band that is.
    const QString first = catalogue.firstMatch("index_b.html", "<a href=\"b01\\.html#[^\"]*\">([^<]*)</a>");
    ASSERT_FALSE(first.isEmpty());
    // The text from the PDF is in lower case, so what is looked for is too.
    for (const std::string& text :
         {first.toLower().toStdString(), std::string("buskada combo"), std::string("201 bands")}) {
        EXPECT_NE(pdf.text.find(text), std::string::npos) << text << " in\n" << pdf.text.substr(0, 2000);
    }
    // The line that ends the page, far below anything the window showed at once.
    EXPECT_NE(pdf.text.find("a reference catalogue of bands, line-ups and records"), std::string::npos);
    // The heading of the left frame must be missing, which shows that one frame was printed and
    // not the frameset.
    EXPECT_EQ(pdf.text.find("bands a\u2013z"), std::string::npos) << "nothing of the left frame";
}

TEST_F(BundledPrintTest, afterAClickInTheLeftFrame_printsTheLeftFrame_untilTheContentFrameShowsAnotherPage)
{
    ASSERT_TRUE(openBandsUnderB());
    // The heading is no link: the click moves the focus to the left frame but leaves the content
    // frame on its page, so what is printed depends on the frame last used.
    ASSERT_TRUE(clickInFrame(view(), QStringLiteral("navFrame"), QStringLiteral("p.navhead")));
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    PdfReading pdf = readPdf(pdfPath());
    EXPECT_NE(pdf.text.find("bands a\u2013z"), std::string::npos) << pdf.text;
    EXPECT_EQ(pdf.text.find("buskada combo"), std::string::npos);

    // This click is in the left frame again, yet the page it opens in the content frame has to
    // become the one that is printed.
    ASSERT_TRUE(clickInFrame(view(), QStringLiteral("navFrame"), QStringLiteral("a[href='index_c.html']")));
    ASSERT_TRUE(testkit::waitForFrame(view()->page(), kMainFrame, QStringLiteral("morvane://catalogue/index_c.html")));
    ASSERT_TRUE(restsAfterItsLoad());
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    pdf = readPdf(pdfPath());
    EXPECT_NE(pdf.text.find("bands \u2013 c"), std::string::npos) << pdf.text.substr(0, 2000);
    EXPECT_EQ(pdf.text.find("bands a\u2013z"), std::string::npos);
}

// The first sheet of the PDF file at `path` as a picture, or none when it cannot be read as a PDF.
QImage firstSheet(const QString& path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() == 0) {
        return {};
    }
    // One size and one pixel format for each picture, so two of them can be compared pixel by
    // pixel with ==.
    return document.render(0, QSize(850, 1100)).convertToFormat(QImage::Format_RGB32);
}

TEST_F(BundledPrintTest, whileThePagesAreShownDark_printsThemLight_asWithoutDarkPages)
{
    ASSERT_TRUE(openBandsUnderB());
    // The print made without dark pages comes first and is what the later one is measured against.
    // Both go to the same file, so the picture is taken before it is written over.
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    const QImage light = firstSheet(pdfPath());
    ASSERT_FALSE(light.isNull());

    darkPages.action()->trigger();
    ASSERT_TRUE(darkPages.isOn());
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    const QImage printed = firstSheet(pdfPath());
    const testkit::TextColours colours = testkit::textColoursIn(printed, printed.rect());
    // The comparison at the end would also hold if both prints were dark, so the ground colour and
    // the contrast are checked by themselves.
    EXPECT_FALSE(testkit::isDark(colours.ground)) << colours.ground.name().toStdString();
    EXPECT_GE(colours.contrast(), 4.5);
    EXPECT_EQ(printed, light);
}

TEST_F(BundledPrintTest, printDialog_proposesThePagesTitleAsAPdfFileInTheDocumentsFolder)
{
    const QString folder = output.filePath(QStringLiteral("Documents"));
    // The folder has to exist: the next test shows that a missing one makes the dialog fall back
    // to the home folder.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Held in a variable to the end of the test, as the dialog asks for the folder when it is
    // opened.
    const auto documents = documentsFolderAt(folder);
    ASSERT_TRUE(openBandsUnderB());
    QPrintDialog* dialog = openPrintDialog();
    ASSERT_NE(dialog, nullptr);
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text(), folder + QStringLiteral("/Morvane Bands \u2013 B.pdf"));
    // The document's name keeps the colon of the title, while the proposed file name above has
    // lost it.
    EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("Morvane: Bands \u2013 B"));
    dialog->reject();
}

TEST_F(BundledPrintTest, printDialog_withoutADocumentsFolder_proposesThePdfFileInTheHomeFolder)
{
    // The folder is named in the desktop's settings but never made on the disk.
    const auto documents = documentsFolderAt(output.filePath(QStringLiteral("no such folder")));
    ASSERT_TRUE(openBandsUnderB());
    QPrintDialog* dialog = openPrintDialog();
    ASSERT_NE(dialog, nullptr);
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text(), QDir::homePath() + QStringLiteral("/Morvane Bands \u2013 B.pdf"));
    dialog->reject();
}

TEST_F(BundledPrintTest, everyPrintedPage_carriesItsTitleAndTheDateAtTheTop_theAddressAndItsNumberAtTheFoot)
{
    ASSERT_TRUE(openBandsUnderB());
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    const int pages = readPdf(pdfPath()).pages;
    ASSERT_GE(pages, 4);
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // The sheets are read one at a time, because a search through the whole text would be content
    // with heads on the first sheet. With five sheets the second must say "Page 2 of 5".
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::string text = pageText(pdfPath(), page);
        for (const std::string& head :
             {std::string("Morvane: Bands \u2013 B"), today, std::string("morvane://catalogue/index_b.html"),
              "Page " + std::to_string(page) + " of " + std::to_string(pages)}) {
            EXPECT_NE(text.find(head), std::string::npos) << head << " in\n" << text;
        }
    }
}

TEST_F(BundledPrintTest, pagesChosenInTheDialog_arePrintedAlone_keepingTheirNumbersAmongAllThePages)
{
    // Printed whole first to learn the number of all pages, which the shorter print must still
    // name.
    ASSERT_TRUE(openBandsUnderB());
    ASSERT_TRUE(printToPdf(window, pdfPath()));
    const int pages = readPdf(pdfPath()).pages;
    ASSERT_GE(pages, 4);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    window->printPage(printer);
    ASSERT_TRUE(testkit::received(printed));
    EXPECT_EQ(readPdf(pdfPath()).pages, 2);
    for (const int page : {2, 3}) {
        const std::string count = "Page " + std::to_string(page) + " of " + std::to_string(pages);
        // Sheet 1 of the new file is page 2 of the whole, hence `page - 1`. With five pages in
        // all, its foot reads "Page 2 of 5" and not "Page 1 of 2".
        EXPECT_NE(pageText(pdfPath(), page - 1).find(count), std::string::npos) << count;
    }
}

TEST_F(BundledPrintTest, drawnForAPrinterThatTakesNoPdf_theSheetsLookAsThePdfsPagesDo)
{
    ASSERT_TRUE(openBandsUnderB());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    window->printPage(printer);
    ASSERT_TRUE(testkit::received(printed));
    QFile printedFile(pdfPath());
    ASSERT_TRUE(printedFile.open(QIODevice::ReadOnly));
    // The finished file serves as the input for drawPages(), so both sides of the comparison come
    // from the same pages.
    const QByteArray pdf = printedFile.readAll();

    // A paged device that is no printer stands for one; it lays its sheets out as the printer did.
    const QString drawnPath = output.filePath(QStringLiteral("drawn.pdf"));
    {
        // The inner block is needed: the writer completes its file when it is destroyed, and the
        // file is loaded right after.
        QPdfWriter sheets(drawnPath);
        sheets.setResolution(150);
        // With another paper size or other margins the same content would land elsewhere, and the
        // comparison below would fail for that reason alone.
        sheets.setPageLayout(printer.pageLayout());
        ASSERT_TRUE(PagePrinter::drawPages(pdf, sheets));
    }
    QPdfDocument printedPages;
    QPdfDocument drawnSheets;
    ASSERT_EQ(printedPages.load(pdfPath()), QPdfDocument::Error::None);
    ASSERT_EQ(drawnSheets.load(drawnPath), QPdfDocument::Error::None);
    // Compared before rendering, since the last page's number is taken from one document and used
    // on both.
    ASSERT_EQ(drawnSheets.pageCount(), printedPages.pageCount());
    const QSize size(300, 424);
    // The first and the last sheet, counted from 0 here, unlike in pageText().
    for (const int page : {0, printedPages.pageCount() - 1}) {
        SCOPED_TRACE(page);
        const QImage expected = printedPages.render(page, size).convertToFormat(QImage::Format_Grayscale8);
        const QImage drawn = drawnSheets.render(page, size).convertToFormat(QImage::Format_Grayscale8);
        std::int64_t difference = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Adds up how far the brightness differs at each point, without regard to the
                // direction, so that lighter and darker points cannot cancel out.
                difference += std::abs(expected.pixelColor(x, y).value() - drawn.pixelColor(x, y).value());
            }
        }
        // This is the mean difference per point on a scale of 0 to 255: 300 times 424 is 127200
        // points, so the sum must stay below 763200. Small differences from drawing letters at
        // another resolution pass, while shifted or missing text raises the mean.
        EXPECT_LT(difference / (size.width() * size.height()), 6) << "the same sheet, in the same place";
    }
}

TEST(RunningHeads, areAddedToAPdfOfAnotherWriter_andAnythingElseIsLeftAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("written.pdf"));
    {
        // The painter is declared after the writer and so ends first; then the writer completes
        // the file, before it is opened for reading below.
        QPdfWriter writer(path);
        QPainter painter(&writer);
        // Well inside the margins, as a page's text is.
        const QPointF inside(writer.width() / 4.0, writer.height() / 2.0);
        painter.drawText(inside, QStringLiteral("Sheet one"));
        writer.newPage();
        painter.drawText(inside, QStringLiteral("Sheet two"));
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Parentheses and backslashes have a meaning of their own inside a PDF text string, so this
    // title comes out whole only if they are escaped. The last argument is asked about pages and
    // here says yes to each.
    const std::optional<QByteArray> headed =
        withRunningHeads(written.readAll(),
                         RunningHeads{QStringLiteral("A (title) \\ here"), QStringLiteral("x.html"),
                                      QStringLiteral("2003-06-09")},
                         QMarginsF(36, 36, 36, 36), [](int) { return true; });
    ASSERT_TRUE(headed);
    const QString headedPath = folder.filePath(QStringLiteral("headed.pdf"));
    QFile out(headedPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(*headed);
    // Closed so that all bytes are on the disk when pdftotext, another process, opens the file.
    out.close();
    EXPECT_NE(pageText(headedPath, 1).find("Sheet one"), std::string::npos);
    // The second sheet is read to show that the head is added beyond the first one.
    EXPECT_NE(pageText(headedPath, 2).find("A (title) \\ here"), std::string::npos) << pageText(headedPath, 2);
    EXPECT_NE(pageText(headedPath, 2).find("Page 2 of 2"), std::string::npos);

    // Nothing at all, a header without pages, and a file cut off after 100 bytes: a PDF keeps the
    // table that locates its parts at the end, so the cut one cannot be understood. For each the
    // answer is empty, which a caller can tell from a result.
    for (const QByteArray& notOne : {QByteArray(), QByteArrayLiteral("%PDF-1.4\nnothing else"), headed->left(100)}) {
        EXPECT_FALSE(withRunningHeads(notOne, RunningHeads{}, QMarginsF(), [](int) { return true; }));
    }
}

TEST(PagePrinterFileName, isTheTitleWithWhatNoSystemTakesInANameTurnedToSpaces)
{
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Morvane: Bands \u2013 B", "Morvane Bands \u2013 B.pdf"},
        {"AC/DC \\ live", "AC DC live.pdf"},
        {"What? \"Now\" <here> | *", "What Now here.pdf"},
        {"Tab\tand\nline", "Tab and line.pdf"},
        {"..hidden", "hidden.pdf"},
        {"", "Morvane.pdf"},
        {" / ", "Morvane.pdf"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(PagePrinter::pdfFileNameFor(QString::fromUtf8(row.title)), QString::fromUtf8(row.name));
    }
    // A long title is cut to 120 characters before the ending is added, so 300 characters give a
    // name of 124 and the ".pdf" is never lost.
    EXPECT_EQ(PagePrinter::pdfFileNameFor(QString(300, QLatin1Char('x'))),
              QString(120, QLatin1Char('x')) + QStringLiteral(".pdf"));
}

// The text of every page of the PDF file at `path`, or "" when it cannot be read as a PDF.
QString pdfText(const QString& path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None) {
        return {};
    }
    QString text;
    for (int page = 0; page < document.pageCount(); ++page) {
        // The line end keeps the last word of one page from running into the first word of the
        // next.
        text += document.getAllText(page).text() + QLatin1Char('\n');
    }
    return text;
}

// Uses the small test catalogue, whose pages a test can rewrite before they are shown.
class PagePrintTest : public BrowserWindowTest {
protected:
    QString pdfPath() const { return output.filePath(QStringLiteral("page.pdf")); }

    QPrintDialog* printDialog() const { return window->findChild<QPrintDialog*>(); }

    // The dialog opens once the page to print is copied.
    QPrintDialog* openedPrintDialog() const
    {
        EXPECT_TRUE(testkit::waitUntil([this] { return printDialog() != nullptr; }, "the print dialog"));
        return printDialog();
    }

    // The start page and its two frames, with text in each: the frameset itself has none.
    testing::AssertionResult showPageToPrint()
    {
        // Written before the window opens the start page, so the content frame shows this text.
        // The \xE9 is a single byte of the catalogue's code page, not UTF-8, and must be printed
        // as "é".
        web.catalogue.write("welcome.html", "<HTML><BODY><P>Welcome to the catalogue</P>"
                                            "<P>Caf\xE9 Orchestra</P></BODY></HTML>\r\n");
        return showOnStartPage();
    }

    QTemporaryDir output;
};

TEST_F(PagePrintTest, printingToAPdfFile_writesThePageOfTheContentFrame)
{
    ASSERT_TRUE(showPageToPrint());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    window->printPage(printer);
    ASSERT_TRUE(testkit::received(printed));
    EXPECT_TRUE(printed.at(0).at(0).toBool());

    QFile pdf(pdfPath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes; this is checked directly, without relying on a
    // reader that may accept other files.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    const QString text = pdfText(pdfPath());
    EXPECT_TRUE(text.contains(QStringLiteral("Welcome to the catalogue"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Caf\u00e9 Orchestra"))) << "in the code page of the catalogue";
    EXPECT_FALSE(text.contains(QStringLiteral("Result"))) << "nothing of the navigation frame: " << text.toStdString();
}

TEST_F(PagePrintTest, aPdfFile_isWrittenUnderTheReadersUmask_andOneThereKeepsItsMode)
{
    ASSERT_TRUE(showPageToPrint());
    const struct {
        const char* name;
        mode_t umask;
        std::optional<mode_t> before; // the mode of the file already there
        mode_t expected;
    } cases[] = {
        {"a new file, others may read", 022, std::nullopt, 0644},
        {"a new file, the reader's alone", 077, std::nullopt, 0600},
        {"a file there", 022, 0640, 0640},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row begins without a file, otherwise the mode left by the row before would be kept
        // and decide the result.
        QFile::remove(pdfPath());
        if (row.before) {
            QFile existing(pdfPath());
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.close();
            ASSERT_EQ(::chmod(QFile::encodeName(pdfPath()).constData(), *row.before), 0);
        }
        // The mask belongs to the whole process. It is set after the existing file has been made,
        // whose mode must not depend on it, and is put back right after the print.
        const mode_t saved = ::umask(row.umask);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
        window->printPage(printer);
        // Kept in a variable instead of asserted here: a failed ASSERT leaves the test at once,
        // and the changed mask would then stay in force for the tests that follow.
        const bool finished = testkit::received(printed);
        ::umask(saved);
        ASSERT_TRUE(finished);
        struct stat file {};
        ASSERT_EQ(::stat(QFile::encodeName(pdfPath()).constData(), &file), 0);
        // Masks out the file type. A new file starts from 0666, less the mask: 022 leaves 0644 and
        // 077 leaves 0600. A file that was there keeps 0640 although the mask 022 would give a new
        // one 0644.
        EXPECT_EQ(file.st_mode & 07777, row.expected);
        EXPECT_TRUE(pdfText(pdfPath()).contains(QStringLiteral("Welcome to the catalogue")));
    }
}

TEST_F(PagePrintTest, aSearchsResultPage_isProposedAndPrintedUnderTheSearchsName)
{
    ASSERT_TRUE(showOnStartPage());
    window->showResult(web.catalogue.path("result.html"), QStringLiteral("john"), QStringLiteral("personnel"));
    // The result must be in the content frame before Ctrl+P is pressed, or the start page would be
    // the one proposed.
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, testkit::TestCatalogue::url("result.html")));
    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_P);
    QPrintDialog* dialog = openedPrintDialog();
    ASSERT_NE(dialog, nullptr);
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(fileName, nullptr);
    // Only the last part of the path is compared, since the folder depends on the machine.
    EXPECT_EQ(QFileInfo(fileName->text()).fileName(), QStringLiteral("Search results - personnel - john.pdf"));
    EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("Search results - personnel - john"));
    fileName->setText(pdfPath());
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    // Found by a part of its text, as the entry for printing to a file may have more words around
    // "PDF".
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    dialog->accept();
    ASSERT_TRUE(testkit::received(printed));
    // The search's name must also stand in the running head on the paper, not just in the dialog.
    EXPECT_NE(pageText(pdfPath(), 1).find("Search results - personnel - john"), std::string::npos)
        << pageText(pdfPath(), 1);
}

TEST_F(PagePrintTest, ctrlP_opensTheSystemPrintDialog_offeringAPdfFile_andCancellingPrintsNothing)
{
    ASSERT_TRUE(showPageToPrint());
    ASSERT_TRUE(activateWithFocusInThePage());
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    press(Qt::CTRL | Qt::Key_P);
    // A guarded pointer, which turns null when the dialog is deleted; the end of the test relies
    // on that.
    QPointer<QPrintDialog> dialog = openedPrintDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    // Only the window being printed from is blocked while the dialog is open.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    EXPECT_GE(printers->findText(QStringLiteral("PDF"), Qt::MatchContains), 0) << "printing to a PDF file is offered";

    // A second Ctrl+P, from the browser window, brings back the same dialog.
    press(Qt::CTRL | Qt::Key_P);
    EXPECT_EQ(window->findChildren<QPrintDialog*>().size(), 1);

    dialog->reject();
    // The dialog is deleted through a deferred event, which runs here at once. Without this call
    // it could still exist when the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // Cancelling is not reported as a failed print: no signal comes and no file is made.
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(PagePrintTest, acceptingTheDialogWithAPdfFileChosen_printsThePageThere)
{
    ASSERT_TRUE(showPageToPrint());
    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_P);
    QPrintDialog* dialog = openedPrintDialog();
    ASSERT_NE(dialog, nullptr);
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(printers != nullptr && fileName != nullptr);
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
    // Set after the PDF entry has been chosen, so that the test's own path is the one in force
    // when the dialog is accepted.
    fileName->setText(pdfPath());

    // The spy is ready before accept(), as accepting is what starts the print.
    QSignalSpy printed(window.data(), &BrowserWindow::printFinished);
    dialog->accept();
    ASSERT_TRUE(testkit::received(printed));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    EXPECT_TRUE(pdfText(pdfPath()).contains(QStringLiteral("Welcome to the catalogue")));
}

} // namespace
} // namespace morvane
