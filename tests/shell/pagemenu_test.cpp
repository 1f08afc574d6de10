/*
 * Opens the context menu of a page with real right clicks and checks what it offers on empty
 * ground, on a link and on a picture. Each test first brings up a small page whose parts lie at
 * fixed places, so that a point in the view is known to hit one of them. The menu is then read
 * through its actions, triggered like a reader's choice, or looked up in the accessibility tree.
 * It appears some time after the click, so the helpers wait for it, and answer null when it does
 * not come.
 */
#include "tests/shell/browserwindowtest.h"
#include "tests/support/qtprinting.h"
#include "tests/support/tempcatalogue.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::TestCatalogue;

// A picture of one pixel.
const std::string kPicture("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                           "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                           43);

// A page with a link and a picture far apart, and room around them.
class PageMenuTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        BrowserWindowTest::SetUp();
        // Both files must be in the catalogue before showMenuPage() asks for them; the base class
        // has to be set up first.
        web.catalogue.write("dot.gif", kPicture);
        web.catalogue.write("menu.html", testkit::TempCatalogue::crlf({
                                             "<HTML><BODY style=\"margin: 0\">",
                                             "<A id=\"link\" href=\"b.html\" style=\"position: absolute; left: 20px; "
                                             "top: 20px\">Page B</A>",
                                             "<IMG id=\"picture\" src=\"dot.gif\" width=\"40\" height=\"40\" "
                                             "style=\"position: absolute; left: 20px; top: 100px\">",
                                             "</BODY></HTML>",
                                         }));
    }

    testing::AssertionResult showMenuPage()
    {
        // Another page comes first so that there is one to go back to: the history is then a.html,
        // menu.html, with Back possible and Forward not. Each step runs only if the one before
        // succeeded, and the first failure is what the caller gets.
        testing::AssertionResult shown = showAt(web.catalogue.path("a.html"));
        if (shown) {
            shown = enterAddress(web.catalogue.path("menu.html"));
        }
        if (shown) {
            shown = activateWithFocusInThePage();
        }
        return shown;
    }

    // The page's menu, opened by the mouse's right button at `at` in the page.
    QMenu* menuAt(QPoint at) const
    {
        // The click goes to the focus proxy, the inner widget of the web view that takes the
        // input; one sent to the view itself would not reach the page.
        QTest::mouseClick(view()->focusProxy(), Qt::RightButton, Qt::NoModifier, at);
        if (!testkit::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                                "the page's menu")) {
            return nullptr;
        }
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // The menu's entries as the reader reads them, separators as "-".
    static QStringList entriesOf(const QMenu* menu)
    {
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            // Menu texts mark their access key with '&', which the reader does not see as a
            // character.
            entries.append(action->isSeparator() ? QStringLiteral("-") : QString(action->text()).remove(u'&'));
        }
        return entries;
    }
};

TEST_F(PageMenuTest, offersOnlyWhatWorks_forThePageItselfALinkAndAPicture)
{
    ASSERT_TRUE(showMenuPage());
    // The points follow from the styles in menu.html: the link starts at (20, 20), so (30, 25)
    // lies in its text; the picture covers 20 to 60 across and 100 to 140 down, with (40, 120) in
    // its middle; (300, 300) is clear of both.
    const struct {
        const char* where;
        QPoint at;
        QStringList entries;
    } cases[] = {
        {"the page itself",
         QPoint(300, 300),
         {QStringLiteral("Back"), QStringLiteral("Forward"), QStringLiteral("Reload")}},
        {"a link",
         QPoint(30, 25),
         {QStringLiteral("Open Link in New Tab"), QStringLiteral("-"), QStringLiteral("Copy link address")}},
        {"a picture", QPoint(40, 120), {QStringLiteral("Copy image"), QStringLiteral("Copy image address")}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.where);
        QMenu* menu = menuAt(row.at);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entriesOf(menu), row.entries);
        // Closed before the next click, or the wait in menuAt() could find this menu still open
        // and return it for the next row.
        menu->close();
    }
}

