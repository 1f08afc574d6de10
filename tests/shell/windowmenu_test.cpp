/*
 * Drives a browser window by keys, menu entries, mouse and drops, and checks what its main menu
 * leads to: tabs, zoom, full screen, the list of keys, the about box, and another catalogue opened
 * in place of the one shown. The fixture's helpers pop the menu up and hide it before they read
 * its entries, and wait for a dialog to be visible before they hand it over. Catalogues share the
 * same addresses, so tests that switch between them look at the text, the colours or a page that
 * the other one lacks.
 */
#include "engine/version.h"
#include "shell/settings/windowsettings.h"
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/othercatalogue.h"
#include "tests/support/tempcatalogue.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTabBar>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineHistory>

#include <gtest/gtest.h>

#include <memory>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::OtherCatalogue;
using testkit::TempCatalogue;
using testkit::TestCatalogue;

class WindowMenuTest : public BrowserWindowTest {
protected:
    QMenu* menu() const { return control<QMenu>("mnuWindow"); }
    QToolButton* menuButton() const
    {
        auto* toolBar = control<QToolBar>("tbToolBar");
        // The button belongs to the tool bar, which made it for the action named \"Menu\", so it
        // is reached through that action.
        return qobject_cast<QToolButton*>(
            toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Menu"))));
    }

    // Opens the menu and closes it again, which tells its entries as they are now.
    void openAndClose() const
    {
        // popup() returns at once, where exec() would wait for a choice and hold up the test. The
        // place on the screen does not matter.
        menu()->popup(window->mapToGlobal(QPoint()));
        EXPECT_TRUE(menu()->isVisible());
        menu()->hide();
    }

    // The menu's entries as it shows them once opened, a line between groups as "-".
    QStringList openedEntries() const
    {
        openAndClose();
        QStringList entries;
        for (const QAction* entry : menu()->actions()) {
            entries.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
        }
        return entries;
    }

    // Finds an entry by the start of its text, since the rest may change: \"&Reset Zoom\" matches
    // \"&Reset Zoom (110%)\\tCtrl+0\". The menu is opened first, so the entry's text, check mark
    // and enabled state are current. Without a match the test is marked as failed and the result
    // is null.
    QAction* entry(const QString& caption) const
    {
        openAndClose();
        for (QAction* action : menu()->actions()) {
            if (action->text().startsWith(caption)) {
                return action;
            }
        }
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }

    // Waits for a dialog of this type and object name to be visible. It must be a descendant of
    // the window to be found. The result is null when none turns up in time, so callers check it
    // before use.
    template <typename Dialog>
    Dialog* shownDialog(const char* name) const
    {
        Dialog* found = nullptr;
        testkit::waitUntil(
            [&] {
                // Looked up again at each try, as the dialog may not exist yet when the wait
                // begins.
                found = window->findChild<Dialog*>(QLatin1String(name));
                return found != nullptr && found->isVisible();
            },
            name);
        return found;
    }

    // The text of every row of the list of keys: its keys, a tab, what they do.
    static QStringList rowsOf(const QTreeWidget* tree)
    {
        QStringList rows;
        // The tree has two levels, groups at the top and keys below them. The headings of the
        // groups are left out of the result.
        for (int group = 0; group < tree->topLevelItemCount(); ++group) {
            const QTreeWidgetItem* item = tree->topLevelItem(group);
            for (int row = 0; row < item->childCount(); ++row) {
                rows.append(item->child(row)->text(0) + QLatin1Char('\t') + item->child(row)->text(1));
            }
        }
        return rows;
    }

    QString contentFrameText() const
    {
        // Reads the frame's text and not its address, which can be the same in two catalogues.
        return testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].document.body.innerText"))
            .toString()
            .trimmed();
    }
};

