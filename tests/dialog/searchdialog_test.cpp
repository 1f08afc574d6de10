/*
 * Drives the Search dialog with keys and clicks and checks what it shows, what it hands to the
 * viewer and what it writes to result.html. A test makes a temporary catalogue, opens a
 * DialogDriver on its folder, searches, then compares the dialog's look, the viewer's records and
 * the page's bytes with what it expects. A press runs the whole search before it returns, so a
 * test that wants to act in mid-search does so from a DuringYields callback, numbered from 1.
 * After a failure the first press only resets the dialog; the next one searches.
 */
#include "dialog/searchdialog.h"

#include "engine/files/resultfolder.h"
#include "tests/dialog/bandpages.h"
#include "tests/dialog/paintlog.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/dialoglook.h"
#include "tests/support/duringyields.h"
#include "tests/support/filelock.h"
#include "tests/support/golden.h"
#include "tests/support/qtprinting.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/tempcatalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace morvane {
namespace {

using testkit::atRest;
using testkit::DialogLook;
using testkit::DuringYields;
using testkit::failedReported;
using testkit::FileLock;
using testkit::golden;
using testkit::kTooShort;
using testkit::lookOf;
using testkit::PaintLog;
using testkit::pathToRoot;
using testkit::ReaderCache;
using testkit::ReaderFileAccess;
using testkit::ReadOnlyFolder;
using testkit::searching;
using testkit::sameBytes;
using testkit::TempCatalogue;
using testkit::writeBandPages;

// Text as GoogleTest prints it, for the failure messages put together by hand below.
std::string printed(const QString& text)
{
    return testing::PrintToString(text);
}

// The three lists grow together, so the same index in each belongs to the same call.
class RecordingViewer final : public ResultViewer {
public:
    std::vector<QString> shown;
    std::vector<QString> searchTexts; // the text each shown page was searched for
    std::vector<QString> scopes;      // and the scope it was searched in
    std::function<void()> onShow;

    void showResult(const QString& resultPage, const QString& searchText, const QString& scope) override
    {
        shown.push_back(resultPage);
        searchTexts.push_back(searchText);
        scopes.push_back(scope);
        // Runs after the call is recorded, so a callback already finds its page in `shown`. The
        // test is needed because calling an empty std::function throws.
        if (onShow) {
            onShow();
        }
    }
};

// Carries out the deletions posted with deleteLater, for every object, at a moment the test picks.
// This lets a test check first that a closed dialog still exists and then that it is gone.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One Search dialog on screen with a viewer that records what it is asked to show.
class DialogDriver final {
public:
    // Opens the dialog and waits until its window is active, since keyboard focus and key presses
    // depend on that.
    explicit DialogDriver(const std::string& dataFolder)
        : dataFolder_(QString::fromStdString(dataFolder))
    {
        dialog = new SearchDialog(viewer, dataFolder_);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    ~DialogDriver()
    {
        // The pointer is null when the dialog has already been unloaded, and deleting null does
        // nothing. The flush then removes an earlier dialog that was closed but is still waiting
        // for its deletion.
        delete dialog.data();
        flushDeferredDeletes();
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    template <class Control>
    Control* control(const char* name) const
    {
        // Searches by object name and kind together. A failed lookup is recorded and the null is
        // still returned, so a caller that can go on without the control asserts on it.
        auto* found = dialog->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QPushButton* button() const { return control<QPushButton>("cmdStartSearch"); }
    QComboBox* box() const { return control<QComboBox>("cboSearchText"); }
    QRadioButton* option(const char* name) const { return control<QRadioButton>(name); }
    QString text(const char* label) const { return control<QLabel>(label)->text(); }
    QString resultPage() const { return dataFolder_ + QStringLiteral("/result.html"); }

    // Types into the box as the reader does, with the keyboard focus in it.
    void type(const QString& text) const
    {
        box()->setFocus();
        // Cleared first, so that the keys replace the earlier text and do not add to it.
        box()->lineEdit()->clear();
        QTest::keyClicks(box()->lineEdit(), text);
    }
    void press() const { QTest::mouseClick(button(), Qt::LeftButton); }
    // Returns once the search has completed, failed or been cancelled, or at once when the text is
    // refused.
    void search(const QString& text) const
    {
        type(text);
        press();
    }

    // The entries from the top of the list down, which is newest first.
    QStringList recentSearches() const
    {
        QStringList entries;
        for (int i = 0; i < box()->count(); ++i) {
            entries << box()->itemText(i);
        }
        return entries;
    }

    DialogLook look() const { return lookOf(*dialog); }

    RecordingViewer viewer;
    // Tests hand this pointer to showDialog, which points it at the dialog it brings up; from then
    // on the driver works on that one. A test that still needs the earlier dialog copies the
    // pointer first.
    QPointer<SearchDialog> dialog;

private:
    QString dataFolder_;
};

// The head of the band-name result page: what a search leaves when it ends before the last page.
std::string headOf(const std::string& page)
{
    // Each round moves `end` just past the next line end, two bytes for CR and LF, so the result
    // is the first 20 lines with their line ends. The page must have at least that many.
    std::size_t end = 0;
    for (int line = 0; line < 20; ++line) {
        end = page.find("\r\n", end) + 2;
    }
    return page.substr(0, end);
}

// One control as designed: its object name, its Qt class, its parent's object name, its caption
// without a mnemonic sign, its place and whether a new dialog shows it.
struct ControlCase {
    const char* name;
    const char* kind;
    const char* parent;
    QString caption;
    // Relative to the parent, in twips, 15 to a pixel.
    QRect twips;
    bool shown;
};

// Asks each kind of control for its text in its own way. A control of another kind, such as the
// progress bar, gives an empty string, which is what the table expects for it.
QString captionOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    // A button's caption as the reader sees it: the sign of its mnemonic is none of it.
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return QString(button->text()).remove(u'&');
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        return frame->title();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        return box->currentText();
    }
    return {};
}

// The places are design values. The button's {5880, 2640, 1695, 495} becomes 392, 176, 113 and 33
// in pixels, and the options' places count from the corner of Frame1, not from that of the window.
const ControlCase kControls[] = {
    {"Label1", "QLabel", "frmSearch", QStringLiteral("Enter Search Text"), {360, 360, 2175, 375}, true},
    {"cboSearchText", "QComboBox", "frmSearch", QStringLiteral(""), {3000, 360, 4560, 315}, true},
    {"lblSearching", "QLabel", "frmSearch", QStringLiteral("Searching..."), {3000, 1080, 4575, 255}, false},
    {"ProgressBar1", "QProgressBar", "frmSearch", QStringLiteral(""), {3000, 1440, 4575, 255}, false},
    {"lblComplete", "QLabel", "frmSearch", QStringLiteral("0%"), {3000, 1800, 615, 255}, false},
    {"lblResult", "QLabel", "frmSearch", QStringLiteral("0 Matches found"), {3000, 2280, 2535, 375}, false},
    {"cmdStartSearch", "QPushButton", "frmSearch", QStringLiteral("Start Search"), {5880, 2640, 1695, 495}, true},
    {"Frame1", "QGroupBox", "frmSearch", QStringLiteral("Type"), {360, 960, 2415, 2175}, true},
    {"optBandNames", "QRadioButton", "Frame1", QStringLiteral("Band Names"), {360, 360, 1815, 255}, true},
    {"optPersonnelListings",
     "QRadioButton",
     "Frame1",
     QStringLiteral("Personnel Listings"),
     {360, 720, 1815, 255},
     true},
    {"optDiscographies", "QRadioButton", "Frame1", QStringLiteral("Discographies"), {360, 1080, 1695, 255}, true},
    {"optCompilations", "QRadioButton", "Frame1", QStringLiteral("Compilations"), {360, 1440, 1695, 255}, true},
    {"optAllText", "QRadioButton", "Frame1", QStringLiteral("All Text"), {360, 1800, 1815, 255}, true},
};

TEST(SearchDialogControls, newDialog_showsEachControlWithItsKindCaptionAndPlace)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        const auto* control = driver.control<QWidget>(c.name);
        ASSERT_NE(control, nullptr);
        // Asks by class name and accepts subclasses, so the dialog may use its own kind of label
        // or button.
        EXPECT_TRUE(control->inherits(c.kind));
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(c.parent));
        EXPECT_EQ(captionOf(control), c.caption);
        const QRect& t = c.twips;
        // An option keeps its place and grows only as far as its caption needs beyond the design.
        const int width = qobject_cast<const QRadioButton*>(control) != nullptr
                            ? std::max(t.width() / 15, control->sizeHint().width())
                            : t.width() / 15;
        // Only options may be wider than designed. "All Text" has 1815 / 15 = 121 pixels and grows
        // only if its size hint asks for more; the other controls must match exactly.
        EXPECT_EQ(control->geometry(), QRect(t.x() / 15, t.y() / 15, width, t.height() / 15));
        // isHidden() tells whether the control itself was hidden, whatever the state of the window
        // around it.
        EXPECT_EQ(!control->isHidden(), c.shown);
    }
}

