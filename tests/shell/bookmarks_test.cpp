/*
 * Drives the browser window through its bookmarks with simulated keys, clicks and page scripts,
 * then checks what the reader sees (menu entries, tooltips, message boxes) and what the bookmarks
 * file holds. The fixtures build on one another: the first writes pages and offers the helpers, a
 * second puts a bookmarks file in place before the rest of the set-up, and small ones derived from
 * that supply its bytes. Another adds a second catalogue whose pages go by the same addresses. The
 * expected bookmarks are built with the real path of the catalogue's folder, so a bookmark's owner
 * is compared along with its title and address. Page loads are asynchronous, so a step that
 * depends on a page first waits for it, and a test that opens the menu has to see it closed.
 */
#include "shell/bookmarks/bookmarksmenu.h"
#include "shell/bookmarks/bookmarkstore.h"
#include "shell/window/shellpictures.h"

#include "tests/shell/bookmarkprint.h"
#include "tests/shell/browserwindowtest.h"
#include "tests/shell/othercatalogue.h"
#include "tests/support/accessiblenames.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::OtherCatalogue;
using testkit::TempCatalogue;
using testkit::TestCatalogue;

// The title of index_b.html as it is expected back: the `&ndash;` in that page's markup has become
// the character U+2013.
const QString kBandsB = QStringLiteral("Bands \u2013 B");

// Gives the folder's path with symbolic links resolved, which is the spelling expected in a stored
// bookmark. A temporary folder reached through a link would otherwise compare as a different
// catalogue. std::filesystem::canonical throws when the folder does not exist, so call this while
// the catalogue is on disk.
QString realPathOf(const QString& folder)
{
    return QString::fromStdString(std::filesystem::canonical(folder.toStdString()).string());
}

// The reader's bookmarks in the window on the test catalogue, with a band index page "Bands – B"
// and a page without a title.
class BookmarksTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        // The page is written before the base set-up runs, so it is already in the catalogue for
        // whatever that set-up does with the folder.
        web.catalogue.write("index_b.html", "<HTML><HEAD><TITLE>Bands &ndash; B</TITLE></HEAD>"
                                            "<BODY><H1>Bands &ndash; B</H1></BODY></HTML>\r\n");
        BrowserWindowTest::SetUp();
    }

    QString bookmarksFile() const { return settings.dataHome() + QStringLiteral("/Morvane/bookmarks.json"); }

    // Replaces the whole bookmarks file, since WriteOnly truncates what was there. A failed ASSERT
    // leaves just this function and marks the test as failed; the caller still goes on to its next
    // line.
    void writeBookmarksFile(const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(settings.dataHome() + QStringLiteral("/Morvane")));
        QFile file(bookmarksFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QFile closes and flushes when it goes out of scope, so the bytes are on disk once this
        // function returns.
        file.write(bytes);
    }

    // A bookmark made in the test catalogue, as Ctrl+D makes one there.
    Bookmark madeHere(const QString& title, const char* name) const
    {
        // The third field ties the bookmark to this catalogue. A bookmark built without it has an
        // empty catalogue, which is how the tests write one that belongs to no catalogue in
        // particular.
        return Bookmark{title, QUrl(TestCatalogue::url(name)), realPathOf(web.catalogue.folder())};
    }

    // Reads the file through a store of its own, so the answer is what was saved to disk and not
    // what the window's store holds in memory. A value from load() means trouble with the file;
    // here that fails the test but still returns the list.
    QList<Bookmark> storedBookmarks() const
    {
        BookmarkStore stored(bookmarksFile());
        EXPECT_FALSE(stored.load().has_value());
        return stored.bookmarks();
    }

    // The tool bar makes the button itself for the action, so the button is reached by way of the
    // action's object name. The cast gives null if the widget is not a QToolButton, and the
    // callers use the result unchecked.
    QToolButton* bookmarksButton() const
    {
        auto* toolBar = control<QToolBar>("tbToolBar");
        return qobject_cast<QToolButton*>(
            toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Bookmarks"))));
    }

    BookmarksMenu* menu() const { return control<BookmarksMenu>("mnuBookmarks"); }

    // Opens the menu as the button does, and answers its entries.
    QList<QAction*> openedEntries() const
    {
        // popup() returns at once, unlike exec(), so the test runs on while the menu is open. The
        // menu stays open afterwards, and closing it is left to the caller.
        menu()->popup(bookmarksButton()->mapToGlobal(bookmarksButton()->rect().bottomLeft()));
        return menu()->actions();
    }

    // Gives the raw text of the actions, with an ampersand still doubled as Qt needs it. Like
    // openedEntries(), it leaves the menu open.
    QStringList openedTitles() const
    {
        QStringList titles;
        for (const QAction* entry : openedEntries()) {
            titles.append(entry->text());
        }
        return titles;
    }

    // Shows `name` in the content frame, as a link of the catalogue does.
    testing::AssertionResult showInContentFrame(const char* name)
    {
        // window.open with the name of an existing frame loads the page into that frame. The
        // closing `true` makes the script's result a plain value instead of a window object.
        testkit::runJs(page(), QStringLiteral("window.open('%1', 'mainFrame'); true").arg(TestCatalogue::url(name)));
        return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url(name));
    }

    // Each step runs only if the one before it worked, and the result carries the message of the
    // first that failed. Success means that Ctrl+D was pressed on the shown page, not that a
    // bookmark came of it: the test of the search results relies on this.
    testing::AssertionResult bookmarkInContentFrame(const char* name)
    {
        testing::AssertionResult shown = showInContentFrame(name);
        if (shown) {
            shown = activateWithFocusInThePage();
        }
        if (shown) {
            press(Qt::CTRL | Qt::Key_D);
        }
        return shown;
    }

    // Clicks the entry with the right mouse button, through the window system as the reader does, and
    // answers the entry menu it opened.
    QMenu* rightClick(QAction* entry) const
    {
        // The click goes to the menu's native window rather than to the widget. The menu is a
        // top-level window, so the entry's place within the menu is also its place within that
        // window.
        QTest::mouseClick(menu()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                          menu()->actionGeometry(entry).center());
        auto* entryMenu = control<QMenu>("mnuBookmarkEntry");
        EXPECT_TRUE(entryMenu->isVisible()) << "no menu for the entry";
        return entryMenu;
    }

    // Finds the bookmark messages by object name among the window's descendants. Boxes that are
    // not visible are left out, so one that was answered but still exists is not counted again.
    QList<QMessageBox*> messages() const
    {
        QList<QMessageBox*> shown;
        for (QMessageBox* box : window->findChildren<QMessageBox*>(QStringLiteral("msgBookmarks"))) {
            if (box->isVisible()) {
                shown.append(box);
            }
        }
        return shown;
    }
};