TEST_F(WindowMenuTest, menuButton_endsTheToolBar_F10OpensIt_andItListsTheWindowsEntriesInGroups)
{
    ASSERT_TRUE(shownInTheWindow());
    EXPECT_EQ(menuButton()->menu(), menu());
    EXPECT_EQ(menuButton()->popupMode(), QToolButton::InstantPopup) << "a click opens the menu";
    EXPECT_EQ(menuButton()->accessibleDescription(), QStringLiteral("F10"));
    EXPECT_FALSE(menuButton()->icon().isNull());

    // With the timer at rest beforehand, finding it active after F10 could only mean that opening
    // the menu had started something.
    ASSERT_TRUE(busyTimerStopped());
    press(Qt::Key_F10);
    EXPECT_TRUE(menu()->isVisible());
    EXPECT_FALSE(busyTimer()->isActive()) << "opening it loads nothing";
    menu()->hide();
    // The texts are compared whole and in order, with the key after a tab character, so a moved
    // entry or a changed key fails here as well.
    EXPECT_EQ(openedEntries(), (QStringList{
                                   QStringLiteral("New &Tab\tCtrl+T"),
                                   QStringLiteral("&Open Catalogue Folder…\tCtrl+O"),
                                   QStringLiteral("Open &Recent"),
                                   QStringLiteral("-"),
                                   QStringLiteral("&Print…\tCtrl+P"),
                                   QStringLiteral("-"),
                                   QStringLiteral("Zoom &In\tCtrl+="),
                                   QStringLiteral("Zoom &Out\tCtrl+-"),
                                   QStringLiteral("&Reset Zoom (100%)\tCtrl+0"),
                                   QStringLiteral("&Full Screen\tF11"),
                                   QStringLiteral("Dark Pages"),
                                   QStringLiteral("-"),
                                   QStringLiteral("&Keyboard Shortcuts\tF1"),
                                   QStringLiteral("&About Morvane"),
                                   QStringLiteral("-"),
                                   QStringLiteral("&Quit\tCtrl+Q"),
                               }));
    EXPECT_FALSE(entry(QStringLiteral("Open &Recent"))->isEnabled()) << "no catalogue opened before";
    // Compares pointers: the menu must hold the very action that the fixture's object has, not a
    // second one with the same text.
    EXPECT_EQ(entry(QStringLiteral("Dark Pages")), darkPages.action()) << "the program's one toggle";
}

TEST_F(WindowMenuTest, zoomEntries_stepTheZoom_andTheResetEntryTellsItAsAPercent)
{
    ASSERT_TRUE(shownInTheWindow());
    const struct {
        const char* entry; // chosen, or nullptr for the keys
        QKeyCombination keys;
        const char* told;
        float zoom;
    } steps[] = {
        {"Zoom &In", {}, "&Reset Zoom (110%)\tCtrl+0", 1.1F},
        {nullptr, Qt::CTRL | Qt::Key_Equal, "&Reset Zoom (125%)\tCtrl+0", 1.25F},
        {"&Reset Zoom", {}, "&Reset Zoom (100%)\tCtrl+0", 1.0F},
        {"Zoom &Out", {}, "&Reset Zoom (90%)\tCtrl+0", 0.9F},
        {nullptr, Qt::CTRL | Qt::Key_Minus, "&Reset Zoom (80%)\tCtrl+0", 0.8F},
        {nullptr, Qt::CTRL | Qt::Key_Minus, "&Reset Zoom (75%)\tCtrl+0", 0.75F},
        {nullptr, Qt::CTRL | Qt::Key_0, "&Reset Zoom (100%)\tCtrl+0", 1.0F},
    };
    // The steps build on each other, in the order 110, 125, back to 100, then 90, 80, 75 and 100
    // percent. Entries and keys are mixed to show that both move the same zoom.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.told);
        if (step.entry != nullptr) {
            entry(QString::fromUtf8(step.entry))->trigger();
        } else {
            press(step.keys);
        }
        // The view's factor has been through floating-point rounding, so it is compared with a
        // small tolerance and not for exact equality.
        EXPECT_FLOAT_EQ(view()->zoomFactor(), step.zoom);
        EXPECT_TRUE(openedEntries().contains(QString::fromUtf8(step.told)));
    }
}