// The expected size works out to 7935 / 15 = 529 by 3495 / 15 = 233 pixels. The button and the
// frame both end at 3135 twips, so the same margin of 360 holds for both.
TEST(SearchDialogControls, newDialog_isAModelessSearchWindowAtRestSizedToItsControls)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    EXPECT_EQ(driver.dialog->objectName(), QStringLiteral("frmSearch"));
    EXPECT_EQ(driver.dialog->windowTitle(), QStringLiteral("Search"));
    EXPECT_FALSE(driver.dialog->isModal());
    // The button's right and bottom edges and the frame's bottom lie 360 twips inside the window.
    EXPECT_EQ(driver.dialog->size(), QSize((5880 + 1695 + 360) / 15, (2640 + 495 + 360) / 15));
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_TRUE(driver.box()->isEditable());
    EXPECT_TRUE(driver.recentSearches().isEmpty());
    EXPECT_EQ(driver.control<QProgressBar>("ProgressBar1")->value(), 0);
    for (const char* name :
         {"optBandNames", "optPersonnelListings", "optDiscographies", "optCompilations", "optAllText"}) {
        // One side is made a string_view so that the texts are compared; comparing two plain char
        // pointers would compare addresses.
        EXPECT_EQ(driver.option(name)->isChecked(), name == std::string_view("optBandNames")) << name;
    }
}

// Whether a control shows the whole of its caption at its size: a label that wraps its words by
// its height, a frame by its title, any other control by its width.
testing::AssertionResult captionFits(const QWidget* control)
{
    int needed = control->sizeHint().width();
    int room = control->width();
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label != nullptr && label->wordWrap()) {
        // For wrapped text the width is given, and the question is how many lines it takes at that
        // width.
        needed = label->heightForWidth(label->width());
        room = label->height();
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        // The title needs its own width and some room for the frame line beside it, taken as two
        // average characters.
        needed = frame->fontMetrics().horizontalAdvance(frame->title()) + frame->fontMetrics().averageCharWidth() * 2;
    }
    // A caption that needs exactly the room it has still fits.
    if (needed > room) {
        return testing::AssertionFailure() << control->objectName().toStdString() << " needs " << needed
                                           << " pixels for " << printed(captionOf(control)) << ", has " << room;
    }
    return testing::AssertionSuccess();
}

TEST(SearchDialogControls, newDialog_isADialogWindowWithACloseButtonAndNothingToMinimiseOrMaximiseIt)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    const Qt::WindowFlags flags = driver.dialog->windowFlags();
    // Compares the whole window type and not one flag, because Qt::Dialog shares a bit with the
    // other kinds of window.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // The window system's own buttons are left out unless asked for.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(driver.dialog->isModal());
}

// Uses the longest texts as well as the first ones, because a control that fits "0%" may still cut
// off "100%".
TEST(SearchDialogControls, everyCaptionFitsItsControl_theLongerTextsOfLaterLooksToo)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    for (const ControlCase& c : kControls) {
        EXPECT_TRUE(captionFits(driver.control<QWidget>(c.name)));
    }
    const auto* frame = driver.control<QGroupBox>("Frame1");
    // The text box starts at pixel 3000 / 15 = 200. QRect's right() is the last column inside the
    // rectangle, so 199 is the furthest the frame may reach.
    EXPECT_LE(frame->geometry().right(), 3000 / 15 - 1) << "the frame stops short of the text box";
    for (const char* name :
         {"optBandNames", "optPersonnelListings", "optDiscographies", "optCompilations", "optAllText"}) {
        // Both rectangles are in the frame's own coordinates, as the options are its children.
        EXPECT_LE(driver.option(name)->geometry().right(), frame->contentsRect().right()) << name;
    }

    // The texts the search writes into the status controls as it goes.
    driver.control<QLabel>("lblComplete")->setText(QStringLiteral("100%"));
    EXPECT_TRUE(captionFits(driver.control<QLabel>("lblComplete")));
    driver.control<QLabel>("lblResult")->setText(QStringLiteral("10000 Matches Found"));
    EXPECT_TRUE(captionFits(driver.control<QLabel>("lblResult")));
    driver.button()->setText(QStringLiteral("Cancel"));
    EXPECT_TRUE(captionFits(driver.button()));
    // Puts the resting caption back before the search below presses the button.
    driver.button()->setText(QStringLiteral("Start Search"));

    const auto* status = driver.control<QLabel>("lblSearching");
    driver.search(QStringLiteral("ab"));
    EXPECT_EQ(status->text(), kTooShort);
    EXPECT_TRUE(captionFits(status));
    // The designed place in pixels: 3000 / 15 = 200, 1080 / 15 = 72, 4575 / 15 = 305 and 255 / 15
    // = 17.
    EXPECT_EQ(status->geometry(), QRect(200, 72, 305, 17)) << "a message of one line keeps the designed place";
}

TEST(SearchDialogControls, longFailureMessage_wrapsBelowTheStatusLine_downToTheButtonAtMost)
{
    TempCatalogue catalogue("band");
    // The blank line in the list makes the search fail with a message too long for one line of the
    // status label.
    catalogue.write("bandfilelist.txt", "a.html\r\n\r\nb.html\r\n");
    DialogDriver driver(catalogue.folder());
    driver.search(QStringLiteral("ban"));
    const auto* status = driver.control<QLabel>("lblSearching");
    ASSERT_TRUE(status->text().startsWith(QStringLiteral("Cannot read the catalogue folder itself")));
    EXPECT_TRUE(captionFits(status));
    EXPECT_EQ(status->pos(), QPoint(200, 72));
    EXPECT_GT(status->height(), 17);
    // The label may grow from its place at 72 down to the top of the button at 176, where the two
    // would begin to overlap.
    EXPECT_LE(status->geometry().bottom(), driver.button()->y());

    // The next search's "Searching..." takes the status line's own height again.
    driver.press();
    // The press above only cleared the failure. With a list that can be read, the press further
    // down starts a real search for the text still in the box.
    catalogue.write("bandfilelist.txt", "a.html\r\n");
    std::optional<QRect> searching;
    DuringYields watch([&](int) {
        // Keeps the geometry of the first turn that shows the busy text. If no turn did, the
        // optional stays empty and the comparison below fails.
        if (!searching && status->text() == QStringLiteral("Searching...")) {
            searching = status->geometry();
        }
    });
    driver.press();
    EXPECT_EQ(searching, QRect(200, 72, 305, 17));
}

// The dialog is checked twice, because the status controls are hidden at rest and would otherwise
// escape the check.
TEST(SearchDialogControls, everyControlTheReaderCanReach_hasANameForScreenReaders)
{
    TempCatalogue catalogue("band");
    // The first page is read and the second is not there, so the run fails after its progress has
    // been shown.
    catalogue.write("bandfilelist.txt", "a.html\r\nmissing.html\r\n");
    DialogDriver driver(catalogue.folder());
    EXPECT_EQ(testkit::unnamedWidgets(driver.dialog), QStringList()) << "at rest";
    // A failure part way leaves the status, the progress, the percent and the count shown.
    driver.search(QStringLiteral("ban"));
    ASSERT_EQ(driver.look(), failedReported(QStringLiteral("File not found. Please reinstall program"), true));
    EXPECT_EQ(testkit::unnamedWidgets(driver.dialog), QStringList()) << "with the status shown";
    EXPECT_EQ(driver.box()->accessibleName(), QStringLiteral("Search text"));
    EXPECT_EQ(driver.control<QProgressBar>("ProgressBar1")->accessibleName(), QStringLiteral("Search progress"));
}

TEST(SearchDialogControls, tabOrder_runsFromTheTextBoxThroughTheButtonAndTheOptions)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    QStringList chain;
    QWidget* widget = driver.dialog;
    // The focus chain is a ring, so the walk ends when it is back at the dialog. It also passes
    // labels and widgets inside other controls; those without an object name are left out of the
    // list.
    while ((widget = widget->nextInFocusChain()) != driver.dialog) {
        if (!widget->objectName().isEmpty()) {
            chain << widget->objectName();
        }
    }
    EXPECT_EQ(chain,
              (QStringList{QStringLiteral("Label1"), QStringLiteral("cboSearchText"), QStringLiteral("cmdStartSearch"),
                           QStringLiteral("Frame1"), QStringLiteral("optBandNames"),
                           QStringLiteral("optPersonnelListings"), QStringLiteral("optDiscographies"),
                           QStringLiteral("optCompilations"), QStringLiteral("optAllText"),
                           QStringLiteral("ProgressBar1"), QStringLiteral("lblSearching"),
                           QStringLiteral("lblComplete"), QStringLiteral("lblResult")}));
}

TEST(SearchDialogControls, altAndTheFirstLetterOfAnOptionsCaption_chooseIt_fromTheTextBox)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    // Band Names comes last because a new dialog already has it selected; by then another option
    // is, so finding it checked proves that the key chose it.
    const struct {
        Qt::Key letter;
        const char* option;
    } cases[] = {
        {Qt::Key_P, "optPersonnelListings"}, {Qt::Key_D, "optDiscographies"}, {Qt::Key_C, "optCompilations"},
        {Qt::Key_A, "optAllText"},           {Qt::Key_B, "optBandNames"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.option);
        driver.type(QStringLiteral("ban"));
        // The key goes to the text box's line edit, where the reader is typing, and must neither
        // be taken as text nor need the focus on an option.
        QTest::keyClick(driver.box()->lineEdit(), row.letter, Qt::AltModifier);
        // Chosen at once: no event is let run between the keys.
        EXPECT_TRUE(driver.option(row.option)->isChecked());
        EXPECT_EQ(driver.box()->currentText(), QStringLiteral("ban")) << "nothing typed";
    }
}