TEST_F(BookmarksTest, theButton_comesAfterTheOthers_opensTheMenu_andTellsItsKey)
{
    const QList<QAction*> buttons = control<QToolBar>("tbToolBar")->actions();
    ASSERT_GE(buttons.size(), 2);
    // The check above keeps this index in range. With five actions, for instance, index 3 must be
    // the bookmarks and index 4 the menu.
    EXPECT_EQ(buttons[buttons.size() - 2]->objectName(), QStringLiteral("Bookmarks"));
    EXPECT_EQ(buttons.last()->objectName(), QStringLiteral("Menu")) << "only the window's menu comes after it";
    EXPECT_EQ(bookmarksButton()->menu(), menu());
    EXPECT_EQ(bookmarksButton()->popupMode(), QToolButton::InstantPopup) << "a click opens the menu";
    EXPECT_EQ(bookmarksButton()->accessibleDescription(), QStringLiteral("Ctrl+Shift+O"));
    const QImage icon = bookmarksButton()->icon().pixmap(24).toImage();
    // The expected picture depends on the desktop: the theme's bookmark icon where it has one, the
    // program's own picture otherwise. QIcon has no comparison, so both sides are drawn at size 24
    // and compared as images.
    EXPECT_EQ(icon, QIcon::hasThemeIcon(QStringLiteral("user-bookmarks"))
                        ? QIcon::fromTheme(QStringLiteral("user-bookmarks")).pixmap(24).toImage()
                        : bookmarkPicture().pixmap(24).toImage());

    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(activateWithFocusInThePage());
    // The timer may still be running from the start page. Unless it has stopped here, the check
    // below could not tell that from a load caused by opening the menu.
    ASSERT_TRUE(busyTimerStopped());
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    EXPECT_TRUE(menu()->isVisible()) << "the key opens the menu";
    EXPECT_FALSE(busyTimer()->isActive()) << "opening it loads nothing";
    menu()->hide();
}

TEST_F(BookmarksTest, noBookmarks_isOneDisabledEntry)
{
    ASSERT_TRUE(showOnStartPage());
    const QList<QAction*> entries = openedEntries();
    // The hint is an entry of the menu itself, so an empty list shows one action, not none. Tests
    // that count entries must not take a size of one as proof of a bookmark.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("No bookmarks yet"));
    EXPECT_FALSE(entries[0]->isEnabled());
    menu()->hide();
}

TEST_F(BookmarksTest, ctrlD_bookmarksThePageOfTheContentFrame_byItsTitle_once)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    const Bookmark bandsB = madeHere(kBandsB, "index_b.html");
    EXPECT_EQ(storedBookmarks(), QList<Bookmark>{bandsB});
    EXPECT_EQ(openedTitles(), QStringList{kBandsB});
    menu()->hide();

    // Again on the same page: no copy.
    press(Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(storedBookmarks(), QList<Bookmark>{bandsB});
    // A page without a title goes by its address.
    ASSERT_TRUE(bookmarkInContentFrame("a.html"));
    // The page has no title, so the same address string is expected both as the title and as the
    // address. The order is the order in which the bookmarks were made.
    EXPECT_EQ(storedBookmarks(), (QList<Bookmark>{bandsB, madeHere(TestCatalogue::url("a.html"), "a.html")}));
    EXPECT_EQ(openedTitles(), (QStringList{kBandsB, TestCatalogue::url("a.html")}));
    menu()->hide();
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BookmarksTest, ctrlD_saysUnderTheButtonThatThePageIsBookmarked_orWasAlready)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    EXPECT_EQ(testkit::toolTipOnScreen(), QStringLiteral("Bookmarked: ") + kBandsB);
    // The first tooltip is dismissed before the key is pressed again, so that the next check is
    // about the second press.
    QToolTip::hideText();
    press(Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(testkit::toolTipOnScreen(), QStringLiteral("Already bookmarked: ") + kBandsB);
    QToolTip::hideText();
}

