/*
 * Types into the toolbar's band field in a real window and checks which names the list offers and
 * which section then opens in the main frame. Index pages are written before the field is first
 * used, because a window reads them once, at that moment, on another thread. The first look at the
 * list therefore goes through listReads(), which waits; once the index is in, listed() can be
 * compared straight after a key.
 */
#include "shell/window/findbandfield.h"

#include "tests/shell/browserwindowtest.h"
#include "tests/support/accessiblenames.h"
#include "tests/support/readwatch.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testkit::BrowserWindowTest;
using testkit::kMainFrame;
using testkit::TempCatalogue;
using testkit::TestCatalogue;
using Names = std::vector<std::string>;

// The names of the small catalogue's "mar" and "m", in the order the field lists them.
const Names kMarNames = {"Mar2",       "Marigold Hex", "M\u00E1rika Vey", "Marl Street",  "Marrow Lane",
                         "Marsh Tide", "MARTEN ROW",   "Old Marrow",      "The Mariners", "Tamarind Coast"};

// The name is put in as markup, unescaped, so that a caller can pass "&amp;", "&nbsp;" or a tag
// and test how the field reads it.
std::string entryLine(const std::string& link, const std::string& name)
{
    return "<img src=\"blob.gif\" width=\"10\" height=\"10\"> <a href=\"" + link + "\">" + name
         + "</a> <span class=\"years\">1966&ndash;1971</span><BR>";
}

// Two index pages of our own, as the catalogue writes them: names with accents, capitals, a
// non-breaking space, a superscript and markup's characters, and more than twelve alike.
class FindBandFieldTest : public BrowserWindowTest {
protected:
    void SetUp() override
    {
        // The base makes the window first. Writing the index after that is early enough, as the
        // field does not read it until it is used.
        BrowserWindowTest::SetUp();
        web.catalogue.write("bandfilelist.txt", "index_m.html\r\nindex_k.html\r\n");
        // Accented letters are single bytes here, while the expected names are UTF-8, so the field
        // has to decode the page. The last two entries also begin with "Mar" but link to the web
        // and to a script; the expected lists leave them out.
        web.catalogue.write("index_m.html", TempCatalogue::crlf({
                                                "<HTML><BODY><H1>Bands &ndash; M</H1><P class=\"entries\">",
                                                entryLine("m1.html#marrow", "Marrow Lane"),
                                                entryLine("m1.html#marsh", "Marsh Tide"),
                                                entryLine("m1.html#marigold", "Marigold Hex"),
                                                entryLine("m1.html#marten", "MARTEN ROW"),
                                                entryLine("m2.html#marika", "M\xE1rika Vey"),
                                                entryLine("m2.html#marl", "Marl&nbsp;Street"),
                                                entryLine("m2.html#mar2", "Mar<SUP>2</SUP>"),
                                                entryLine("m2.html#oldmarrow", "Old Marrow"),
                                                entryLine("m2.html#tamarind", "Tamarind Coast"),
                                                entryLine("m2.html#mariners", "The Mariners"),
                                                entryLine("http://example.org/marvel", "Marvel Outside"),
                                                entryLine("javascript:alert(1)", "Mardi Script"),
                                                "</P></BODY></HTML>",
                                            }));
        // Written from 14 down to 01, so that a list in rising order shows that the field sorts.
        // Fourteen is two more than the list holds, and the leading zero puts 02 before 10.
        std::string kestrels;
        for (int i = 14; i >= 1; --i) {
            const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            kestrels += entryLine("k1.html#kestrel" + number, "Kestrel " + number) + "\r\n";
        }
        // The literal with the capital E acute is split in two because a hex escape takes in every
        // hex digit that follows: unsplit, the "c" of "cole" would become part of it.
        web.catalogue.write("index_k.html", TempCatalogue::crlf({
                                                "<HTML><BODY><P class=\"entries\">",
                                                entryLine("k1.html#belen", "Bel\xE9n Arc"),
                                                entryLine("k1.html#ecole", "\xC9"
                                                                           "cole Noire"),
                                                entryLine("k1.html#bright", "Bright &amp; Early"),
                                                entryLine("k1.html#kell", "Kell Bay"),
                                            }) + kestrels
                                                + "</P></BODY></HTML>\r\n");
        // Only the pages that the tests open are written; the links to m2.html are listed but not
        // followed.
        web.catalogue.write("m1.html", sectionPage({"marrow", "marsh", "marigold", "marten"}));
        web.catalogue.write("k1.html", sectionPage({"belen", "ecole", "bright", "kell"}));
    }