TEST(SearchDialogControls, anOptionsMnemonic_choosesItAtOnce_soAnEnterRightAfterSearchesInIt)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    // From another option, the band names' is the one an Enter right after its mnemonic searches in.
    QTest::mouseClick(driver.option("optAllText"), Qt::LeftButton);
    // Band Names is the default, so without this start from another option the test would pass
    // even if the mnemonic did nothing.
    ASSERT_TRUE(driver.option("optAllText")->isChecked());
    driver.type(QStringLiteral("ban"));
    QTest::keyClick(driver.box()->lineEdit(), Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(driver.box()->lineEdit(), Qt::Key_Return);
    // Waits for the viewer's record instead of reading it right after the key, so the search may
    // also start a little later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.viewer.scopes.empty(); }));
    // Exactly one entry: the Enter started one search, in the newly chosen scope.
    EXPECT_EQ(driver.viewer.scopes, std::vector<QString>{QStringLiteral("band-names")});
}

// The pixels of the button drawn in the colour the style marks the keyboard's place with.
int highlightPixels(QPushButton* button)
{
    // Draws the button into an image of its own, so nothing that lies over it on the screen can
    // alter the count.
    const QImage drawn = button->grab().toImage();
    const QRgb highlight = button->palette().color(QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // The mask drops the alpha byte, so that only red, green and blue are compared.
            count += (drawn.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

TEST(SearchDialogControls, startSearch_showsPlainlyThatItHasTheKeyboard)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    QPushButton* button = driver.button();
    driver.box()->setFocus();
    // The highlight colour may occur in the button without the focus too, so that amount is
    // counted first and taken off below.
    const int without = highlightPixels(button);
    QTest::keyClick(driver.box()->lineEdit(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), button);
    // A frame round the caption: at least its four sides' length, in the highlight's own colour.
    const int frame = 2 * (button->width() + button->height()) - 40;
    // For the designed button of 113 x 33 pixels the least is 2 * 146 - 40 = 252 pixels; the 40
    // allows for corners and a frame set a little inside the edge.
    EXPECT_GE(highlightPixels(button) - without, frame)
        << "with " << highlightPixels(button) << ", without " << without;
}

TEST(SearchDialogRun, validPress_searchesWithTheBusyLookThenShowsThePageAndRests)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    std::vector<DialogLook> duringRun;
    const DuringYields reader([&](int) { duringRun.push_back(driver.look()); });
    driver.search(QStringLiteral("ban"));

    // One turn for each page of the list, and the dialog must look busy at both.
    EXPECT_EQ(reader.count(), 2);
    EXPECT_EQ(duringRun, (std::vector<DialogLook>{searching(), searching()}));
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_EQ(driver.viewer.shown, (std::vector<QString>{driver.resultPage()}));
    EXPECT_EQ(driver.viewer.searchTexts, (std::vector<QString>{QStringLiteral("ban")})) << "for the page to light it";
    EXPECT_EQ(driver.viewer.scopes, (std::vector<QString>{QStringLiteral("band-names")})) << "for its printed name";
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-ban.html")));
    EXPECT_EQ(driver.dialog->searchString(), QStringLiteral("ban"));
    // A completed search also sets the hidden labels and the bar back to their start. A cancelled
    // one leaves their last words, as the cancel test below shows.
    EXPECT_EQ(driver.text("lblComplete"), QStringLiteral("0%"));
    EXPECT_EQ(driver.text("lblResult"), QStringLiteral("0 Matches Found"));
    EXPECT_EQ(driver.control<QProgressBar>("ProgressBar1")->value(), 0);
}

// The progress bar's value and the two labels beside it.
struct Progress {
    // In hundredths of a percent, so 10000 is the end.
    int value;
    QString percent;
    QString matches;
    // Lets whole vectors of these be compared in one expectation.
    friend bool operator==(const Progress&, const Progress&) = default;
};

// GoogleTest finds this by the type's namespace and uses it to print a readable value when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Progress& progress)
{
    return out << progress.value << " " << printed(progress.percent) << " " << printed(progress.matches);
}

TEST(SearchDialogRun, progressFollowsThePagesAndIsHiddenAtTheEnd)
{
    TempCatalogue catalogue("band");
    // A page that is listed twice is searched and counted twice, which gives three steps from two
    // files.
    catalogue.write("bandfilelist.txt", "a.html\r\nb.html\r\nb.html\r\n");
    DialogDriver driver(catalogue.folder());
    std::vector<Progress> seen;
    const DuringYields reader([&](int) {
        seen.push_back({driver.control<QProgressBar>("ProgressBar1")->value(), driver.text("lblComplete"),
                        driver.text("lblResult")});
    });
    driver.search(QStringLiteral("ban"));

    // One page ahead against the list's three lines: 2/3 and 3/3 in hundredths of a percent.
    EXPECT_EQ(seen, (std::vector<Progress>{{0, QStringLiteral("0%"), QStringLiteral("0 Matches Found")},
                                           {6667, QStringLiteral("66%"), QStringLiteral("1 Match Found")},
                                           {10000, QStringLiteral("100%"), QStringLiteral("2 Matches Found")}}));
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_EQ(driver.viewer.shown, (std::vector<QString>{driver.resultPage()}));
    EXPECT_NE(catalogue.read("result.html").find("p5.html#bandit"), std::string::npos);
}

TEST(SearchDialogRun, percentLabel_isPaintedAtMostOnceADisplayFrame_withItsCurrentWordsOnceOnePasses)
{
    TempCatalogue catalogue("band");
    std::string list;
    // With 250 lines each page is worth 0.4 %, so the percent changes far more often than a
    // display could usefully show.
    for (int line = 0; line < 250; ++line) {
        list += "a.html\r\n";
    }
    catalogue.write("bandfilelist.txt", list);
    DialogDriver driver(catalogue.folder());
    auto* percent = driver.control<QLabel>("lblComplete");
    const PaintLog paints({percent});
    int firstPaints = 0;
    QString shownAtWait;
    std::optional<QString> paintedAfterWait;
    const DuringYields reader([&](int yieldNumber) {
        // By the second turn the events of the first have run, so the opening 0 % must already
        // have been painted.
        if (yieldNumber == 2) {
            firstPaints = paints.count(percent);
        }
        // Turn 120 of 250 stands at 120 / 250 = 48 %, the value expected below.
        if (yieldNumber == 120) {
            // The reader looks at the dialog for a few frames.
            shownAtWait = percent->text();
            // About four frames of 16 ms. Waiting this way runs the event loop, so a paint that
            // was held can take place.
            QTest::qWait(4 * 16);
            paintedAfterWait = paints.lastShown(percent);
        }
    });
    driver.search(QStringLiteral("ban"));

    EXPECT_GE(firstPaints, 1) << "0 % drawn as the search starts, at its first turn";
    EXPECT_EQ(shownAtWait, QStringLiteral("48%"));
    EXPECT_EQ(paintedAfterWait, shownAtWait);
    // From 0 % to 100 % the words change a hundred times; a paint each time would be a hundred.
    EXPECT_LT(paints.count(percent), 20);
}

// What the window system shows of the dialog against the dialog drawn afresh as it stands.
bool screenShowsTheDialogAsItStands(SearchDialog& dialog)
{
    // Gives paints that are still due the time to reach the screen before it is copied.
    QTest::qWait(4 * 16);
    // This copy is what the window system holds, and the grab below draws the dialog anew. If an
    // area was changed but never repainted, the two images differ.
    const QImage onScreen = dialog.screen()->grabWindow(dialog.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // Both images are brought to one pixel format, so that only what they show can make them
    // differ.
    const QImage asItStands = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return onScreen == asItStands;
}

TEST(SearchDialogRun, atRestAfterASearch_theScreenNoLongerShowsTheProgressNorTheMatchCount)
{
    TempCatalogue catalogue;
    // Forty pages with two matches each make a run with many changes of the count and of the bar.
    writeBandPages(catalogue, std::vector<int>(40, 2));
    DialogDriver driver(catalogue.folder());
    // Shows that the two images agree on an untouched dialog, so a difference after the search
    // comes from the search.
    ASSERT_TRUE(screenShowsTheDialogAsItStands(*driver.dialog)) << "before the search";
    driver.search(QStringLiteral("bandit"));

    ASSERT_EQ(lookOf(*driver.dialog), atRest());
    EXPECT_TRUE(screenShowsTheDialogAsItStands(*driver.dialog));
}

TEST(SearchDialogRun, matchCountAndProgress_arePaintedWithTheirCurrentValuesWhenADisplayFramePasses)
{
    TempCatalogue catalogue;
    writeBandPages(catalogue, std::vector<int>(40, 2));
    DialogDriver driver(catalogue.folder());
    auto* label = driver.control<QLabel>("lblResult");
    auto* bar = driver.control<QProgressBar>("ProgressBar1");
    const PaintLog paints({label, bar});
    std::optional<QString> paintedAfterWait;
    std::optional<QString> barPaintedAfterWait;
    QString shownAtWait;
    // A value the bar never has, so it cannot pass for a reading taken at the turn.
    int barValueAtWait = -1;
    const DuringYields reader([&](int yieldNumber) {
        if (yieldNumber == 20) {
            // The reader looks at the dialog for a few frames.
            shownAtWait = label->text();
            barValueAtWait = bar->value();
            QTest::qWait(4 * 16);
            paintedAfterWait = paints.lastShown(label);
            barPaintedAfterWait = paints.lastShown(bar);
        }
    });
    driver.search(QStringLiteral("bandit"));

    ASSERT_EQ(driver.viewer.shown.size(), 1u);
    // At turn 20 nineteen pages have been counted, two matches each: 19 * 2 = 38.
    EXPECT_EQ(shownAtWait, QStringLiteral("38 Matches Found"));
    EXPECT_EQ(paintedAfterWait, shownAtWait);
    EXPECT_EQ(barPaintedAfterWait, QString::number(barValueAtWait));
    // Painted once a frame at most, never once a page.
    EXPECT_LT(paints.count(label), 20);
}

TEST(SearchDialogFailure, failure_leavesTheCountAndProgressPaintedAsTheRunLeftThem)
{
    // The failing page finds two matches before its damaged line; the label counts them.
    TempCatalogue catalogue("all-text");
    // The damaged page is a copy of b.html with one more anchor, whose name has no closing quote,
    // placed just before the end of the body. The matches stand above it and are counted before
    // the failure.
    std::string page = catalogue.read("b.html");
    page.insert(page.find("</body>"), "<a name=\"broken></a>\r\n");
    catalogue.write("c.html", page);
    // Two matches from b.html and two from its damaged copy make the 4 expected below.
    catalogue.write("mainfilelist.txt", "b.html\r\nc.html\r\n");
    DialogDriver driver(catalogue.folder());
    auto* label = driver.control<QLabel>("lblResult");
    auto* bar = driver.control<QProgressBar>("ProgressBar1");
    auto* percent = driver.control<QLabel>("lblComplete");
    const PaintLog paints({label, bar, percent});
    // The damage lies in a main page, so the scope that reads mainfilelist.txt has to be chosen
    // first.
    driver.option("optAllText")->click();
    driver.search(QStringLiteral("town"));
    ASSERT_TRUE(driver.look().status.has_value());
    ASSERT_TRUE(driver.look().status->startsWith(QStringLiteral("The page \"c.html\" is damaged")))
        << printed(*driver.look().status);
    // The failure ends the run with changes that may not be painted yet; these turns let them
    // through before the log is read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(label->text(), QStringLiteral("4 Matches Found"));
    EXPECT_EQ(paints.lastShown(label), label->text());
    EXPECT_EQ(paints.lastShown(bar), QString::number(bar->value()));
    EXPECT_EQ(paints.lastShown(percent), percent->text());
}

TEST(SearchDialogRun, typedCharactersOutsideTheCodePage_areSearchedAndShownAsReferences)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    const QString typed = QStringLiteral("Zo\u00EB \u0141\u00F3d\u017A");
    // Set as a whole instead of key by key, so the test does not depend on what a keyboard can
    // produce.
    driver.box()->setEditText(typed);
    driver.press();

    EXPECT_EQ(driver.dialog->searchString(), typed);
    EXPECT_EQ(driver.recentSearches(), QStringList{typed});
    // The first and third accented letters have a byte in the page's code page, EB and F3. The
    // other two have none and become the references 321 and 378, their decimal code points. The
    // literal is split after F3 because the following d is a hexadecimal digit and would be read
    // as part of the escape.
    EXPECT_NE(catalogue.read("result.html")
                  .find("Search Results for \"Zo\xEB &#321;\xF3"
                        "d&#378;\" in:- Band Names"),
              std::string::npos);
}

struct TooShortCase {
    const char* name;
    const char* typed;
    // Whether the text is long enough for a search to start.
    bool starts;
};

// Spaces count as characters and are not trimmed: "ab " has three and is searched, and so are
// three spaces.
const TooShortCase kTooShortCases[] = {
    {"two letters", "ab", false},
    {"an empty box", "", false},
    {"two letters and a space", "ab ", true},
    {"three spaces", "   ", true},
};

TEST(SearchDialogRun, textOfFewerThanThreeCharacters_isRefusedWithTheMessage)
{
    for (const TooShortCase& c : kTooShortCases) {
        SCOPED_TRACE(c.name);
        // A new catalogue and dialog for each row, so that a result page or list entry from an
        // earlier row cannot hide a mistake.
        TempCatalogue catalogue("band");
        DialogDriver driver(catalogue.folder());
        const QString typed = QString::fromLatin1(c.typed);
        driver.search(typed);
        if (c.starts) {
            EXPECT_EQ(driver.look(), atRest());
            EXPECT_EQ(driver.viewer.shown.size(), 1u);
            EXPECT_EQ(driver.recentSearches(), QStringList{typed});
        } else {
            // A refusal leaves no trace but the message: no page is written, nothing is shown, no
            // entry joins the list, and the keyboard stays in the box to correct the text.
            EXPECT_EQ(driver.look(), atRest(kTooShort));
            EXPECT_EQ(driver.dialog->focusWidget(), driver.box());
            EXPECT_TRUE(driver.viewer.shown.empty());
            EXPECT_FALSE(catalogue.exists("result.html"));
            EXPECT_TRUE(driver.recentSearches().isEmpty());
        }
    }
}

TEST(SearchDialogRun, tooShortMessage_staysUntilTheNextSearch)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    driver.search(QStringLiteral("ab"));
    // Typing a text that is now long enough does not clear the message; only the press does.
    driver.type(QStringLiteral("abc"));
    EXPECT_EQ(driver.look(), atRest(kTooShort));
    driver.press();
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_EQ(driver.viewer.shown.size(), 1u);
}