TEST_F(BookmarksTest, ctrlD_onABandsSection_namesTheBookmarkAfterTheBand_alsoAfterAJumpToAnother)
{
    // Three anchors for three cases: two stand before a heading and the third before a plain
    // paragraph. The second heading has two spaces between its words, while the title expected for
    // it has one.
    web.catalogue.write("c24.html",
                        "<HTML><HEAD><TITLE>Bands - Page C24</TITLE></HEAD><BODY>\r\n"
                        "<a name=\"hornets\"></a>\r\n"
                        "<h3 align=\"left\"><font face=\"Verdana\"><b>Crystal Hornets</b></font></h3>\r\n"
                        "<P>Their story.</P>\r\n"
                        "<a name=\"lighthouse\"></a>\r\n"
                        "<h3 align=\"left\"><font face=\"Verdana\"><b>Crystal  Lighthouse</b></font></h3>\r\n"
                        "<P>Theirs.</P>\r\n<a name=\"notes\"></a><P>Notes without a heading.</P>\r\n"
                        "</BODY></HTML>\r\n");
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("c24.html#hornets"));
    // A jump within the page, as its own list of contents makes.
    testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].location.hash = 'lighthouse'; true"));
    // A jump within a page loads no new document, so the wait is for the shown page's address to
    // carry the new fragment. shownContentPage() can be empty, hence the test before it is used.
    // Without the wait, Ctrl+D could still act on the first band.
    ASSERT_TRUE(testkit::waitUntil(
        [this] {
            return page()->shownContentPage()
                && page()->shownContentPage()->address == QUrl(TestCatalogue::url("c24.html#lighthouse"));
        },
        "the jump told"));
    press(Qt::CTRL | Qt::Key_D);
    ASSERT_TRUE(bookmarkInContentFrame("c24.html#notes"));
    // One file gives three bookmarks because the fragment counts as part of the address. `#notes`
    // has no heading of its own, so it gets the title of the page.
    EXPECT_EQ(storedBookmarks(), (QList<Bookmark>{madeHere(QStringLiteral("Crystal Hornets"), "c24.html#hornets"),
                                                  madeHere(QStringLiteral("Crystal Lighthouse"), "c24.html#lighthouse"),
                                                  madeHere(QStringLiteral("Bands - Page C24"), "c24.html#notes")}));
    QToolTip::hideText();
}

TEST_F(BookmarksTest, ctrlD_onTheResultPage_bookmarksNothing_andSaysWhy)
{
    web.catalogue.write("result.html", "<HTML><HEAD><TITLE>Search Results</TITLE></HEAD><BODY>Found</BODY></HTML>\r\n");
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("result.html"));
    EXPECT_EQ(testkit::toolTipOnScreen(),
              QStringLiteral("Search results are not bookmarked: the next search writes over them."));
    // Not even an empty file may appear: a refused bookmark must not lead to a save.
    EXPECT_FALSE(QFile::exists(bookmarksFile()));
    EXPECT_EQ(openedTitles(), QStringList{QStringLiteral("No bookmarks yet")});
    menu()->hide();
    QToolTip::hideText();
}

TEST_F(BookmarksTest, ctrlD_onAPageOutsideTheCatalogue_orWithoutTheContentFrame_bookmarksNothing)
{
    ASSERT_TRUE(showOnStartPage());
    // The engine's own error page for a page that is not there.
    testkit::runJs(page(), QStringLiteral("window.open('%1', 'mainFrame'); true").arg(TestCatalogue::url("gone.html")));
    // The address of the error page is not fixed by this test, so the wait is for any address
    // other than that of the start page's content.
    ASSERT_TRUE(testkit::waitUntil(
        [this] {
            return page()->shownContentPage()
                && page()->shownContentPage()->address != QUrl(TestCatalogue::url("welcome.html"));
        },
        "the error page in the frame"));
    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_D);
    // A page of its own, without frames.
    ASSERT_TRUE(enterAddress(web.catalogue.path("b.html")));
    ASSERT_TRUE(activateWithFocusInThePage());
    press(Qt::CTRL | Qt::Key_D);
    // One check covers both key presses, since a bookmark made by either would have created the
    // file.
    EXPECT_FALSE(QFile::exists(bookmarksFile()));
    EXPECT_EQ(openedTitles(), QStringList{QStringLiteral("No bookmarks yet")});
    menu()->hide();
}