TEST_F(WindowMenuTest, quit_byItsKeyOrItsEntry_endsTheProgram_wherever_theKeyboardIs)
{
    ASSERT_TRUE(shownInTheWindow());
    // Here the end of the program is merely counted, and the window lives on. That lets one test
    // ask three times, with the count rising to 1, 2 and 3.
    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(programEnds, 1) << "from the page";
    addressBox()->setFocus();
    press(Qt::CTRL | Qt::Key_Q);
    EXPECT_EQ(programEnds, 2) << "from the address box";
    entry(QStringLiteral("&Quit"))->trigger();
    EXPECT_EQ(programEnds, 3) << "from the menu";
}

TEST_F(WindowMenuTest, f1_listsEveryKeyTheWindowAnswersTo_withWhatItDoes_andTheKeysWithinItsParts)
{
    ASSERT_TRUE(shownInTheWindow());
    press(Qt::Key_F1);
    auto* keys = shownDialog<QDialog>("dlgKeys");
    ASSERT_NE(keys, nullptr);
    const auto* tree = keys->findChild<QTreeWidget*>(QStringLiteral("lstKeys"));
    ASSERT_NE(tree, nullptr);
    const QStringList rows = rowsOf(tree);
    // Every key of every shortcut of the window, and of every action it holds, is on a row.
    QStringList answered;
    // Keys can be bound in two ways, by a QShortcut below the window or by an action the window
    // holds, so both are gathered. One shortcut may have several keys, and each has to be listed.
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        for (const QKeySequence& key : shortcut->keys()) {
            answered.append(key.toString(QKeySequence::NativeText));
        }
    }
    for (const QAction* action : window->actions()) {
        if (!action->shortcut().isEmpty()) {
            answered.append(action->shortcut().toString(QKeySequence::NativeText));
        }
    }
    // Without this floor, a search that found no shortcuts would leave the loop below with nothing
    // to check, and the test would pass.
    ASSERT_GE(answered.size(), 20);
    for (const QString& key : answered) {
        SCOPED_TRACE(key.toStdString());
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const QString& row) {
            // The part before the tab is cut into whole keys: \"Ctrl+=, Ctrl++\\tZoom in\" gives
            // \"Ctrl+=\" and \"Ctrl++\". Comparing whole keys keeps F1 from being found in the row
            // of F11.
            return row.section(QLatin1Char('\t'), 0, 0).split(QStringLiteral(", ")).contains(key);
        });
        EXPECT_TRUE(listed);
    }
    // What each does, by the name the window gives it.
    for (const char* row : {"Ctrl+K\tSearch", "Ctrl+=, Ctrl++\tZoom in", "Ctrl+O\tOpen catalogue folder",
                            "F11\tFull screen", "F1\tKeyboard shortcuts", "Ctrl+Q\tQuit", "F10\tMenu",
                            "Ctrl+Shift+L\tDark Pages", "Esc\tFind bar: close it"}) {
        EXPECT_TRUE(rows.contains(QString::fromUtf8(row))) << row;
    }
    // Pressed while the list is still open; a second dialog of the same name would make the count
    // 2.
    press(Qt::Key_F1);
    EXPECT_EQ(window->findChildren<QDialog*>(QStringLiteral("dlgKeys")).size(), 1) << "F1 again shows the same list";
}