    static std::string sectionPage(std::initializer_list<const char*> anchors)
    {
        std::string page = "<HTML><BODY>\r\n";
        for (const char* anchor : anchors) {
            page += "<a name=\"" + std::string(anchor) + "\"></a><H2>" + anchor
                  + "</H2><DIV style=\"height: 2000px\"></DIV>\r\n";
        }
        return page + "</BODY></HTML>\r\n";
    }

    FindBandField* field() const { return control<FindBandField>("txtFindBand"); }
    QListWidget* list() const { return control<QListWidget>("lstBands"); }

    // The rows of the list while it is shown, in UTF-8.
    Names listed() const
    {
        // A hidden list counts as no rows, so comparing with an empty Names checks that the list
        // is gone.
        Names rows;
        if (list()->isVisible()) {
            for (int row = 0; row < list()->count(); ++row) {
                rows.push_back(list()->item(row)->text().toStdString());
            }
        }
        return rows;
    }

    // Ctrl+B, then the text typed as the keyboard sends it.
    void typeInField(const char* utf8) const
    {
        // The keys go to whichever widget has the keyboard, not to field(), so typing works only
        // if Ctrl+B moved the focus there. Text left in the field is replaced: a test below types
        // "kell" over "Marrow Lane" without clearing it.
        press(Qt::CTRL | Qt::Key_B);
        for (const QChar character : QString::fromUtf8(utf8)) {
            if (character.unicode() < 0x80) {
                QTest::keyClick(QApplication::focusWidget(), static_cast<char>(character.unicode()));
            } else {
                // QTest's keyClick takes a plain char, so a letter beyond ASCII is sent as a key
                // press of no known key that carries the letter as its text.
                QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
                QApplication::sendEvent(QApplication::focusWidget(), &typed);
            }
        }
    }

    testing::AssertionResult listReads(const Names& expected) const
    {
        // Waits for the whole list to match, row for row and in order, because the index may still
        // be on its way.
        const testing::AssertionResult read = testkit::waitUntil([&] { return listed() == expected; }, "the list");
        if (!read) {
            // Both lists are printed, so that a failure shows what was there and not just that the
            // wait ran out.
            return testing::AssertionFailure() << "the list reads " << testing::PrintToString(listed()) << ", not "
                                               << testing::PrintToString(expected);
        }
        return read;
    }
};

TEST_F(FindBandFieldTest, sitsAtTheRightOfTheToolbar_leftOfExit_namedAsItsPlaceholder)
{
    ASSERT_TRUE(shownInTheWindow());
    window->resize(900, 600);
    const QToolBar* toolBar = control<QToolBar>("tbToolBar");
    // The last action's button is the rightmost one, so the field has to start beyond its right
    // edge.
    const QWidget* lastButton = toolBar->widgetForAction(toolBar->actions().last());
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("Find a band"));
    EXPECT_EQ(field()->accessibleName(), QStringLiteral("Find a band"));
    EXPECT_EQ(field()->accessibleDescription(), QStringLiteral("Ctrl+B"))
        << "its keys, as the toolbar buttons tell theirs";
    EXPECT_TRUE(field()->isVisible());
    EXPECT_GT(field()->x(), lastButton->geometry().right());
    EXPECT_LT(field()->geometry().right(), control<QPushButton>("cmdExit")->x());
    EXPECT_LE(field()->geometry().bottom(), toolBar->geometry().bottom());
    EXPECT_EQ(toolBar->actions().size(), 6) << "the field is no button of the toolbar";

    press(Qt::CTRL | Qt::Key_B);
    EXPECT_EQ(QApplication::focusWidget(), field());
}