TEST_F(BookmarksTest, choosingABookmark_opensItsPageInTheContentFrame_afterGoingHome)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    // Going home first puts another page in the frame. Choosing the bookmark then has to load
    // something, and the wait for index_b.html cannot be met by the page that was there before.
    press(Qt::ALT | Qt::Key_Home);
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    // The timer has to be at rest before the entry is clicked, or finding it active afterwards
    // would prove nothing about the click.
    ASSERT_TRUE(busyTimerStopped());

    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 1);
    ASSERT_TRUE(entries[0]->isEnabled());
    QTest::mouseClick(menu(), Qt::LeftButton, Qt::NoModifier, menu()->actionGeometry(entries[0]).center());
    EXPECT_FALSE(menu()->isVisible());
    EXPECT_TRUE(busyTimer()->isActive()) << "choosing it starts the busy timer as the buttons do";
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("index_b.html")));
    // The top-level address is unchanged, so the bookmark was opened inside the content frame and
    // did not replace the whole window's page.
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html")) << "the frameset stays";
}

TEST_F(BookmarksTest, removeBookmark_inAnEntrysContextMenu_takesItOutOfTheMenuAndTheFile)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    ASSERT_TRUE(bookmarkInContentFrame("a.html"));
    // The spy is set up before any click, so that a bookmark opened by the right button or by the
    // removal would be recorded too.
    QSignalSpy chosen(menu(), &BookmarksMenu::bookmarkChosen);
    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 2);
    QMenu* entryMenu = rightClick(entries[0]);
    ASSERT_NE(entryMenu, nullptr);
    EXPECT_TRUE(chosen.isEmpty()) << "the right button does not open the page";
    EXPECT_TRUE(menu()->isVisible());
    ASSERT_EQ(entryMenu->actions().size(), 1);
    QAction* remove = entryMenu->actions()[0];
    EXPECT_EQ(remove->text(), QStringLiteral("Remove Bookmark"));
    QTest::mouseClick(entryMenu, Qt::LeftButton, Qt::NoModifier, entryMenu->actionGeometry(remove).center());

    EXPECT_TRUE(chosen.isEmpty());
    const Bookmark pageA = madeHere(TestCatalogue::url("a.html"), "a.html");
    EXPECT_EQ(storedBookmarks(), QList<Bookmark>{pageA});
    QStringList shown;
    // The actions are read from the menu as it stands, without openedEntries(), which would open
    // it again. This shows that the removal changes the open menu; the check after hide() covers a
    // menu opened afresh.
    for (const QAction* entry : menu()->actions()) {
        shown.append(entry->text());
    }
    EXPECT_EQ(shown, QStringList{TestCatalogue::url("a.html")}) << "the open menu shows the change";
    menu()->hide();
    EXPECT_EQ(openedTitles(), QStringList{TestCatalogue::url("a.html")});
    menu()->hide();
}

TEST_F(BookmarksTest, theContextMenuKey_opensTheMenuOfTheEntryChosenByKeys_onThatEntry)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    ASSERT_TRUE(bookmarkInContentFrame("a.html"));
    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 2);
    // Nothing is selected when the menu opens, so the first Down goes to entry 0 and the second to
    // entry 1.
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Down);
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Down);
    ASSERT_EQ(menu()->activeAction(), entries[1]);
    // What the desktop sends for the context menu key, wherever the mouse is.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), menu()->mapToGlobal(QPoint(1, 1)));
    // sendEvent() delivers the event before it returns, so the entry's menu can be checked at
    // once. The position in the event is near the menu's corner, away from the chosen entry, so a
    // menu placed by the event's position instead of by the entry would fail the check below.
    QApplication::sendEvent(menu(), &menuKey);
    auto* entryMenu = control<QMenu>("mnuBookmarkEntry");
    ASSERT_TRUE(entryMenu->isVisible());
    EXPECT_EQ(entryMenu->pos(), menu()->mapToGlobal(menu()->actionGeometry(entries[1]).center()));
    // Return is pressed without an arrow key first, so the entry's menu must come up with its
    // command already selected for the removal to happen.
    QTest::keyClick(entryMenu->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(storedBookmarks(), (QList<Bookmark>{madeHere(kBandsB, "index_b.html")}));
    menu()->hide();
}