TEST_F(WindowMenuTest, fullScreen_byF11OrTheEntry_turnsOverAndBack_theEntryCheckedWhileItLasts)
{
    ASSERT_TRUE(shownInTheWindow());
    press(Qt::Key_F11);
    EXPECT_TRUE(window->isFullScreen());
    // entry() opens the menu before the check mark is read, so this sees the state the reader
    // would see after the key.
    EXPECT_TRUE(entry(QStringLiteral("&Full Screen"))->isChecked());
    press(Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(entry(QStringLiteral("&Full Screen"))->isChecked());
    entry(QStringLiteral("&Full Screen"))->trigger();
    EXPECT_TRUE(window->isFullScreen());
    entry(QStringLiteral("&Full Screen"))->trigger();
    EXPECT_FALSE(window->isFullScreen());
}

TEST_F(WindowMenuTest, about_tellsTheVersionTheCatalogueFolderAndQt_asPlainText)
{
    ASSERT_TRUE(shownInTheWindow());
    entry(QStringLiteral("&About Morvane"))->trigger();
    auto* about = shownDialog<QMessageBox>("dlgAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->textFormat(), Qt::PlainText);
    // The three values go in by a single arg() call, which replaces all the markers in one pass. A
    // folder whose name contains something like %3 is therefore shown unchanged.
    EXPECT_EQ(about->text(),
              QStringLiteral("Morvane %1\nBrowses and searches the catalogue of bands.\n\n"
                             "Catalogue folder: %2\nQt %3")
                  .arg(QLatin1String(kVersionText), web.addresses.dataFolder(), QLatin1String(qVersion())));
    about->close();
}

TEST_F(WindowMenuTest, openCatalogueFolder_chosenInTheFolderChooser_opensItsStartPage_andKeepsItAmongTheRecent)
{
    ASSERT_TRUE(shownInTheWindow());
    const QString first = web.addresses.dataFolder();
    // Leaves a step in the history and a location in the address box, so the later checks that
    // both were cleared have something to prove.
    ASSERT_TRUE(enterAddress(TestCatalogue::url("a.html")));
    const OtherCatalogue other;
    // The chooser is modal: it is answered once it is up.
    QTimer::singleShot(0, [&] {
        // This runs inside the chooser's own event loop, while the press of Ctrl+O further down
        // has not yet returned.
        ASSERT_TRUE(testkit::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                                       "the folder chooser"));
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        EXPECT_EQ(chooser->directory().absolutePath(), first) << "it opens on the catalogue shown";
        chooser->selectFile(other.folder());
        // QFileDialog makes accept() protected, while it is public in QDialog, so it is called
        // through the base class.
        static_cast<QDialog*>(chooser)->accept();
    });
    // Has to be set before Ctrl+O, since the load may start before that key press returns.
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    press(Qt::CTRL | Qt::Key_O);
    // The press returned after the chooser had been answered, so the folder opened is known by
    // now.
    ASSERT_EQ(cataloguesOpened, QStringList{other.folder()});
    ASSERT_TRUE(testkit::received(finished));
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("other.html")));
    // The address morvane.html is the same in both catalogues; the frame's text shows which one
    // the page came from.
    EXPECT_EQ(contentFrameText(), QStringLiteral("The other catalogue"));
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    EXPECT_EQ(window->startingAddress(), other.folder() + QStringLiteral("/morvane.html")) << "Home leads there";
    // Waited for, as the history may be emptied some time after the load has finished.
    ASSERT_TRUE(testkit::waitUntil([this] { return !view()->history()->canGoBack(); }, "no step back"));
    EXPECT_EQ(addressBox()->count(), 1) << "no location of the catalogue left";
    EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("dlgCatalogueProblem")), nullptr);
    // The list is kept with the latest first and includes the catalogue shown. Going back to the
    // first one turns the order round, as the end of this test checks.
    EXPECT_EQ(WindowSettings().loadRecentCatalogues(), (QStringList{other.folder(), first}));

    // The one left is there to go back to, and the one shown is not listed.
    openAndClose();
    const QList<QAction*> recent = control<QMenu>("mnuRecentCatalogues")->actions();
    // Two catalogues are stored, but the menu leaves out the one shown, so one entry remains.
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0]->text(), first);
    recent[0]->trigger();
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    // The welcome page has a second text, \"Later\", at its foot, so just the seven letters of
    // \"Welcome\" are compared.
    EXPECT_EQ(contentFrameText().left(7), QStringLiteral("Welcome"));
    EXPECT_EQ(WindowSettings().loadRecentCatalogues(), (QStringList{first, other.folder()}));
}

TEST_F(WindowMenuTest, newTabEntry_opensATab_andAnotherCatalogueOpened_closesTheTabsOnTheOneLeft)
{
    ASSERT_TRUE(shownInTheWindow());
    auto* tabs = control<QTabBar>("tabPages");
    entry(QStringLiteral("New &Tab"))->trigger();
    ASSERT_EQ(tabs->count(), 2);
    press(Qt::CTRL | Qt::Key_T);
    ASSERT_EQ(tabs->count(), 3);
    // Puts the middle of three tabs in front, so that there are tabs to close on both sides of it.
    press(Qt::CTRL | Qt::Key_2);

    const OtherCatalogue other;
    window->openCatalogue(other.folder());
    EXPECT_EQ(tabs->count(), 1) << "their addresses would now lead into the other catalogue";
    EXPECT_FALSE(tabs->isVisible());
    // Asked for after the catalogue was opened, because the tab that is left need not be the one
    // looked at before.
    auto* inFront = qobject_cast<const QWebEngineView*>(&window->webView())->page();
    EXPECT_TRUE(testkit::waitForFrame(inFront, kMainFrame, TestCatalogue::url("other.html")));
}