// Names fall into three groups, each sorted without regard to case or accents, and the list is cut
// at twelve. For "mar", seven names begin with it, "Old Marrow" and "The Mariners" have a later
// word that does, and "Tamarind Coast" only holds it inside a word.
TEST_F(FindBandFieldTest, eachKeystroke_listsTheNamesThatBeginWithIt_thenAWordThatDoes_thenAnyHoldingIt)
{
    ASSERT_TRUE(shownInTheWindow());
    const struct {
        const char* typed;
        Names names;
    } cases[] = {
        {"mar", kMarNames},
        {"MAR", kMarNames},
        {"m", kMarNames},
        {"m\u00E1ri", {"Marigold Hex", "M\u00E1rika Vey", "The Mariners", "Tamarind Coast"}},
        {"marl s", {"Marl Street"}},
        {"ecole", {"\u00C9cole Noire"}},
        {"BELEN", {"Bel\u00E9n Arc"}},
        {"noir", {"\u00C9cole Noire"}},
        {"& e", {"Bright & Early"}},
        {"kestrel",
         {"Kestrel 01", "Kestrel 02", "Kestrel 03", "Kestrel 04", "Kestrel 05", "Kestrel 06", "Kestrel 07",
          "Kestrel 08", "Kestrel 09", "Kestrel 10", "Kestrel 11", "Kestrel 12"}},
        {"e",
         {"\u00C9cole Noire", "Bright & Early", "Bel\u00E9n Arc", "Kell Bay", "Kestrel 01", "Kestrel 02", "Kestrel 03",
          "Kestrel 04", "Kestrel 05", "Kestrel 06", "Kestrel 07", "Kestrel 08"}},
        {"marv", {"No band found"}},
        {"zz", {"No band found"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        field()->clear();
        typeInField(row.typed);
        EXPECT_TRUE(listReads(row.names));
    }
    // Every keystroke answers at once: the list narrows as the text grows, and goes with the text.
    field()->clear();
    typeInField("m");
    // Waited for once; from here on each key is checked with no wait, so the list has to be right
    // when the key's handling returns.
    ASSERT_TRUE(listReads(kMarNames));
    QTest::keyClicks(field(), QStringLiteral("ars"));
    // The text is now "mars", which only "Marsh Tide" holds; the Backspace below makes it "mar"
    // again.
    EXPECT_EQ(listed(), Names{"Marsh Tide"});
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(listed(), kMarNames);
    field()->selectAll();
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(listed(), Names());
}

TEST_F(FindBandFieldTest, upDownAndEnter_openTheChosenBandsSectionInTheMainFrame)
{
    ASSERT_TRUE(shownInTheWindow());
    typeInField("mar");
    ASSERT_TRUE(listReads(kMarNames));
    EXPECT_EQ(list()->currentRow(), 0) << "Enter alone opens the first";
    // The row goes 1, 2, 3, 2, 3, 4 from its start at 0. Row 4 of the list is "Marrow Lane", whose
    // link is m1.html#marrow.
    for (const auto key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        QTest::keyClick(field(), key);
    }
    EXPECT_EQ(list()->currentRow(), 4);
    EXPECT_EQ(QApplication::focusWidget(), field()) << "the keyboard stays in the field";
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("m1.html#marrow")));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(field()->text(), QStringLiteral("Marrow Lane"));
    EXPECT_EQ(location(), TestCatalogue::url("morvane.html")) << "the frameset stays";

    // Up at the first row and Down at the last stay there.
    typeInField("kell");
    ASSERT_TRUE(listReads({"Kell Bay"}));
    // With a single row, the first is also the last, so both keys have to leave the choice at 0
    // and not wrap around or clear it.
    QTest::keyClick(field(), Qt::Key_Up);
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(list()->currentRow(), 0);
    // This is the keypad's Enter; the test above used Return, and both have to open the band.
    QTest::keyClick(field(), Qt::Key_Enter);
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("k1.html#kell")));
}