TEST_F(BookmarksTest, aBookmarkWhosePageIsGone_isShownDisabled_opensNothing_andCanStillBeRemoved)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    ASSERT_TRUE(bookmarkInContentFrame("a.html"));
    // The frame is taken off index_b.html before the file is deleted. The last check of this test,
    // that welcome.html is still shown, then means that no attempt on the disabled entry loaded
    // anything.
    press(Qt::ALT | Qt::Key_Home);
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    ASSERT_TRUE(QFile::remove(web.catalogue.path("index_b.html")));

    QSignalSpy chosen(menu(), &BookmarksMenu::bookmarkChosen);
    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), kBandsB);
    EXPECT_FALSE(entries[0]->isEnabled()) << "its page is gone";
    EXPECT_TRUE(entries[1]->isEnabled()) << "its page is there";
    EXPECT_EQ(entries[0]->toolTip(), QStringLiteral("This page is no longer in the catalogue."));
    // QAction gives its own text as the tooltip when none was set, so equality here means there is
    // no tooltip of its own.
    EXPECT_EQ(entries[1]->toolTip(), entries[1]->text()) << "no word of a page that is there";
    // The keyboard reaches it, so that a reader without a mouse can remove it too; Enter opens nothing.
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Down);
    ASSERT_EQ(menu()->activeAction(), entries[0]);
    const QRect greyedRow = menu()->actionGeometry(entries[0]);
    // The row is pictured with the selection on it and again after Down has moved the selection
    // away. The two pictures must differ, or a keyboard user could not tell that a disabled entry
    // is selected.
    const QImage keysOnIt = menu()->grab(greyedRow).toImage();
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Down);
    EXPECT_NE(menu()->grab(greyedRow).toImage(), keysOnIt) << "the reader sees where the keys are";
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Up);
    ASSERT_EQ(menu()->activeAction(), entries[0]);
    // Enter on the disabled entry must neither announce a bookmark nor close the menu, and the
    // left click below must not announce one either.
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(menu()->isVisible());
    QTest::mouseClick(menu(), Qt::LeftButton, Qt::NoModifier, menu()->actionGeometry(entries[0]).center());
    EXPECT_TRUE(chosen.isEmpty());

    QMenu* entryMenu = rightClick(entries[0]);
    ASSERT_NE(entryMenu, nullptr);
    entryMenu->actions()[0]->trigger();
    entryMenu->hide();
    menu()->hide();
    const Bookmark pageA = madeHere(TestCatalogue::url("a.html"), "a.html");
    EXPECT_EQ(storedBookmarks(), QList<Bookmark>{pageA});
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
}

TEST_F(BookmarksTest, aBookmarkThatCannotBeSaved_isSaidInAMessage_andStaysInTheMenu)
{
    // A file where the program's data folder should be.
    ASSERT_TRUE(QDir().mkpath(settings.dataHome()));
    // With a plain file named `Morvane` in the way, the folder of that name cannot be made, so
    // bookmarks.json has nowhere to go and the save fails.
    QFile blocking(settings.dataHome() + QStringLiteral("/Morvane"));
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    blocking.close();
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    ASSERT_TRUE(testkit::waitUntil([this] { return messages().size() == 1; }, "the message"));
    EXPECT_TRUE(messages()[0]->text().contains(bookmarksFile())) << messages()[0]->text().toStdString();
    messages()[0]->accept();
    // The bookmark lives on in the running window although nothing was saved, so a failed save
    // does not undo it.
    EXPECT_EQ(openedTitles(), QStringList{kBandsB});
    menu()->hide();
}

// The window on a bookmarks file of the test's own.
class BookmarksFileTest : public BookmarksTest {
protected:
    void SetUp() override
    {
        // The file has to be there before the base set-up, so that the window finds it from the
        // start. The call to fileBytes() reaches the derived class because GoogleTest runs SetUp()
        // after the whole object is built; from a constructor it would not.
        writeBookmarksFile(fileBytes());
        BookmarksTest::SetUp();
    }

    virtual QByteArray fileBytes() const = 0;
};

// The bookmarks file the window finds is not one it can read.
class UnreadableBookmarksTest : public BookmarksFileTest {
protected:
    QByteArray fileBytes() const override { return kUnreadable; }

    // Matches on the fixed beginning of the name and leaves the rest open, so the tests do not
    // depend on how the ending is chosen. The order of the checks matters: they expect exactly one
    // such file.
    QStringList asideFiles() const
    {
        return QDir(settings.dataHome() + QStringLiteral("/Morvane"))
            .entryList(QStringList{QStringLiteral("bookmarks.json.unreadable-*")});
    }

    // The JSON breaks off inside a string, with the object, the list and the string all left open,
    // so no parser can accept it.
    static constexpr const char* kUnreadable = "{\"version\": 1, \"bookmarks\": [ {\"title\": \"Bands";
};

TEST_F(UnreadableBookmarksTest, isMovedAside_andSaidOnceOverTheWindow_namingBothFiles)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(testkit::waitUntil([this] { return !messages().isEmpty(); }, "the message"));
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    const QString asidePath = settings.dataHome() + QStringLiteral("/Morvane/") + aside[0];
    // The file set aside must hold the same bytes, so nothing the reader had is lost, and the next
    // check shows that it was moved and not copied.
    EXPECT_EQ(testkit::readBytes(QFile::encodeName(asidePath).toStdString()), kUnreadable);
    EXPECT_FALSE(QFile::exists(bookmarksFile()));
    ASSERT_EQ(messages().size(), 1);
    const QString text = messages()[0]->text();
    EXPECT_TRUE(text.contains(bookmarksFile()) && text.contains(asidePath)) << text.toStdString();
    messages()[0]->accept();
    EXPECT_EQ(openedTitles(), QStringList{QStringLiteral("No bookmarks yet")});
    menu()->hide();

    // Shown again, the window says nothing more; a new bookmark starts a new file.
    window->hide();
    window->show();
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    // Leaves time for a message that would come late. Checked straight away, the list could be
    // empty just because the box had not appeared yet.
    QTest::qWait(50);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(storedBookmarks(), (QList<Bookmark>{madeHere(kBandsB, "index_b.html")}));
    // The new file was written without setting another one aside, and the first one is still there
    // under its name.
    EXPECT_EQ(asideFiles(), aside);
}