TEST(SearchDialogCancel, cancelPressedInsideTheYield_restsAndLeavesThePageUnshown)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    std::optional<DialogLook> afterCancel;
    const DuringYields reader([&](int yieldNumber) {
        if (yieldNumber == 2) {
            // The button reads Cancel at this moment, so the same click that starts a search now
            // stops it. The look is taken at once, before the search has had a chance to return.
            driver.press();
            afterCancel = driver.look();
        }
    });
    driver.search(QStringLiteral("ban"));

    // No turn follows the cancel, so the search ended at the very one in which it was pressed.
    EXPECT_EQ(reader.count(), 2);
    EXPECT_EQ(afterCancel, atRest());
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_TRUE(driver.viewer.shown.empty());
    // One match had been counted, yet the file holds only the head of the page: the matches are
    // not in it when a run is cut short.
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), headOf(golden("band-ban.html"))));
    // The hidden labels keep their last words until the next search sets them afresh.
    EXPECT_EQ(driver.text("lblComplete"), QStringLiteral("100%"));
    EXPECT_EQ(driver.text("lblResult"), QStringLiteral("1 Match Found"));

    // The text is still in the box, so one press repeats the search and replaces the partial file
    // with a whole page.
    driver.press();
    EXPECT_EQ(driver.viewer.shown.size(), 1u);
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-ban.html")));
}

TEST(SearchDialogCancel, escapeWhileTheButtonReadsCancel_pressesIt)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    std::optional<DialogLook> afterEscape;
    const DuringYields reader([&](int yieldNumber) {
        if (yieldNumber == 1) {
            // Sent to whichever control of the dialog has the focus, as a real key press would be.
            QTest::keyClick(driver.dialog->focusWidget(), Qt::Key_Escape);
            afterEscape = driver.look();
        }
    });
    driver.search(QStringLiteral("ban"));

    EXPECT_EQ(afterEscape, atRest());
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_TRUE(driver.viewer.shown.empty());
}

TEST(SearchDialogCancel, escapeAfterAFailure_completesTheReset)
{
    TempCatalogue catalogue("band");
    // Without its list the search fails before any progress is shown, hence the false in the
    // expected look.
    catalogue.remove("bandfilelist.txt");
    DialogDriver driver(catalogue.folder());
    driver.search(QStringLiteral("ban"));
    ASSERT_EQ(driver.look(), failedReported(QStringLiteral("File not found. Please reinstall program"), false));
    // Esc does here what a press of the button does after a failure: it resets the dialog and does
    // not close it.
    QTest::keyClick(driver.box()->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(driver.look(), atRest());
}

struct EscapeAtRestCase {
    const char* name;
    bool searchedFirst;
    const char* focused; // the control the keyboard is in when Esc is pressed
};

const EscapeAtRestCase kEscapeAtRestCases[] = {
    {"a fresh dialog, in the text box", false, "cboSearchText"},
    {"after a search, in the text box", true, "cboSearchText"},
    {"after a search, on the button", true, "cmdStartSearch"},
    {"after a search, on an option", true, "optDiscographies"},
};

// Esc has a different meaning once nothing is running: it closes the dialog, wherever the keyboard
// is in it.
TEST(SearchDialogCancel, escapeOnceTheButtonReadsStartSearch_closesTheDialogWithoutSearching)
{
    for (const EscapeAtRestCase& c : kEscapeAtRestCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        DialogDriver driver(catalogue.folder());
        if (c.searchedFirst) {
            driver.search(QStringLiteral("ban"));
        }
        const std::size_t shown = driver.viewer.shown.size();
        // A copy that turns null when the dialog is deleted, so the test can tell closed from
        // gone.
        const QPointer<SearchDialog> dialog = driver.dialog;
        auto* focused = driver.control<QWidget>(c.focused);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Escape);

        // Closing only posts the deletion. The dialog must still exist here and disappear with the
        // flush below.
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(driver.look(), atRest());
        EXPECT_EQ(driver.viewer.shown.size(), shown);
        flushDeferredDeletes();
        EXPECT_FALSE(dialog) << "unloaded, as a dialog closed by its frame";
    }
}