TEST_F(FindBandFieldTest, aClickOnANameOpensItsSection_aClickOnANoteDoesNothing)
{
    ASSERT_TRUE(shownInTheWindow());
    typeInField("ecole");
    ASSERT_TRUE(listReads({"\u00C9cole Noire"}));
    // An item view takes its mouse events on its viewport, and visualItemRect() gives the row's
    // place in the viewport's coordinates.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list()->visualItemRect(list()->item(0)).center());
    EXPECT_TRUE(testkit::waitForFrame(page(), kMainFrame, TestCatalogue::url("k1.html#ecole")));

    typeInField("zz");
    ASSERT_TRUE(listReads({"No band found"}));
    // The note is a row like any other to the mouse, so the click really lands on it and has to be
    // ignored, as does the Return that follows.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list()->visualItemRect(list()->item(0)).center());
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_TRUE(list()->isVisible());
    // The frame is still where the click on the real name took it.
    EXPECT_EQ(testkit::frameLocation(page(), kMainFrame), TestCatalogue::url("k1.html#ecole"));
}

TEST_F(FindBandFieldTest, escClosesTheListFirst_thenIsTheWindowsAgain)
{
    ASSERT_TRUE(shownInTheWindow());
    // The find bar is opened first, so that Esc has two things to close and their order can be
    // seen.
    press(Qt::CTRL | Qt::Key_F);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Welcome"));
    auto* findBar = control<QWidget>("fraFind");
    ASSERT_TRUE(findBar->isVisible());
    typeInField("kell");
    ASSERT_TRUE(listReads({"Kell Bay"}));

    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(list()->isVisible());
    EXPECT_TRUE(findBar->isVisible()) << "the find bar waits for the next Esc";
    // The keyboard is still in the field, but with the list closed the field lets Esc through to
    // the window.
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(findBar->isVisible());

    press(Qt::CTRL | Qt::Key_B);
    // Esc hid the list and left "kell" in the field, so Down has a text to list again.
    QTest::keyClick(field(), Qt::Key_Down);
    EXPECT_EQ(listed(), Names{"Kell Bay"}) << "Down brings the list back";
    view()->setFocus();
    EXPECT_FALSE(list()->isVisible()) << "the list goes when the keyboard leaves the field";
}

TEST_F(FindBandFieldTest, indexIsReadWhenTheFieldIsFirstUsed_andOnlyOnce_aChangedOneAtTheNextStart)
{
    // The watch has to be in place before the window is shown, or a read at start would go
    // unnoticed.
    testkit::ReadWatch beforeUse(web.catalogue.path("bandfilelist.txt").toStdString());
    ASSERT_TRUE(shownInTheWindow());
    EXPECT_FALSE(beforeUse.seen().opened) << "the index waits for the field";
    typeInField("kell");
    ASSERT_TRUE(listReads({"Kell Bay"}));
    EXPECT_TRUE(beforeUse.seen().read);

    web.catalogue.write("index_k.html", TempCatalogue::crlf({entryLine("k1.html#kell", "Kell Harbour")}));
    // Set after the page is rewritten, so the test's own write is not taken for the field's.
    testkit::ReadWatch afterUse(web.catalogue.path("index_k.html").toStdString());
    // The changed page has only "Kell Harbour", in which "kell b" and "ELL B" would find nothing.
    // Getting "Kell Bay" for all three shows that the answers come from the index read before.
    for (const char* typed : {"kel", "kell b", "ELL B"}) {
        field()->clear();
        typeInField(typed);
        EXPECT_TRUE(listReads({"Kell Bay"}));
    }
    EXPECT_FALSE(afterUse.seen().opened);

    delete window.data();
    // Only the base's SetUp is called: this fixture's own would write the first index pages back
    // over the changed one.
    BrowserWindowTest::SetUp();
    ASSERT_TRUE(shownInTheWindow());
    typeInField("kell");
    EXPECT_TRUE(listReads({"Kell Harbour"}));
}