// An address that is no catalogue's, with markup in it, which the message quotes.
class MarkupAddressTest : public BookmarksFileTest {
protected:
    QByteArray fileBytes() const override
    {
        return "{\"version\": 1, \"bookmarks\": [{\"title\": \"Mine\", "
               "\"address\": \"<h1><font color=red>BOOKMARKS DAMAGED</font></h1><img src=x.png>\"}]}";
    }
};

TEST_F(MarkupAddressTest, theMessage_showsWhatTheFileHeldAsTheTextItIs)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(testkit::waitUntil([this] { return !messages().isEmpty(); }, "the message"));
    // QLabel::text() would give back the raw string however the label displays it, so the text is
    // taken by way of `spokenName` instead. `qt_msgbox_label` is the object name that Qt gives to
    // the text label of a QMessageBox.
    const QString shown = testkit::spokenName(messages()[0]->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    EXPECT_TRUE(shown.contains(QStringLiteral(
        "a bookmark whose address is not in the catalogue: <h1><font color=red>BOOKMARKS DAMAGED</font></h1><img "
        "src=x.png>")))
        << shown.toStdString();
    messages()[0]->accept();
}

// Titles with the signs of markup, of a menu's shortcut letter, and of the column of its keys.
class MarkupTitlesTest : public BookmarksFileTest {
protected:
    // The doubled backslashes put the JSON escapes for tab and newline into the file, so the title
    // that is read holds a real tab and a real line break.
    QByteArray fileBytes() const override
    {
        return "{\"version\": 1, \"bookmarks\": ["
               "{\"title\": \"<b>Bold</b> & <i>Co</i>\", \"address\": \"morvane://catalogue/a.html\"},"
               "{\"title\": \"Tab\\there\\nand a line\", \"address\": \"morvane://catalogue/b.html\"}]}";
    }
};

TEST_F(MarkupTitlesTest, showAsTheyAre)
{
    ASSERT_TRUE(showOnStartPage());
    // In the text of a Qt menu entry a single ampersand marks the shortcut letter, and what
    // follows a tab goes to the column of keys. So `&` is expected doubled, and the tab and the
    // line break are each expected as a space.
    EXPECT_EQ(openedTitles(),
              (QStringList{QStringLiteral("<b>Bold</b> && <i>Co</i>"), QStringLiteral("Tab here and a line")}))
        << "a doubled & shows one; nothing goes to the column of the keys";
    menu()->hide();
    EXPECT_TRUE(messages().isEmpty());
}

// As many bookmarks as another program may leave, "Bookmark 0" on.
class ManyBookmarksTest : public BookmarksFileTest {
protected:
    static constexpr int kCount = 200000;

    QByteArray fileBytes() const override
    {
        QByteArray bytes = "{\"version\": 1, \"bookmarks\": [";
        for (int i = 0; i < kCount; ++i) {
            // The comma is put before every element but the first, which keeps the list valid
            // JSON. The fragment makes each address distinct: element 3 is "Bookmark 3" at
            // `a.html#3`. The QByteArray on the right is what makes the first `+` join text, since
            // two plain C strings cannot be added.
            bytes += (i == 0 ? "" : ",") + QByteArray("{\"title\": \"Bookmark ") + QByteArray::number(i)
                   + "\", \"address\": \"morvane://catalogue/a.html#" + QByteArray::number(i) + "\"}";
        }
        return bytes + "]}";
    }