TEST_F(WindowMenuTest, openCatalogueFolder_withoutAStartPage_isRefusedSayingWhy_andTheCatalogueShownStays)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(busyTimerStopped());
    const TempCatalogue noStartPage;
    noStartPage.write("bandfilelist.txt", "a.html\r\n");
    const TempCatalogue markup;
    // The folder's name is itself markup. As rich text it would appear in bold without its tags;
    // as plain text it is shown letter for letter.
    markup.makeFolder("<b>bold</b>");
    const struct {
        QString folder;
        // A part of the message. The folder's name and the closing sentence are checked separately
        // below.
        const char* told;
    } cases[] = {
        {QString::fromStdString(noStartPage.folder()), "has no start page (morvane.html)"},
        {QString::fromStdString(noStartPage.folder()) + QStringLiteral("/gone"), "does not exist"},
        {QString::fromStdString(markup.path("<b>bold</b>")), "has no start page (morvane.html)"},
    };
    // Taken before the refusals, to show that a refused folder is not added and that the order
    // stays as it was.
    const QStringList recent = WindowSettings().loadRecentCatalogues();
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.folder.toStdString());
        window->openCatalogue(refused.folder);
        auto* told = shownDialog<QMessageBox>("dlgCatalogueProblem");
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->textFormat(), Qt::PlainText) << "a folder's name is shown as it is";
        EXPECT_TRUE(told->text().contains(refused.folder));
        EXPECT_TRUE(told->text().contains(QLatin1String(refused.told)));
        EXPECT_TRUE(told->text().contains(QStringLiteral("The catalogue shown stays open.")));
        told->close();
        // Delivers the posted deletion of the closed message. If it stayed, the next row's search
        // by name could find this hidden one first and wait in vain for it to become visible.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cataloguesOpened.isEmpty());
        EXPECT_EQ(web.addresses.dataFolder(), web.catalogue.folder());
        EXPECT_FALSE(busyTimer()->isActive()) << "nothing is loaded";
        EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
        EXPECT_EQ(WindowSettings().loadRecentCatalogues(), recent);
    }
}

TEST_F(WindowMenuTest, openCatalogueFolder_withoutItsFileLists_opensIt_andSaysWhatTheSearchesLack)
{
    ASSERT_TRUE(shownInTheWindow());
    OtherCatalogue other;
    // One list is taken away and the others stay, so the message must name exactly this one.
    other.files.remove("compfilelist.txt");
    window->openCatalogue(other.folder());
    // The page is waited for before the message is looked at: the missing list is reported, but
    // does not keep the catalogue from opening.
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("other.html")));
    auto* told = shownDialog<QMessageBox>("dlgCatalogueProblem");
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->text(),
              QStringLiteral("The catalogue folder %1 has no file list compfilelist.txt.").arg(other.folder()));
    told->close();
}