// The first keystroke is answered at once, before the window's thread has handled any event since
// the field was first used: the index, read on a thread of its own, is not there yet, and the field
// says so until it is.
TEST_F(FindBandFieldTest, theWindowAnswersKeystrokesWhileTheIndexIsRead)
{
    ASSERT_TRUE(shownInTheWindow());
    typeInField("k");
    // Read without waiting, since a wait would handle events and could let the index arrive first.
    EXPECT_EQ(listed(), Names{"Reading the band index..."});
    // Fifteen names begin with "k", "Kell Bay" and fourteen Kestrels, so the cut at twelve falls
    // after Kestrel 11.
    EXPECT_TRUE(listReads({"Kell Bay", "Kestrel 01", "Kestrel 02", "Kestrel 03", "Kestrel 04", "Kestrel 05",
                           "Kestrel 06", "Kestrel 07", "Kestrel 08", "Kestrel 09", "Kestrel 10", "Kestrel 11"}));
}

TEST_F(FindBandFieldTest, anIndexThatCannotBeRead_isSaidInTheList_andTheWindowWorksOn)
{
    const auto remove = [this](const char* name) { std::filesystem::remove(web.catalogue.path(name).toStdString()); };
    const struct {
        const char* name;
        // Run after the pages are written and before the field is first used, so the damage is
        // what the window finds.
        std::function<void()> damage;
        const char* note;
    } cases[] = {
        {"no file list", [&] { remove("bandfilelist.txt"); },
         "The band index cannot be read: File not found. Please reinstall program"},
        {"a listed page missing", [&] { remove("index_k.html"); },
         "The band index cannot be read: File not found. Please reinstall program"},
        {"a listed page whose name holds markup",
         [&] { web.catalogue.write("bandfilelist.txt", "index_m.html\r\n<h1><u>DAMAGED</u></h1>\r\n"); },
         "The band index cannot be read: Cannot read \"<h1><u>DAMAGED</u></h1>\": its folder does not exist."},
        {"a listed page that is a folder",
         [&] {
             // A folder cannot be made under a name that a file still holds.
             remove("index_k.html");
             std::filesystem::create_directory(web.catalogue.path("index_k.html").toStdString());
         },
         "The band index cannot be read: Cannot read \"index_k.html\": it is a folder, not a file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once for the whole test, so each case does it again by
        // hand: the old window goes first, then a new one starts on an undamaged catalogue. The
        // last TearDown is left to the framework.
        delete window.data();
        TearDown();
        SetUp();
        c.damage();
        ASSERT_TRUE(shownInTheWindow());
        typeInField("mar");
        // In all but the first case index_m.html itself is sound, yet "mar" brings up no names:
        // one page that cannot be read fails the whole index.
        EXPECT_TRUE(listReads({c.note}));
        // The tooltips must give the note letter for letter, which matters where the page's name
        // looks like markup: its tags have to be shown as text.
        EXPECT_EQ(testkit::shownToolTip(field()).toStdString(), c.note);
        EXPECT_EQ(
            testkit::shownToolTip(list()->viewport(), list()->visualItemRect(list()->item(0)).center()).toStdString(),
            c.note);
        // The column's size hint is the width the text needs, so a narrower viewport would cut the
        // note off.
        EXPECT_GE(list()->viewport()->width(), list()->sizeHintForColumn(0)) << "the note is shown whole";
        // Return has nothing to open here, and a further letter, making "marr", must leave the
        // note as it is.
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::keyClicks(field(), QStringLiteral("r"));
        EXPECT_EQ(listed(), Names{c.note});

        EXPECT_TRUE(enterAddress(web.catalogue.path("a.html")));
        EXPECT_EQ(location(), TestCatalogue::url("a.html"));
        // The count is compared with its value just before the key, so the check does not depend
        // on what earlier cases added to it.
        const int searchesBefore = searchesOpened;
        press(Qt::CTRL | Qt::Key_K);
        EXPECT_EQ(searchesOpened, searchesBefore + 1);
    }
}

} // namespace
} // namespace morvane