    // The titles of the bookmarks the open menu shows, and the menu's other entries as they read.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const QAction* entry : menu()->actions()) {
            // A separator has no text to compare, so it is written as dashes. That lets one list
            // check both the order and the kind of the entries.
            texts.append(entry->isSeparator() ? QStringLiteral("---") : entry->text());
        }
        return texts;
    }

    // Counts from zero, as the file's titles do: titles(30, 30) gives "Bookmark 30" to "Bookmark
    // 59". The menu's own label for that page counts from one and reads 31–60.
    static QStringList titles(int first, int count)
    {
        QStringList texts;
        for (int i = first; i < first + count; ++i) {
            texts.append(QStringLiteral("Bookmark %1").arg(i));
        }
        return texts;
    }

    // Looks the entry up anew on each call, so a test holds no pointer to an entry across a turn
    // of the page. Only direct children of the menu are searched.
    QAction* entryNamed(const char* name) const
    {
        return menu()->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(ManyBookmarksTest, theMenuShowsAPageAtATime_andTurnsItInPlace_byKeysAndByTheMouse)
{
    ASSERT_TRUE(showOnStartPage());
    openedEntries();
    // The first page has 33 entries: 30 bookmarks, a separator, the label with the range, and the
    // way forward. There is no "Previous Bookmarks" here, while the second page has both.
    EXPECT_EQ(shownTexts(), (titles(0, 30)
                             + QStringList{QStringLiteral("---"), QStringLiteral("Bookmarks 1\u201330 of 200000"),
                                           QStringLiteral("Next Bookmarks")}));
    EXPECT_TRUE(menu()->screen()->availableGeometry().contains(menu()->geometry())) << "the menu fits the screen";

    // Enter on "Next Bookmarks" turns the page; the menu stays open, the keys on the same entry.
    menu()->setActiveAction(entryNamed("actNextBookmarks"));
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(shownTexts(), (titles(30, 30)
                             + QStringList{QStringLiteral("---"), QStringLiteral("Bookmarks 31\u201360 of 200000"),
                                           QStringLiteral("Previous Bookmarks"), QStringLiteral("Next Bookmarks")}));
    EXPECT_EQ(menu()->activeAction(), entryNamed("actNextBookmarks"));

    // A click on "Previous Bookmarks" turns it back.
    QTest::mouseClick(menu()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      menu()->actionGeometry(entryNamed("actPreviousBookmarks")).center());
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(shownTexts().mid(0, 30), titles(0, 30));

    // An entry of a page still opens its bookmark.
    QSignalSpy chosen(menu(), &BookmarksMenu::bookmarkChosen);
    // Index 3 on the first page is "Bookmark 3", whose address ends in `#3`. This also shows that
    // the entries belong to the right bookmarks after the page was turned there and back.
    menu()->setActiveAction(menu()->actions()[3]);
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(menu()->isVisible());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toUrl(), QUrl(TestCatalogue::url("a.html") + QStringLiteral("#3")));
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("a.html") + QStringLiteral("#3")));
}

TEST_F(BookmarksTest, delete_removesTheEntryTheKeysAreOn_andTheMenuStaysOpenOnTheNext)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    ASSERT_TRUE(bookmarkInContentFrame("a.html"));
    ASSERT_TRUE(bookmarkInContentFrame("b.html"));
    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 3);
    // Starts on the middle one of three entries, so that there is a next entry for the selection
    // to move to once this one is deleted.
    menu()->setActiveAction(entries[1]);
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Delete);
    ASSERT_TRUE(menu()->isVisible());
    EXPECT_EQ(storedBookmarks(),
              (QList<Bookmark>{madeHere(kBandsB, "index_b.html"), madeHere(TestCatalogue::url("b.html"), "b.html")}));
    ASSERT_NE(menu()->activeAction(), nullptr);
    EXPECT_EQ(menu()->activeAction()->text(), TestCatalogue::url("b.html"));
    // The selection is not set again: this Delete acts on b.html, where the first one left it.
    // With a.html and b.html gone, the band index is what remains.
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(openedTitles(), QStringList{kBandsB});
    menu()->hide();
}

// Every catalogue is shown under the same addresses: a bookmark of one, opened in another, would
// open that one's page of the same name.
class BookmarksOfCataloguesTest : public BookmarksTest {
protected:
    void SetUp() override
    {
        // The other catalogue gets a page with the same name as one in the test catalogue but with
        // its own title and text, so the two can be told apart although their addresses are equal.
        other.files.write("index_b.html",
                          TempCatalogue::crlf({"<HTML><HEAD><TITLE>Their bands</TITLE></HEAD>",
                                               "<BODY><P>The other catalogue's bands</P></BODY></HTML>"}));
        BookmarksTest::SetUp();
    }

    // The window opened anew on the bookmarks file `bytes`, on the test catalogue's start page.
    testing::AssertionResult shownOnBookmarksFile(const QByteArray& bytes)
    {
        // SetUp() has already made a window, so a file written now needs a new one to read it. The
        // old window goes first, then the file is written, then the new window is created; in
        // another order the new window would not start from these bytes.
        delete window.data();
        writeBookmarksFile(bytes);
        createWindow();
        return showOnStartPage();
    }

    testing::AssertionResult showOtherCatalogue()
    {
        window->openCatalogue(other.folder());
        // The wait is for other.html in the content frame. A name that both catalogues have would
        // not show which of them is open.
        return testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("other.html"));
    }

    QString contentFrameText() const
    {
        // Reads the words on the page, since the address is the same in either catalogue and
        // cannot tell which one's page was loaded.
        return testkit::runJs(page(), QStringLiteral("window.frames['mainFrame'].document.body.innerText"))
            .toString()
            .trimmed();
    }

    OtherCatalogue other;
};