TEST_F(PageMenuTest, itsWindowSteps_doWhatTheWindowsButtonsDo_andShowTheirKeys)
{
    ASSERT_TRUE(showMenuPage());
    QMenu* menu = menuAt(QPoint(300, 300));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> steps = menu->actions();
    // The size is asserted before the list is indexed. The order is Back, Forward, Reload.
    ASSERT_EQ(steps.size(), 3);
    EXPECT_TRUE(steps[0]->isEnabled()) << "a page to go back to";
    EXPECT_FALSE(steps[1]->isEnabled()) << "none to go forward to";
    EXPECT_EQ(steps[0]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
    EXPECT_EQ(steps[2]->shortcut(), QKeySequence(Qt::Key_F5));

    // Made before the trigger so that a load which finishes quickly is not missed.
    QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
    steps[0]->trigger();
    // Looked at straight after the trigger, before events are processed again and the load can
    // end.
    EXPECT_TRUE(busyTimer()->isActive()) << "as the Back button starts the busy timer";
    ASSERT_TRUE(testkit::received(finished));
    EXPECT_EQ(location(), TestCatalogue::url("a.html"));
}

TEST_F(PageMenuTest, copyLinkAddress_putsTheLinksAddressOnTheClipboard)
{
    ASSERT_TRUE(showMenuPage());
    // Emptied so that an address left there earlier cannot satisfy the wait below.
    QGuiApplication::clipboard()->clear();
    QMenu* menu = menuAt(QPoint(30, 25));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(entriesOf(menu).last(), QStringLiteral("Copy link address"));
    menu->actions().last()->trigger();
    menu->close();
    EXPECT_TRUE(testkit::waitUntil([] { return QGuiApplication::clipboard()->text() == TestCatalogue::url("b.html"); },
                                   "the link's address"))
        << QGuiApplication::clipboard()->text().toStdString();
}

// What a screen reader finds walking down from the program's root, each as "role name". The
// interfaces of Qt's own widgets are of classes private to Qt, whose type the sanitizer cannot see.
__attribute__((no_sanitize("vptr"))) QStringList reachable(QAccessibleInterface* node)
{
    QStringList found;
    // Walks depth first, each child followed by all below it. A null node gives an empty list, and
    // a child that is null is passed over, so a tree that changes meanwhile does no harm here.
    // Roles are written as numbers, which the tests build from the same enumeration.
    for (int i = 0; node != nullptr && i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child != nullptr) {
            found.append(QString::number(child->role()) + u' ' + child->text(QAccessible::Name));
            found += reachable(child);
        }
    }
    return found;
}

TEST_F(PageMenuTest, whileOpen_isAPartOfTheWindowForScreenReaders_withItsEntries)
{
    ASSERT_TRUE(showMenuPage());
    QMenu* menu = menuAt(QPoint(300, 300));
    ASSERT_NE(menu, nullptr);
    const QStringList found = reachable(QAccessible::queryAccessibleInterface(qApp));
    EXPECT_TRUE(found.contains(QStringLiteral("%1 Page").arg(QAccessible::PopupMenu)))
        << found.join(u'\n').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("%1 Back").arg(QAccessible::MenuItem)))
        << found.join(u'\n').toStdString();
    QAccessibleInterface* windowParts = QAccessible::queryAccessibleInterface(window.data());
    // indexOfChild() gives -1 for an interface that is not a direct child, so 0 or more means that
    // the window itself counts the menu among its parts.
    EXPECT_GE(windowParts->indexOfChild(QAccessible::queryAccessibleInterface(menu)), 0);
    menu->close();
    // The tree is walked anew, since the closed menu must no longer be found by a reader that
    // starts from the root.
    EXPECT_FALSE(reachable(QAccessible::queryAccessibleInterface(qApp))
                     .contains(QStringLiteral("%1 Page").arg(QAccessible::PopupMenu)));
}

} // namespace
} // namespace morvane