TEST(SearchDialogCancel, cancelAndANewSearchInOneYield_runTheNewSearchToItsEnd)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    const DuringYields reader([&](int yieldNumber) {
        if (yieldNumber == 2) {
            driver.press();
            // The whole second search runs inside a turn of the first. When it is over, control
            // returns to the first, which must notice that it was cancelled and leave the dialog
            // and the new page alone.
            driver.search(QStringLiteral("arden vale"));
        }
    });
    driver.search(QStringLiteral("ban"));

    EXPECT_EQ(driver.look(), atRest());
    // One page, not two: the cancelled search shows nothing after the new one has finished.
    EXPECT_EQ(driver.viewer.shown, (std::vector<QString>{driver.resultPage()}));
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-arden-vale.html")));
    EXPECT_EQ(driver.recentSearches(), (QStringList{QStringLiteral("arden vale"), QStringLiteral("ban")}));
}

TEST(SearchDialogCancel, cancelAndANewSearchThatFailsInOneYield_leaveTheNewSearchsReport)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    std::optional<DialogLook> afterNewSearch;
    const DuringYields reader([&](int yieldNumber) {
        if (yieldNumber == 2) {
            driver.press();
            // The fixture has no list of the main pages.
            driver.option("optPersonnelListings")->click();
            driver.search(QStringLiteral("bel"));
            afterNewSearch = driver.look();
        }
    });
    driver.search(QStringLiteral("ban"));

    // The list itself cannot be opened, so this failure too comes before any progress is shown.
    const DialogLook reported = failedReported(QStringLiteral("File not found. Please reinstall program"), false);
    EXPECT_EQ(afterNewSearch, reported);
    EXPECT_EQ(driver.look(), reported) << "the cancelled search ends without touching the dialog";
    EXPECT_TRUE(driver.viewer.shown.empty());
    // The new search failed before it opened the result page, so the file is still as the
    // cancelled one left it.
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), headOf(golden("band-ban.html"))));
    driver.press();
    EXPECT_EQ(driver.look(), atRest());
}

struct CloseCase {
    const char* name;
    std::function<void(SearchDialog&)> close;
};

// Three ways by which a dialog goes off the screen; each must end a running search in the same
// way.
const CloseCase kCloseCases[] = {
    {"closed", [](SearchDialog& dialog) { dialog.close(); }},
    {"rejected", [](SearchDialog& dialog) { dialog.reject(); }},
    {"hidden", [](SearchDialog& dialog) { dialog.hide(); }},
};

TEST(SearchDialogClose, closedDuringTheYield_endsTheSearchUntouchedAndUnloadsAfterIt)
{
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        DialogDriver driver(catalogue.folder());
        // Copied because showDialog below puts another dialog into the driver's pointer.
        const QPointer<SearchDialog> first = driver.dialog;
        const DuringYields reader([&](int yieldNumber) {
            if (yieldNumber == 2) {
                c.close(*first);
            }
        });
        driver.search(QStringLiteral("ban"));

        // The search is still on the call stack while the dialog is closed, so deleting it then
        // would leave running code with a dead object. It has to outlive the search.
        ASSERT_TRUE(first) << "deleted while its search was still running";
        EXPECT_TRUE(first->isClosed());
        // A closed dialog keeps its busy look. Only the flag for a running search is cleared,
        // since nobody sees the window any more.
        DialogLook untouched = searching();
        untouched.searchRunning = false;
        EXPECT_EQ(driver.look(), untouched);
        EXPECT_TRUE(driver.viewer.shown.empty());
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), headOf(golden("band-ban.html"))));

        flushDeferredDeletes();
        EXPECT_FALSE(first);
        const SearchDialog* fresh =
            SearchDialog::showDialog(driver.dialog, driver.viewer, QString::fromStdString(catalogue.folder()));
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->isVisible());
        EXPECT_EQ(driver.look(), atRest());
        // The list of earlier texts belongs to one dialog and is not carried over to the next.
        EXPECT_TRUE(driver.recentSearches().isEmpty());
    }
}

TEST(SearchDialogClose, closedDuringTheYield_aNewDialogSearchesMeanwhile_andWritesAndShowsItsPage)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    const QPointer<SearchDialog> first = driver.dialog;
    std::optional<DialogLook> newDialogAfterItsSearch;
    const DuringYields reader([&](int yieldNumber) {
        // Acts at the second turn alone, when the first dialog is in the middle of its search.
        if (yieldNumber != 2) {
            return;
        }
        first->close();
        // Fills the driver's pointer with the new dialog, so the search on the next line is typed
        // into that one and not into the closed dialog.
        SearchDialog* fresh =
            SearchDialog::showDialog(driver.dialog, driver.viewer, QString::fromStdString(catalogue.folder()));
        driver.search(QStringLiteral("arden vale"));
        newDialogAfterItsSearch = lookOf(*fresh);
    });
    driver.search(QStringLiteral("ban"));

    EXPECT_EQ(newDialogAfterItsSearch, atRest());
    EXPECT_EQ(driver.viewer.shown, (std::vector<QString>{driver.resultPage()}));
    // Both searches write to the same result.html. The older one resumes after the newer has
    // finished and must not overwrite its page.
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-arden-vale.html")));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isClosed());
    flushDeferredDeletes();
    EXPECT_FALSE(first);
}

TEST(SearchDialogClose, closedWhileTheResultIsShown_unloadsOnceTheSearchHasEnded)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    const QPointer<SearchDialog> dialog = driver.dialog;
    // The viewer handles pending events while it shows the page, and the reader's close arrives
    // among them, the way a click on the window frame does.
    driver.viewer.onShow = [&] {
        // Queued, so the close arrives through the event loop and not as a direct call. The first
        // turn delivers it, and the second would let a deletion that was posted too early do its
        // harm while the search is still on the stack.
        QMetaObject::invokeMethod(dialog, &QDialog::close, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    driver.search(QStringLiteral("ban"));

    ASSERT_TRUE(dialog) << "deleted while its search was still running";
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(driver.viewer.shown.size(), 1u);
    EXPECT_EQ(driver.look(), atRest());
    flushDeferredDeletes();
    EXPECT_FALSE(dialog);
}

// While the dialog is open, a second call gives back the same object; once it has been closed and
// deleted, the next call makes a new one.
TEST(SearchDialogClose, showDialog_bringsBackAnOpenDialogAndReplacesAClosedOne)
{
    TempCatalogue catalogue("band");
    const QString folder = QString::fromStdString(catalogue.folder());
    RecordingViewer viewer;
    QPointer<SearchDialog> held;
    SearchDialog* first = SearchDialog::showDialog(held, viewer, folder);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(SearchDialog::showDialog(held, viewer, folder), first);

    // Kept apart from `held`, so that it can be checked after the deletion whatever showDialog
    // does with its own pointer.
    const QPointer<SearchDialog> closed = first;
    first->close();
    flushDeferredDeletes();
    EXPECT_FALSE(closed);
    SearchDialog* second = SearchDialog::showDialog(held, viewer, folder);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->isSearchRunning());
    // No driver owns this dialog, so the test deletes it, while the viewer it was given still
    // exists.
    delete second;
}