// The web engine keeps what a page used under the address it had, and both catalogues have their
// files under the same addresses.
TEST_F(WindowMenuTest, openCatalogueFolder_showsItsOwnStyleSheet_notTheOneOfTheSameNameLeft)
{
    // Writes a catalogue whose two frames both use standard.css. Two catalogues made this way have
    // the same file names and differ in the colour alone.
    const auto writeCatalogue = [](const TempCatalogue& catalogue, const char* colour) {
        catalogue.write("morvane.html", TempCatalogue::crlf({
                                            "<HTML><FRAMESET COLS=\"184,*\">",
                                            "<FRAME SRC=\"nav.html\" NAME=\"navFrame\">",
                                            "<FRAME SRC=\"welcome.html\" NAME=\"mainFrame\">",
                                            "</FRAMESET></HTML>",
                                        }));
        for (const char* page : {"nav.html", "welcome.html"}) {
            catalogue.write(page, TempCatalogue::crlf({"<HTML><HEAD><LINK rel=\"stylesheet\" href=\"standard.css\">"
                                                       "</HEAD><BODY>Text</BODY></HTML>"}));
        }
        catalogue.write("standard.css", std::string("body { color: ") + colour + "; }\r\n");
    };
    // Waits until both frames have the colour. Frames still without a body count as not ready. The
    // browser reports computed colours in the form \"rgb(1, 2, 3)\", so the colours must be
    // written with the same spaces to match.
    const auto framesColoured = [this](const char* colour) {
        return testkit::waitForJs(page(), QStringLiteral("['navFrame', 'mainFrame'].every(function (name) {"
                                                         "  var body = frames[name] && frames[name].document.body;"
                                                         "  return body && getComputedStyle(body).color === '%1';"
                                                         "})")
                                              .arg(QLatin1String(colour)));
    };
    const TempCatalogue first;
    writeCatalogue(first, "rgb(1, 2, 3)");
    const TempCatalogue second;
    writeCatalogue(second, "rgb(4, 5, 6)");
    ASSERT_TRUE(shownInTheWindow());
    window->openCatalogue(QString::fromStdString(first.folder()));
    ASSERT_TRUE(framesColoured("rgb(1, 2, 3)"));
    window->openCatalogue(QString::fromStdString(second.folder()));
    // A style sheet kept from the first catalogue would leave the frames at rgb(1, 2, 3), and this
    // wait would run out.
    EXPECT_TRUE(framesColoured("rgb(4, 5, 6)"));
}

TEST_F(WindowMenuTest, hoveredLink_showsItsAddressAtTheFootOfThePage_asPlainText_longOnesCutInTheMiddle)
{
    ASSERT_TRUE(shownInTheWindow());
    auto* sign = control<QLabel>("lblLinkAddress");
    EXPECT_FALSE(sign->isVisible());
    EXPECT_EQ(sign->textFormat(), Qt::PlainText);

    // The mouse over the first link of the letters' frame.
    const QVariantList at = testkit::runJs(page(), QStringLiteral("(function () {"
                                                                  "  var frame = document.querySelector('frame');"
                                                                  "  var box = frame.contentDocument"
                                                                  "      .getElementById('result')"
                                                                  "      .getBoundingClientRect();"
                                                                  "  return [box.left + 4, box.top + 4];"
                                                                  "})()"))
                                .toList();
    // The link was measured inside the first frame, which starts at the page's top left corner, so
    // the numbers also hold for the whole view.
    ASSERT_EQ(at.size(), 2);
    QWidget* surface = view()->focusProxy();
    QTest::mouseMove(surface, QPoint(at[0].toInt(), at[1].toInt()));
    ASSERT_TRUE(testkit::waitUntil([&] { return sign->isVisible(); }, "the link's address shown"));
    EXPECT_EQ(sign->text(), TestCatalogue::url("result.html"));
    // Rows count from 0, so the last row of a view 600 high is 599.
    EXPECT_EQ(sign->geometry().bottom(), view()->height() - 1) << "at the foot of the page";
    EXPECT_EQ(sign->x(), 0);
    // The lower right corner belongs to the content frame, where the welcome page has empty space
    // and no link.
    QTest::mouseMove(surface, QPoint(view()->width() - 20, view()->height() - 20));
    ASSERT_TRUE(testkit::waitUntil([&] { return !sign->isVisible(); }, "the address gone with the mouse"));

    // One longer than the room there keeps its beginning and its end.
    const QString longAddress = TestCatalogue::url("comps/") + QString(400, QLatin1Char('x')) + QStringLiteral(".html");
    // The signal is emitted by hand, so no link of that length is needed on a page and the label
    // can be checked without waiting.
    emit page()->linkHovered(longAddress);
    EXPECT_TRUE(sign->isVisible());
    // At most two thirds of the view's width: 600 pixels in a view 900 wide. The 400 letters in
    // the address are meant to be far more than fit.
    EXPECT_LE(sign->width(), view()->width() * 2 / 3);
    EXPECT_TRUE(sign->text().startsWith(QStringLiteral("morvane://catalogue/comps/x")));
    EXPECT_TRUE(sign->text().endsWith(QStringLiteral("xx.html")));
    // U+2026 is the ellipsis, a single character, which stands for the part cut out of the middle.
    EXPECT_TRUE(sign->text().contains(QChar(0x2026)));
    // An empty address is how the page tells that the mouse has left a link.
    emit page()->linkHovered(QString());
    EXPECT_FALSE(sign->isVisible());

    // The mouse gone from the page for the rest of the window, the page may tell of nothing.
    emit page()->linkHovered(TestCatalogue::url("a.html"));
    ASSERT_TRUE(sign->isVisible());
    // The event goes to the view's inner widget, which is where the mouse events of a web page
    // arrive. No signal comes from the page here, so the label must go by this event alone.
    QEvent left(QEvent::Leave);
    QApplication::sendEvent(surface, &left);
    EXPECT_FALSE(sign->isVisible());
}