TEST_F(BookmarksOfCataloguesTest, eachCatalogue_listsItsOwnBookmarksAndThoseFromBefore_andOpensThemInItself)
{
    // The real paths go into the file, as they do in madeHere(), so that each entry is recognised
    // as belonging to the catalogue that is open.
    const QByteArray here = realPathOf(web.catalogue.folder()).toUtf8();
    const QByteArray there = realPathOf(other.folder()).toUtf8();
    ASSERT_TRUE(shownOnBookmarksFile(
        "{\"version\": 1, \"bookmarks\": ["
        "{\"title\": \"Our bands\", \"address\": \"morvane://catalogue/index_b.html\", \"catalogue\": \""
        + here
        + "\"},"
          "{\"title\": \"Their bands\", \"address\": \"morvane://catalogue/index_b.html\", \"catalogue\": \""
        + there
        + "\"},"
          "{\"title\": \"From before\", \"address\": \"morvane://catalogue/nav.html\"}]}"));
    // Of the three bookmarks two are listed: this catalogue's own and the one that names no
    // catalogue. The one of the other folder is left out although its address equals that of the
    // first.
    EXPECT_EQ(openedTitles(), (QStringList{QStringLiteral("Our bands"), QStringLiteral("From before")}));
    menu()->hide();

    ASSERT_TRUE(showOtherCatalogue());
    const QList<QAction*> entries = openedEntries();
    QStringList titles;
    for (const QAction* entry : entries) {
        titles.append(entry->text());
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Their bands"), QStringLiteral("From before")}));
    ASSERT_EQ(entries.size(), 2);
    entries[0]->trigger();
    // trigger() runs the action without a click or key on the menu, so the menu is closed here by
    // hand.
    menu()->hide();
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("index_b.html")));
    EXPECT_EQ(contentFrameText(), QStringLiteral("The other catalogue's bands"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BookmarksOfCataloguesTest, ctrlD_andDelete_actWithinTheCatalogueShown_onAPageOfTheSameAddress)
{
    ASSERT_TRUE(showOnStartPage());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    QToolTip::hideText();
    ASSERT_TRUE(showOtherCatalogue());
    EXPECT_EQ(openedTitles(), QStringList{QStringLiteral("No bookmarks yet")});
    menu()->hide();

    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    EXPECT_EQ(testkit::toolTipOnScreen(), QStringLiteral("Bookmarked: Their bands"))
        << "not the bookmark of the other catalogue's page";
    QToolTip::hideText();
    const Bookmark ours = madeHere(kBandsB, "index_b.html");
    // Same address as `ours`, but with the other folder's real path and the title of that folder's
    // page. Both can stand in the file side by side because the catalogue is part of what
    // identifies a bookmark.
    const Bookmark theirs{QStringLiteral("Their bands"), QUrl(TestCatalogue::url("index_b.html")),
                          realPathOf(other.folder())};
    EXPECT_EQ(storedBookmarks(), (QList<Bookmark>{ours, theirs}));
    press(Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(testkit::toolTipOnScreen(), QStringLiteral("Already bookmarked: Their bands"));
    QToolTip::hideText();
    EXPECT_EQ(storedBookmarks(), (QList<Bookmark>{ours, theirs}));

    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 1);
    menu()->setActiveAction(entries[0]);
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Delete);
    menu()->hide();
    // Delete removed the entry by catalogue as well as by address. Going by the address alone
    // would have taken `ours` too.
    EXPECT_EQ(storedBookmarks(), QList<Bookmark>{ours}) << "the other catalogue's bookmark stays";

    // Back in the first catalogue, the menu must list its bookmark again, so the changes made
    // while the other was open have not touched it in the running window either.
    window->openCatalogue(web.catalogue.folder());
    ASSERT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html")));
    EXPECT_EQ(openedTitles(), QStringList{kBandsB});
    menu()->hide();
}

TEST_F(BookmarksOfCataloguesTest, aBookmarkFromBefore_isEveryCataloguesAlready_andDeleteTakesItOutOfEvery)
{
    ASSERT_TRUE(shownOnBookmarksFile("{\"version\": 1, \"bookmarks\": [{\"title\": \"Bands from before\", "
                                     "\"address\": \"morvane://catalogue/index_b.html\"}]}"));
    // The third field is left out, so the catalogue is empty, which is what a file entry without a
    // "catalogue" key is expected to load as.
    const QList<Bookmark> fromBefore{
        Bookmark{QStringLiteral("Bands from before"), QUrl(TestCatalogue::url("index_b.html"))}};
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    EXPECT_EQ(testkit::toolTipOnScreen(), QStringLiteral("Already bookmarked: Bands from before"));
    QToolTip::hideText();
    // Ctrl+D neither adds a second bookmark for the open catalogue nor writes that catalogue into
    // the existing one, which therefore still counts in the other.
    EXPECT_EQ(storedBookmarks(), fromBefore);

    ASSERT_TRUE(showOtherCatalogue());
    ASSERT_TRUE(bookmarkInContentFrame("index_b.html"));
    EXPECT_EQ(testkit::toolTipOnScreen(), QStringLiteral("Already bookmarked: Bands from before"));
    QToolTip::hideText();
    const QList<QAction*> entries = openedEntries();
    ASSERT_EQ(entries.size(), 1);
    menu()->setActiveAction(entries[0]);
    QTest::keyClick(menu()->windowHandle(), Qt::Key_Delete);
    menu()->hide();
    // There is a single record for all catalogues, so deleting it while the other one is open
    // empties the file for the first as well.
    EXPECT_TRUE(storedBookmarks().isEmpty());
}

} // namespace
} // namespace morvane