// A window of the reader's other than the dialog, such as the browser window.
class OtherWindow final {
public:
    OtherWindow()
    {
        window.setGeometry(40, 30, 300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Activation is only a request to the window system and is granted later, hence the wait.
    void comeToTheFront()
    {
        window.raise();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
};

testing::AssertionResult keyboardInTheBoxWithAllSelected(const DialogDriver& driver)
{
    // Asks the dialog and not the application, so the answer holds even while another window is in
    // front. For an editable combo box Qt reports the box itself, not the line edit inside it.
    const QWidget* focused = driver.dialog->focusWidget();
    if (focused != driver.box()) {
        return testing::AssertionFailure()
            << "the keyboard is in " << (focused != nullptr ? focused->objectName().toStdString() : "nothing");
    }
    // Comparing the selected text with the whole text shows that all of it is selected, so that
    // the next key replaces it.
    if (driver.box()->lineEdit()->selectedText() != driver.box()->currentText()) {
        return testing::AssertionFailure() << "selected " << printed(driver.box()->lineEdit()->selectedText()) << " of "
                                           << printed(driver.box()->currentText());
    }
    return testing::AssertionSuccess();
}

struct RaiseCase {
    const char* name;
    const char* focusedBefore; // where the reader left the keyboard in the dialog, if anywhere
};

const RaiseCase kRaiseCases[] = {
    {"as the search left it", nullptr},
    {"with the keyboard left on the button", "cmdStartSearch"},
    {"with the keyboard left on an option", "optCompilations"},
};

// A reader who comes back from the result page should be able to type the next text at once,
// wherever the keyboard was left in the dialog.
TEST(SearchDialogKeyboard, raisedAfterASearch_takesTheKeyboardIntoTheTextBox_soTypingReplacesTheText)
{
    for (const RaiseCase& c : kRaiseCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        DialogDriver driver(catalogue.folder());
        OtherWindow browser;
        // Puts the browser in front as the page is shown, so the dialog finishes its search from
        // behind it.
        driver.viewer.onShow = [&browser] { browser.comeToTheFront(); };
        driver.search(QStringLiteral("ban"));
        ASSERT_EQ(driver.viewer.shown.size(), 1u);
        if (c.focusedBefore != nullptr) {
            driver.control<QWidget>(c.focusedBefore)->setFocus();
        }
        // Brings the browser to the front once more before the dialog is raised, so the raise has
        // to win the keyboard back.
        browser.comeToTheFront();

        EXPECT_EQ(SearchDialog::showDialog(driver.dialog, driver.viewer, QString::fromStdString(catalogue.folder())),
                  driver.dialog.data());
        ASSERT_TRUE(QTest::qWaitForWindowActive(driver.dialog));
        EXPECT_TRUE(keyboardInTheBoxWithAllSelected(driver));
        EXPECT_EQ(driver.box()->lineEdit()->selectedText(), QStringLiteral("ban"));
        // Typed to whatever the application has focused, without choosing the box first; the old
        // text must be replaced, not added to.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("arden"));
        EXPECT_EQ(driver.box()->currentText(), QStringLiteral("arden"));
    }
}

TEST(SearchDialogKeyboard, opened_hasTheKeyboardInItsTextBox)
{
    TempCatalogue catalogue("band");
    RecordingViewer viewer;
    QPointer<SearchDialog> held;
    SearchDialog* dialog = SearchDialog::showDialog(held, viewer, QString::fromStdString(catalogue.folder()));
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog->findChild<QComboBox*>(QStringLiteral("cboSearchText")));
    delete dialog;
}

struct SearchEndCase {
    const char* name;
    const char* list;
    // The turn at which to press Cancel. Turns count from 1, so 0 never matches.
    int cancelAtYield; // 0: none
};

const SearchEndCase kSearchEndCases[] = {
    {"completed", "a.html\r\nb.html\r\n", 0},
    {"cancelled", "a.html\r\nb.html\r\n", 2},
    {"failed", "a.html\r\nmissing.html\r\n", 0},
};

TEST(SearchDialogKeyboard, searchEnded_leavesTheKeyboardInTheTextBoxWithTheTextSelected)
{
    for (const SearchEndCase& c : kSearchEndCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        // The three lists differ only in what makes the run end; the text and the expected
        // selection are the same.
        catalogue.write("bandfilelist.txt", c.list);
        DialogDriver driver(catalogue.folder());
        const DuringYields reader([&](int yieldNumber) {
            if (yieldNumber == c.cancelAtYield) {
                driver.press();
            }
        });
        driver.search(QStringLiteral("ban"));
        EXPECT_TRUE(keyboardInTheBoxWithAllSelected(driver));
        EXPECT_EQ(driver.box()->lineEdit()->selectedText(), QStringLiteral("ban"));
    }
}

// One way in which a catalogue or its result page can be unusable, with the message the dialog
// must give for it.
struct FailureCase {
    const char* name;
    std::function<std::string(const TempCatalogue&)> breakCatalogue; // returns the data folder to search
    QString message;                                                 // "CATALOGUE" stands for the catalogue's folder
    bool progressShown;                                              // the run had shown its progress when it failed
};

// Makes the step for rows that differ only in their list. The text is captured by value, because
// the table is built long before a catalogue exists to write it into.
std::function<std::string(const TempCatalogue&)> withList(std::string list)
{
    return [list](const TempCatalogue& catalogue) {
        catalogue.write("bandfilelist.txt", list);
        return catalogue.folder();
    };
}

// The last field follows one rule: a bad line within the list fails with the progress shown, while
// a list or result page that cannot be opened fails before it. The row with a NUL gives its
// length, 8 + 6 + 1 + 6 + 2 = 23, because a plain literal would end at that byte.
const FailureCase kFailureCases[] = {
    {"missing file list",
     [](const TempCatalogue& catalogue) {
         catalogue.remove("bandfilelist.txt");
         return catalogue.folder();
     },
     QStringLiteral("File not found. Please reinstall program"), false},
    {"missing page", withList("a.html\r\nmissing.html\r\n"), QStringLiteral("File not found. Please reinstall program"),
     true},
    {"list line naming the result page", withList("a.html\r\nresult.html\r\n"),
     QStringLiteral("File already open. Please reinstall program"), true},
    {"list line naming the list itself", withList("bandfilelist.txt\r\n"),
     QStringLiteral("File already open. Please reinstall program"), true},
    {"blank list line", withList("a.html\r\n\r\nb.html\r\n"),
     QStringLiteral(
         "Cannot read the catalogue folder itself (an empty line in the file list): it is a folder, not a file."),
     true},
    {"list line naming a folder",
     [](const TempCatalogue& catalogue) {
         catalogue.makeFolder("older");
         catalogue.write("bandfilelist.txt", "a.html\r\nolder\r\n");
         return catalogue.folder();
     },
     QStringLiteral("Cannot read \"older\": it is a folder, not a file."), true},
    {"result page that cannot be written",
     [](const TempCatalogue& catalogue) {
         // A folder under the result page's own name: the name is taken, but nothing can be
         // written to it as a file.
         catalogue.makeFolder("result.html");
         return catalogue.folder();
     },
     QStringLiteral("Cannot write \"result.html\": it is a folder, not a file."), false},
    {"missing data folder", [](const TempCatalogue& catalogue) { return catalogue.path("gone"); },
     QStringLiteral("Cannot read \"bandfilelist.txt\": its folder \"CATALOGUE/gone\" does not exist."), false},
    {"list line naming a named pipe, which would never end its open",
     [](const TempCatalogue& catalogue) {
         // Opening a pipe for reading waits for a writer, and none comes here. The search must see
         // what it is before it opens it, or the test would hang.
         catalogue.makePipe("fifo.html");
         catalogue.write("bandfilelist.txt", "a.html\r\nfifo.html\r\n");
         return catalogue.folder();
     },
     QStringLiteral("Cannot read \"fifo.html\": it is a named pipe, not a file."), true},
    {"list line reaching a device through ../", withList("a.html\r\n" + pathToRoot() + "dev/zero\r\n"),
     QStringLiteral("Cannot read \"") + QString::fromStdString(pathToRoot())
         + QStringLiteral("dev/zero\": it lies outside the catalogue folder."),
     true},
    {"list line reaching the system's password file through ../",
     withList("a.html\r\n" + pathToRoot() + "etc/passwd\r\n"),
     QStringLiteral("Cannot read \"") + QString::fromStdString(pathToRoot())
         + QStringLiteral("etc/passwd\": it lies outside the catalogue folder."),
     true},
    {"list line naming a page beside the catalogue folder",
     [](const TempCatalogue& catalogue) {
         // The catalogue's copy lies two folders down, the page in a folder beside them.
         catalogue.write("books/orlentis/a.html", catalogue.read("a.html"));
         // The data folder is books/orlentis, so ../../ climbs back to the temporary catalogue's
         // own folder and from there into outside.
         catalogue.write("books/orlentis/bandfilelist.txt", "a.html\r\n../../outside/private.html\r\n");
         catalogue.write("outside/private.html", catalogue.read("a.html"));
         return catalogue.path("books/orlentis");
     },
     QStringLiteral("Cannot read \"../../outside/private.html\": it lies outside the catalogue folder."), true},
    {"list line naming a hard link in the catalogue to a page beside it",
     [](const TempCatalogue& catalogue) {
         catalogue.write("books/orlentis/a.html", catalogue.read("a.html"));
         catalogue.write("books/orlentis/bandfilelist.txt", "a.html\r\nnotes.html\r\n");
         catalogue.write("outside/private.html", catalogue.read("a.html"));
         // By its path this page lies inside the data folder. Only the file's second name shows
         // that its content may belong elsewhere.
         std::filesystem::create_hard_link(catalogue.path("outside/private.html"),
                                           catalogue.path("books/orlentis/notes.html"));
         return catalogue.path("books/orlentis");
     },
     QStringLiteral("Cannot read \"notes.html\": it is a hard link (the same file has another name too, which may lie "
                    "outside the catalogue folder)."),
     true},
    {"page of 100 GB",
     [](const TempCatalogue& catalogue) {
         // 100 << 30 is 107374182400 bytes, too many for 32 bits, hence the wider type; the limit
         // in the message is far below it.
         catalogue.makeSparse("huge.html", std::uint64_t{100} << 30);
         catalogue.write("bandfilelist.txt", "a.html\r\nhuge.html\r\n");
         return catalogue.folder();
     },
     QStringLiteral("Cannot read \"huge.html\": it is larger than 256 MiB."), true},
    {"list line holding a NUL", withList(std::string("a.html\r\nb.html\0a.html\r\n", 23)),
     QStringLiteral("Cannot read \"b.html\\0a.html\": its name holds a NUL byte, which no file name can."), true},
    {"list line of a long name",
     [](const TempCatalogue& catalogue) {
         // The name has 150 + 1 + 60 = 211 characters. The message shows the first 100, an
         // ellipsis and the last 99, which are 38 x, the slash and 60 y: 200 in all.
         const std::string name = std::string(150, 'x') + "/" + std::string(60, 'y');
         catalogue.makeFolder(name);
         catalogue.write("bandfilelist.txt", "a.html\r\n" + name + "\r\n");
         return catalogue.folder();
     },
     QStringLiteral("Cannot read \"") + QString(100, u'x') + QStringLiteral("\u2026") + QString(38, u'x')
         + QStringLiteral("/") + QString(60, u'y') + QStringLiteral("\": it is a folder, not a file."),
     true},
    {"result page a symbolic link",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.txt", "the reader's own notes\r\n");
         // The target is relative, so it is looked up in the folder the link lies in. Writing
         // through the link would replace the notes, which the test reads again afterwards.
         std::filesystem::create_symlink("notes.txt", catalogue.path("result.html"));
         return catalogue.folder();
     },
     QStringLiteral(
         "Cannot write \"result.html\": it is a symbolic link, and the result page is never written through a link."),
     false},
    {"result page a symbolic link to nothing",
     [](const TempCatalogue& catalogue) {
         // The target does not exist, so a write that followed the link would create a new file
         // under that name.
         std::filesystem::create_symlink("nowhere.txt", catalogue.path("result.html"));
         return catalogue.folder();
     },
     QStringLiteral(
         "Cannot write \"result.html\": it is a symbolic link, and the result page is never written through a link."),
     false},
    {"result page a hard link",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.txt", "the reader's own notes\r\n");
         // A hard link looks like any ordinary file and shares its content with notes.txt, so
         // writing to either name changes both.
         std::filesystem::create_hard_link(catalogue.path("notes.txt"), catalogue.path("result.html"));
         return catalogue.folder();
     },
     QStringLiteral(
         "Cannot write \"result.html\": it is a hard link (the same file has another name too), and the result page "
         "is never written through a link."),
     false},
    {"result page a named pipe",
     [](const TempCatalogue& catalogue) {
         catalogue.makePipe("result.html");
         return catalogue.folder();
     },
     QStringLiteral("Cannot write \"result.html\": it is a named pipe, not a file."), false},
    {"result page a link to the list",
     [](const TempCatalogue& catalogue) {
         // Here the link leads to the list the search is reading, and the report is that of an
         // open file and not the one for links.
         std::filesystem::create_symlink("bandfilelist.txt", catalogue.path("result.html"));
         return catalogue.folder();
     },
     QStringLiteral("File already open. Please reinstall program"), false},
};