TEST_F(WindowMenuTest, somethingDroppedOnTheAddressBox_putsItsAddressThere_withoutGoingThere)
{
    ASSERT_TRUE(shownInTheWindow());
    ASSERT_TRUE(busyTimerStopped());
    // The data holds HTML as well as the addresses, and the HTML has a different link. The text
    // expected in the box is the first of the addresses.
    const auto links = [](const QList<QUrl>& urls) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        data->setHtml(QStringLiteral("<a href=\"javascript:alert(1)\">x</a>"));
        return data;
    };
    // From a text of several lines the first is expected, without the blanks around it: \"
    // index_c.html \" becomes \"index_c.html\".
    const auto text = [](const QString& words) {
        auto data = std::make_unique<QMimeData>();
        data->setText(words);
        return data;
    };
    auto picture = std::make_unique<QMimeData>();
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    const struct {
        const char* what;
        // The row owns its data for as long as the loop runs, because the drag and drop events
        // take just a pointer to it.
        std::unique_ptr<QMimeData> data;
        QString shown; // "" leaves the box as it was
    } drops[] = {
        {"a link", links({QUrl(TestCatalogue::url("b.html"))}), TestCatalogue::url("b.html")},
        {"two links", links({QUrl(TestCatalogue::url("a.html")), QUrl(TestCatalogue::url("b.html"))}),
         TestCatalogue::url("a.html")},
        {"a text of two lines", text(QStringLiteral("  index_c.html \nrm -rf ~")), QStringLiteral("index_c.html")},
        {"a picture", std::move(picture), QString()},
    };
    // One spy watches all the drops, so a load begun by any of them would also show in the rows
    // after it.
    QSignalSpy loads(page(), &QWebEnginePage::loadStarted);
    QLineEdit* field = addressBox()->lineEdit();
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        field->setText(QStringLiteral("typed before"));
        const QPoint middle = field->rect().center();
        // Qt sends a drag-enter event before a drop, and no real drag takes place here, so both
        // are made by hand. The picture must be refused at this first step; its drop is sent all
        // the same and must leave the text as it was.
        QDragEnterEvent enter(middle, Qt::CopyAction | Qt::LinkAction, drop.data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        EXPECT_EQ(enter.isAccepted(), !drop.shown.isEmpty());
        QDropEvent dropped(middle, Qt::CopyAction | Qt::LinkAction, drop.data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &dropped);
        EXPECT_EQ(field->text(), drop.shown.isEmpty() ? QStringLiteral("typed before") : drop.shown);
        EXPECT_EQ(loads.count(), 0) << "nothing is loaded until Enter";
        EXPECT_EQ(location(), TestCatalogue::url("morvane.html"));
    }
    // The counterpart to the drops: the same box does load an address once Return is pressed, so
    // the count of 0 above was not due to a box that never loads.
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    field->setText(TestCatalogue::url("b.html"));
    QTest::keyClick(addressBox(), Qt::Key_Return);
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(location(), TestCatalogue::url("b.html"));
}

} // namespace
} // namespace morvane