TEST(SearchDialogFailure, failure_isReportedThenTheNextPressResetsAndTheOneAfterSearches)
{
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        // Some rows search a folder further down or one that does not exist, so the driver is
        // given the returned path and not the catalogue's own.
        DialogDriver driver(c.breakCatalogue(catalogue));
        // The folder's name is known only while the test runs; messages without the placeholder
        // pass through unchanged.
        const QString message =
            QString(c.message).replace(QStringLiteral("CATALOGUE"), QString::fromStdString(catalogue.folder()));
        const DialogLook failed = failedReported(message, c.progressShown);

        driver.search(QStringLiteral("ban"));
        EXPECT_EQ(driver.look(), failed);
        EXPECT_TRUE(driver.viewer.shown.empty());
        // Only the rows with a link to the notes write this file. It must come through the refused
        // search unchanged.
        if (catalogue.exists("notes.txt")) {
            EXPECT_EQ(catalogue.read("notes.txt"), "the reader's own notes\r\n");
        }

        driver.press();
        EXPECT_EQ(driver.look(), atRest());

        // The cause is still there, so the second search fails in the same way, which shows that
        // the reset left nothing behind that changes the outcome.
        driver.press();
        EXPECT_EQ(driver.look(), failed);
        EXPECT_TRUE(driver.viewer.shown.empty());
        // Searched twice but listed once, and listed even though neither search succeeded.
        EXPECT_EQ(driver.recentSearches(), QStringList{QStringLiteral("ban")});
    }
}

TEST(SearchDialogFailure, aNameHoldingMarkup_isShownAsTheTextItIs)
{
    TempCatalogue catalogue("band");
    // The line is a page name like any other. The slashes in its closing tags make it a path with
    // folders, which is why the message speaks of a folder that does not exist.
    catalogue.write("bandfilelist.txt",
                    "a.html\r\n<h1><font color=red>CATALOGUE DAMAGED</font></h1><img src=x.png>\r\n");
    DialogDriver driver(catalogue.folder());
    driver.search(QStringLiteral("ban"));
    const QString message = QStringLiteral(
        "Cannot read \"<h1><font color=red>CATALOGUE DAMAGED</font></h1><img src=x.png>\": its folder does not exist.");
    EXPECT_EQ(driver.look(), failedReported(message, true));
    // Screen readers must get the same plain words, tags included.
    EXPECT_EQ(testkit::spokenName(driver.control<QLabel>("lblSearching")), message);
}

TEST(SearchDialogFailure, resultPageRefused_saysSoInFullWithTheFolder_andNamesTheDataOption)
{
    // The folder's name as the reader sees it, whatever the bytes the file system keeps it in.
    for (const QString& name : {QStringLiteral("orlentis"), QStringLiteral("Zo\u00EB's catalogue")}) {
        SCOPED_TRACE(name.toStdString());
        TempCatalogue outer;
        const QString folder = QString::fromStdString(outer.folder()) + u'/' + name;
        namespace fs = std::filesystem;
        // The folder's name is turned into the bytes the file system uses, so that the accented
        // name reaches the same folder through Qt and through std::filesystem.
        const fs::path path(QFile::encodeName(folder).toStdString());
        fs::copy(testkit::sourcePath("fixtures/band"), path, fs::copy_options::recursive);
        // Open to everyone, writable by no one but root; the search runs as a reader.
        const fs::perms readable = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                 | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        // Both folders lose their write permission. The right to search them stays, so the pages
        // within can still be read.
        fs::permissions(outer.folder(), readable);
        fs::permissions(path, readable);
        // Nor can the reader write into a cache of the reader's own.
        const ReaderCache closed(ReaderCache::Access::Closed);
        DialogDriver driver(path.string());
        {
            // Lives only for the search, so the setting up before it and the restoring after it
            // run with the test's own rights.
            const ReaderFileAccess asReader;
            driver.search(QStringLiteral("ban"));
        }
        // Gives write permission back, without which the entries of these folders could not be
        // removed. The inner folder comes first and is reached through the outer one, which may
        // still be searched.
        fs::permissions(path, fs::perms::owner_all);
        fs::permissions(outer.folder(), fs::perms::owner_all);

        const QString message =
            QStringLiteral("Cannot write the result page \"result.html\" into the catalogue folder \"") + folder
            + QStringLiteral(
                "\": permission denied. Copy the catalogue folder to a folder you can write to and start the "
                "program with --data DIR, naming the copy.");
        EXPECT_EQ(driver.look(), failedReported(message, false));
        EXPECT_TRUE(captionFits(driver.control<QLabel>("lblSearching")));
        EXPECT_TRUE(driver.viewer.shown.empty());
        EXPECT_FALSE(fs::exists(path / "result.html"));
        // The second place for a result page was refused too, and nothing was left behind in it.
        EXPECT_TRUE(fs::is_empty(closed.folder()));
    }
}

TEST(SearchDialogFailure, resultPageRefused_readersFolderALink_namesThatFolder_inTheRoomTheDialogHas)
{
    TempCatalogue catalogue("band");
    const ReaderCache cache;
    // Makes the name the reader's results folder would have a link to a folder that anyone may
    // write to. The search must refuse it and not write there.
    std::filesystem::create_directory_symlink("/tmp", cache.path("morvane"));
    const ReadOnlyFolder installed(catalogue.folder());
    DialogDriver driver(catalogue.folder());
    {
        const ReaderFileAccess asReader;
        driver.search(QStringLiteral("ban"));
    }

    const QString message =
        QStringLiteral("Cannot write the result page \"result.html\" into the catalogue folder \"")
        + QString::fromStdString(catalogue.folder())
        + QStringLiteral("\": permission denied; nor into your results folder \"")
        + QString::fromStdString(cache.path("morvane"))
        + QStringLiteral("\": it is a symbolic link. Remove it or move it away, and the next search makes the folder "
                         "anew.");
    EXPECT_EQ(driver.look(), failedReported(message, false));
    // With both places refused the message names two folders and a remedy, and it still has to fit
    // above the button.
    EXPECT_TRUE(captionFits(driver.control<QLabel>("lblSearching")));
    EXPECT_TRUE(driver.viewer.shown.empty());
}

TEST(SearchDialogRun, catalogueTheReaderCannotWriteTo_showsThePageWrittenIntoTheReadersFolder)
{
    TempCatalogue catalogue("band");
    const ReaderCache cache;
    const ReadOnlyFolder installed(catalogue.folder());
    DialogDriver driver(catalogue.folder());
    {
        const ReaderFileAccess asReader;
        driver.search(QStringLiteral("ban"));
    }

    // Worked out with the engine's own function, so the test follows the rule for the folder's
    // name and does not repeat it.
    const std::string page = readerResultFolder(catalogue.folder()).value() + "/result.html";
    EXPECT_EQ(driver.look(), atRest());
    EXPECT_EQ(driver.viewer.shown, (std::vector<QString>{QFile::decodeName(QByteArray::fromStdString(page))}));
    EXPECT_TRUE(sameBytes(testkit::readBytes(page), golden("band-ban.html")));
    // The page went to the reader's folder alone; the catalogue got no copy.
    EXPECT_FALSE(catalogue.exists("result.html"));
}

TEST(SearchDialogFailure, resultPageAnotherSearchWrites_isAlreadyOpen_andKeepsThatSearchsPage)
{
    TempCatalogue catalogue("band");
    catalogue.write("result.html", "another search's page\r\n");
    // Held until the test ends, in place of another search that is writing its page. It is taken
    // before the press, so the dialog meets a file already in use.
    const FileLock otherSearch(catalogue.path("result.html"));
    DialogDriver driver(catalogue.folder());
    driver.search(QStringLiteral("ban"));

    EXPECT_EQ(driver.look(), failedReported(QStringLiteral("File already open. Please reinstall program"), false));
    EXPECT_TRUE(driver.viewer.shown.empty());
    // The refusal must come before the file is emptied, or the other search would lose what it has
    // written.
    EXPECT_EQ(catalogue.read("result.html"), "another search's page\r\n");
    driver.press();
    EXPECT_EQ(driver.look(), atRest());
}

TEST(SearchDialogFailure, malformedPageLine_isReportedWithThePageAndLineNumber)
{
    TempCatalogue catalogue;
    catalogue.write("mainfilelist.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("one.html", "fine\r\n");
    catalogue.write("two.html", "fine\r\nstill fine\r\n<a name=\"value></a>\r\n");
    DialogDriver driver(catalogue.folder());
    driver.option("optAllText")->click();
    driver.search(QStringLiteral("value"));

    EXPECT_EQ(driver.look(),
              failedReported(
                  QStringLiteral("The page \"two.html\" is damaged at line 3: the closing text \"\">\" is missing."),
                  true));
    // The head of the page, as for any other text, and nothing more.
    std::string head = golden("all-text-empty-list.html");
    // The expected head is cut from the page of a search without matches: what comes before its
    // closing remark. The searched text in it, quotes included, is then exchanged for this test's
    // own.
    head.resize(head.find("<P>Sorry no match found."));
    head.replace(head.find("\"anything\""), std::string_view("\"anything\"").size(), "\"value\"");
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), head));
    driver.press();
    EXPECT_EQ(driver.look(), atRest());
}

struct OptionCase {
    const char* option;
    const char* summaryEnd; // how the summary of the scope's result page ends, for the text "ban"
};

// Two of the scopes have a line break between the opening quote and the text, and the others do
// not; the result pages are compared with it. All Text has to stay last, as a later test takes it
// by its index, 4.
const OptionCase kOptionCases[] = {
    {"optBandNames", "Search Results for \"ban\" in:- Band Names</font></b> </td>\r\n"},
    {"optPersonnelListings", "Search Results for \"\r\nban\" in:- Personnel Listings</font></b> </td>\r\n"},
    {"optDiscographies", "Search Results for \"\r\nban\" in:- Discographies</font></b> </td>\r\n"},
    {"optCompilations", "Search Results for \"ban\" in:- Compilation Listings</font></b> </td>\r\n"},
    {"optAllText", "Search Results for \"ban\" in:- Main Text</font></b> </td>\r\n"},
};

// A catalogue with every file list, all empty: each scope's search ends at once with its own page.
void writeEmptyLists(const TempCatalogue& catalogue)
{
    // These three lists serve all five options.
    for (const char* list : {"bandfilelist.txt", "mainfilelist.txt", "compfilelist.txt"}) {
        catalogue.write(list, "");
    }
}

TEST(SearchDialogScope, selectedOption_choosesItsScope)
{
    TempCatalogue catalogue;
    writeEmptyLists(catalogue);
    for (const OptionCase& c : kOptionCases) {
        SCOPED_TRACE(c.option);
        // A new dialog for each option; the result page is written anew each time, so the text
        // found is that of the latest search.
        DialogDriver driver(catalogue.folder());
        driver.option(c.option)->click();
        driver.search(QStringLiteral("ban"));
        EXPECT_EQ(driver.viewer.shown.size(), 1u);
        EXPECT_NE(catalogue.read("result.html").find(c.summaryEnd), std::string::npos);
    }
}

TEST(SearchDialogScope, noOptionSelected_choosesAllText)
{
    TempCatalogue catalogue;
    writeEmptyLists(catalogue);
    DialogDriver driver(catalogue.folder());
    for (const OptionCase& c : kOptionCases) {
        // Done before the box is cleared: Qt does not let setChecked(false) clear the checked
        // button of an exclusive group, so one option would stay selected.
        driver.option(c.option)->setAutoExclusive(false);
        driver.option(c.option)->setChecked(false);
    }
    driver.search(QStringLiteral("ban"));
    EXPECT_EQ(driver.viewer.shown.size(), 1u);
    // Index 4 is All Text, the scope used when none is chosen.
    EXPECT_NE(catalogue.read("result.html").find(kOptionCases[4].summaryEnd), std::string::npos);
}

struct RecentCase {
    const char* name;
    QStringList searches;
    QStringList expected;
};

// Counts up or down and includes both ends: numbered(9, 2) gives "text 9" down to "text 2", eight
// entries.
QStringList numbered(int from, int to)
{
    QStringList texts;
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
        texts << QStringLiteral("text %1").arg(i);
    }
    return texts;
}

// After nine searches the list reads 9 down to 2. "text 3" is seventh and "text 8" second, so
// searching them again moves nothing. "text 2" is eighth, outside the seven that are compared, so
// it goes in at the top and the old eighth drops out: 2, then 9 down to 3.
const RecentCase kRecentCases[] = {
    {"nine searches keep the eight newest, newest first", numbered(1, 9), numbered(9, 2)},
    {"a text among the first seven stays where it is",
     numbered(1, 9) + QStringList{QStringLiteral("text 3"), QStringLiteral("text 8")}, numbered(9, 2)},
    {"the eighth text moves to the top", numbered(1, 9) + QStringList{QStringLiteral("text 2")},
     QStringList{QStringLiteral("text 2")} + numbered(9, 3)},
    {"texts that differ in case are two entries",
     {QStringLiteral("Arden Vale"), QStringLiteral("arden vale")},
     {QStringLiteral("arden vale"), QStringLiteral("Arden Vale")}},
    {"the start of an earlier text is searched as typed",
     {QStringLiteral("bandit"), QStringLiteral("ban")},
     {QStringLiteral("ban"), QStringLiteral("bandit")}},
};

TEST(SearchDialogRecent, recentSearches_keepTheNewestEightWithoutRepeatingTheFirstSeven)
{
    TempCatalogue catalogue("band");
    for (const RecentCase& c : kRecentCases) {
        SCOPED_TRACE(c.name);
        // The list starts empty in each new dialog, so the rows do not affect one another.
        DialogDriver driver(catalogue.folder());
        for (const QString& text : c.searches) {
            driver.search(text);
            // The text must stay in the box as typed even when the list is reordered or holds a
            // longer text that begins with it.
            EXPECT_EQ(driver.box()->currentText(), text);
        }
        EXPECT_EQ(driver.recentSearches(), c.expected);
        // Every search shows a page, including those that find nothing and those for a text
        // already in the list.
        EXPECT_EQ(driver.viewer.shown.size(), static_cast<std::size_t>(c.searches.size()));
    }
}

// An editable combo box by default adds the typed text to its list on Enter. An entry added that
// way would break the expected order or repeat a text, so the exact list shows that only the
// search adds one.
TEST(SearchDialogRecent, enterInTheBox_pressesTheButtonAndAddsNothingOfItsOwn)
{
    TempCatalogue catalogue("band");
    DialogDriver driver(catalogue.folder());
    for (const QString& text : numbered(1, 9)) {
        driver.type(text);
        QTest::keyClick(driver.box()->lineEdit(), Qt::Key_Return);
    }
    EXPECT_EQ(driver.viewer.shown.size(), 9u);
    EXPECT_EQ(driver.recentSearches(), numbered(9, 2));
}

} // namespace
} // namespace morvane
