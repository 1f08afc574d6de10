/*
 * Drives a bookmark store against real files in a temporary folder, and checks both the list it
 * holds and what it leaves on disk. Most tests load first, then add or remove, and let a second
 * store load the same file to show what a later session would find. Loading, adding and removing
 * each answer an optional problem, so an empty answer means success. The later tests put broken
 * text, pipes, links, folders or overlong names in the file's place, and check that the store
 * answers Unreadable or NotSaved while the bytes that were there survive.
 */
#include "shell/bookmarks/bookmarkstore.h"

#include "tests/shell/bookmarkprint.h"
#include "tests/support/scopedenvironment.h"
#include "tests/support/strangefiles.h"
#include "tests/support/tempcatalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace morvane {
namespace {

using testkit::ScopedEnvironment;
using testkit::TempCatalogue;

// Decodes by Qt's own rule for file names, so a path from the standard library and the one the
// store opens name the same file.
QString qpath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// `encoded` has to be percent-encoded already. StrictMode gives an invalid address for a malformed
// one, where QUrl's default mode would quietly repair it and hide a mistake in a test.
QUrl catalogueUrl(const char* encoded)
{
    return QUrl(QStringLiteral("morvane://catalogue/") + QLatin1String(encoded), QUrl::StrictMode);
}

// Leaves out the third value, the catalogue, so it is empty. A bookmark like this belongs to no
// single catalogue and is listed in each one asked for.
const Bookmark kBandsB{QStringLiteral("Bands \u2013 B"), catalogueUrl("index_b.html")};
// A title with the menu's shortcut sign and a name in Windows-1252 bytes, with a section.
const Bookmark kCafe{QStringLiteral("Caf\u00E9 & Bar"), catalogueUrl("caf%E9.html#late")};

// A folder standing for $XDG_DATA_HOME/Morvane, where the store keeps bookmarks.json.
class BookmarkStoreTest : public testing::Test {
protected:
    // Only names the path. Nothing is made there until a test writes it or the store saves, so a
    // test starts with the file missing.
    QString file() const { return qpath(folder.path("bookmarks.json")); }

    // Hidden entries are included so that a leftover under a dotted name would show, and sorting
    // by name gives a fixed order to compare with. Without QDir::System, pipes and links that lead
    // to nothing are not listed.
    QStringList filesInFolder() const
    {
        return QDir(qpath(folder.folder()))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Reads through a second store, so the answer comes from the disk and not from the list the
    // tested store has in memory. It uses EXPECT because gtest's ASSERT macros return without a
    // value and cannot stand in a function that answers one; after a problem the list is still
    // returned.
    QList<Bookmark> loadedAgain() const
    {
        BookmarkStore again(file());
        const std::optional<BookmarkProblem> problem = again.load();
        EXPECT_FALSE(problem.has_value()) << (problem ? describeBookmarkProblem(*problem).toStdString() : "");
        return again.bookmarks();
    }

    // gtest constructs the fixture anew for each test, so no bookmarks file passes from one test
    // to the next.
    TempCatalogue folder;
};

TEST(BookmarkStoreFile, isInTheProgramsFolderOfTheReadersData_followingXdgDataHome)
{
    {
        // The inner braces end this setting before the same variable is dealt with again below, so
        // the two never overlap.
        const ScopedEnvironment dataHome("XDG_DATA_HOME", "/home/ann/data");
        EXPECT_EQ(BookmarkStore::defaultFile(), QStringLiteral("/home/ann/data/Morvane/bookmarks.json"));
    }
    // Without XDG_DATA_HOME the path is built from HOME and .local/share, so HOME has to be fixed
    // as well or the answer would depend on who runs the test.
    const ScopedEnvironment noDataHome("XDG_DATA_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", "/home/ann");
    EXPECT_EQ(BookmarkStore::defaultFile(), QStringLiteral("/home/ann/.local/share/Morvane/bookmarks.json"));
}

TEST_F(BookmarkStoreTest, aMissingFile_holdsNoBookmarks_andIsNotMadeUntilAChange)
{
    BookmarkStore store(file());
    EXPECT_FALSE(store.load().has_value());
    EXPECT_TRUE(store.bookmarks().isEmpty());
    // Loading is a pure read: an empty list must not be saved just because there was no file.
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// The file is compared byte for byte, so the indentation, the order of the keys (address before
// title, bookmarks before version) and the last line end count as much as the values. The two
// spellings of one letter must not be mixed up: in the address it stays the escaped single byte
// %E9, in the title it becomes the UTF-8 pair C3 A9.
TEST_F(BookmarkStoreTest, bookmarks_comeBackInTheirOrder_fromAVersionedJsonFileOfCatalogueAddresses)
{
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    EXPECT_FALSE(store.add(kBandsB).has_value());
    EXPECT_FALSE(store.add(kCafe).has_value());
    EXPECT_EQ(store.bookmarks(), (QList<Bookmark>{kBandsB, kCafe}));
    EXPECT_EQ(loadedAgain(), (QList<Bookmark>{kBandsB, kCafe}));
    // UTF-8, every line ended with CR LF, the addresses as the catalogue's, not files.
    EXPECT_EQ(folder.read("bookmarks.json"), "{\r\n"
                                             "    \"bookmarks\": [\r\n"
                                             "        {\r\n"
                                             "            \"address\": \"morvane://catalogue/index_b.html\",\r\n"
                                             "            \"title\": \"Bands \xE2\x80\x93 B\"\r\n"
                                             "        },\r\n"
                                             "        {\r\n"
                                             "            \"address\": \"morvane://catalogue/caf%E9.html#late\",\r\n"
                                             "            \"title\": \"Caf\xC3\xA9 & Bar\"\r\n"
                                             "        }\r\n"
                                             "    ],\r\n"
                                             "    \"version\": 1\r\n"
                                             "}\r\n");
}

// Neither folder is created in these tests, so a catalogue's path serves as a key to compare and
// not as a place that must exist. The second has a comma, a space and a letter beyond ASCII, which
// must come back unchanged.
const QString kHere = QStringLiteral("/srv/catalogues/here");
const QString kThere = QStringLiteral("/srv/catalogues/caf\u00E9, there");

// `here` and `there` have the same address and differ in their catalogue, so both must be kept.
// The entry for kCafe has no "catalogue" key at all, not an empty one, and that is how a bookmark
// without a catalogue is told apart on reading.
TEST_F(BookmarkStoreTest, aBookmarksCatalogue_isKeptBesideItsAddress_andOneFromBeforeHasNone)
{
    const Bookmark here{QStringLiteral("Here"), catalogueUrl("index_b.html"), kHere};
    const Bookmark there{QStringLiteral("There"), catalogueUrl("index_b.html"), kThere};
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    EXPECT_FALSE(store.add(here).has_value());
    EXPECT_FALSE(store.add(kCafe).has_value());
    EXPECT_FALSE(store.add(there).has_value());
    EXPECT_EQ(loadedAgain(), (QList<Bookmark>{here, kCafe, there}));
    // A program that knows nothing of catalogues reads the file as before, and writes it so.
    EXPECT_EQ(folder.read("bookmarks.json"), "{\r\n"
                                             "    \"bookmarks\": [\r\n"
                                             "        {\r\n"
                                             "            \"address\": \"morvane://catalogue/index_b.html\",\r\n"
                                             "            \"catalogue\": \"/srv/catalogues/here\",\r\n"
                                             "            \"title\": \"Here\"\r\n"
                                             "        },\r\n"
                                             "        {\r\n"
                                             "            \"address\": \"morvane://catalogue/caf%E9.html#late\",\r\n"
                                             "            \"title\": \"Caf\xC3\xA9 & Bar\"\r\n"
                                             "        },\r\n"
                                             "        {\r\n"
                                             "            \"address\": \"morvane://catalogue/index_b.html\",\r\n"
                                             "            \"catalogue\": \"/srv/catalogues/caf\xC3\xA9, there\",\r\n"
                                             "            \"title\": \"There\"\r\n"
                                             "        }\r\n"
                                             "    ],\r\n"
                                             "    \"version\": 1\r\n"
                                             "}\r\n");
}

// A bookmark matches a catalogue when it carries that catalogue's path or none. Of the four added
// here, kHere therefore lists `here` and kCafe, kThere lists kCafe, `there` and `thereOnly`, and
// an unknown catalogue lists kCafe alone, each in the order they were added.
TEST_F(BookmarkStoreTest, aCatalogue_listsItsOwnBookmarksAndThoseFromBefore_andIsAskedWithinThem)
{
    const Bookmark here{QStringLiteral("Here"), catalogueUrl("index_b.html"), kHere};
    const Bookmark there{QStringLiteral("There"), catalogueUrl("index_b.html"), kThere};
    const Bookmark thereOnly{QStringLiteral("Only there"), catalogueUrl("a.html"), kThere};
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    for (const Bookmark& bookmark : {here, kCafe, there, thereOnly}) {
        ASSERT_FALSE(store.add(bookmark).has_value());
    }
    // The two pointers say which bookmark to expect for index_b.html and for a.html, with null for
    // none. They point to the locals above and serve for comparing values, not for identity with
    // what the store returns.
    const struct {
        const char* name;
        QString catalogue;
        QList<Bookmark> listed;
        const Bookmark* ofBandsB;
        const Bookmark* ofA;
    } cases[] = {
        {"here", kHere, {here, kCafe}, &here, nullptr},
        {"there", kThere, {kCafe, there, thereOnly}, &there, &thereOnly},
        {"a catalogue without bookmarks of its own", QStringLiteral("/srv/catalogues/new"), {kCafe}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store.listedIn(c.catalogue), c.listed);
        const Bookmark* bandsB = store.find(c.catalogue, catalogueUrl("index_b.html"));
        // Wrapping both sides in optionals compares the bookmarks by value, and lets a null on
        // either side count as absent instead of being dereferenced.
        EXPECT_EQ(bandsB == nullptr ? std::nullopt : std::optional(*bandsB),
                  c.ofBandsB == nullptr ? std::nullopt : std::optional(*c.ofBandsB));
        EXPECT_EQ(store.contains(c.catalogue, catalogueUrl("a.html")), c.ofA != nullptr);
        EXPECT_TRUE(store.contains(c.catalogue, kCafe.address)) << "a bookmark from before is every catalogue's";
    }

    // The same page made again in its catalogue is there already, in another one it is new.
    EXPECT_FALSE(store.add(Bookmark{QStringLiteral("Here again"), here.address, kHere}).has_value());
    // kCafe has no catalogue and so counts as present in kHere already. Adding its address there
    // succeeds, adds nothing and does not tie the old entry to kHere.
    EXPECT_FALSE(store.add(Bookmark{QStringLiteral("Cafe here"), kCafe.address, kHere}).has_value());
    EXPECT_EQ(store.bookmarks(), (QList<Bookmark>{here, kCafe, there, thereOnly}));

    // Removing follows the same match as finding. a.html is bookmarked in kThere alone, so asking
    // from kHere takes nothing out and is no problem; the next call takes out `there` and leaves
    // `here`, though both have the same address.
    EXPECT_FALSE(store.remove(kHere, catalogueUrl("a.html")).has_value()) << "none here: nothing to take out";
    EXPECT_FALSE(store.remove(kThere, catalogueUrl("index_b.html")).has_value());
    EXPECT_EQ(loadedAgain(), (QList<Bookmark>{here, kCafe, thereOnly}));
    // There is one entry for a bookmark without a catalogue, so removing it from one catalogue
    // removes it from all of them.
    EXPECT_FALSE(store.remove(kHere, kCafe.address).has_value());
    EXPECT_EQ(loadedAgain(), (QList<Bookmark>{here, thereOnly})) << "from before, it was there too";
}

TEST_F(BookmarkStoreTest, aPageBookmarkedAlready_isNotAddedAgain_underAnyTitle)
{
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    ASSERT_FALSE(store.add(kBandsB).has_value());
    ASSERT_FALSE(store.add(kCafe).has_value());
    // Taken before the repeated add, to show that it leaves the file's bytes as they were. The
    // repeat is no problem either: the first title stays and the new one is dropped.
    const std::string written = folder.read("bookmarks.json");
    EXPECT_FALSE(store.add(Bookmark{QStringLiteral("Another name"), kBandsB.address}).has_value());
    EXPECT_EQ(store.bookmarks(), (QList<Bookmark>{kBandsB, kCafe}));
    EXPECT_EQ(folder.read("bookmarks.json"), written);
    // Another section of the same page is another bookmark.
    const Bookmark section{QStringLiteral("Caf\u00E9, early"), catalogueUrl("caf%E9.html#early")};
    EXPECT_FALSE(store.add(section).has_value());
    EXPECT_EQ(loadedAgain(), (QList<Bookmark>{kBandsB, kCafe, section}));
}

TEST_F(BookmarkStoreTest, remove_takesTheBookmarkOutOfTheListAndTheFile)
{
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    ASSERT_FALSE(store.add(kBandsB).has_value());
    ASSERT_FALSE(store.add(kCafe).has_value());
    // Both arguments come from the bookmark itself, so the catalogue is empty here and matches the
    // entry that has none.
    EXPECT_FALSE(store.remove(kBandsB.catalogue, kBandsB.address).has_value());
    EXPECT_EQ(store.bookmarks(), QList<Bookmark>{kCafe});
    EXPECT_EQ(loadedAgain(), QList<Bookmark>{kCafe});
    // Taking out the last bookmark must leave a state that loads without a problem as an empty
    // list.
    EXPECT_FALSE(store.remove(kCafe.catalogue, kCafe.address).has_value());
    EXPECT_TRUE(loadedAgain().isEmpty());
}

TEST_F(BookmarkStoreTest, everyWrite_replacesTheFileWhole_leavingNoOtherFileBeside)
{
    // Starting from a valid file makes the first add replace an existing one rather than create
    // it.
    folder.write("bookmarks.json", "{\"version\": 1, \"bookmarks\": []}");
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    ASSERT_FALSE(store.add(kBandsB).has_value());
    ASSERT_FALSE(store.add(kCafe).has_value());
    ASSERT_FALSE(store.remove(kBandsB.catalogue, kBandsB.address).has_value());
    // After three writes the folder must hold this one name, so a temporary or backup file left by
    // a write would fail here.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("bookmarks.json")});
    EXPECT_EQ(loadedAgain(), QList<Bookmark>{kCafe});
}

TEST_F(BookmarkStoreTest, aMissingFolder_isMadeOnTheFirstChange)
{
    // Two levels of folders are missing, not one. Loading treats that like a missing file, and the
    // first add has to make both.
    const QString deep = qpath(folder.path("share/Morvane/bookmarks.json"));
    BookmarkStore store(deep);
    ASSERT_FALSE(store.load().has_value());
    ASSERT_FALSE(store.add(kBandsB).has_value());
    EXPECT_TRUE(folder.exists("share/Morvane/bookmarks.json"));
    BookmarkStore again(deep);
    EXPECT_FALSE(again.load().has_value());
    EXPECT_EQ(again.bookmarks(), QList<Bookmark>{kBandsB});
}

TEST_F(BookmarkStoreTest, aWriteThatFails_isAProblemNamingTheFile_andTheBookmarkStaysInTheList)
{
    // A file where the folder should be: the folder cannot be made, whoever runs the test.
    folder.write("share", "not a folder");
    const QString blocked = qpath(folder.path("share/Morvane/bookmarks.json"));
    BookmarkStore store(blocked);
    // Loading finds no file at that path and reports nothing, so the obstacle first shows when the
    // add tries to save.
    ASSERT_FALSE(store.load().has_value());
    const std::optional<BookmarkProblem> problem = store.add(kBandsB);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, BookmarkProblem::Kind::NotSaved);
    EXPECT_EQ(problem->file, blocked);
    // The list changes even when saving fails. The answer of add is therefore the one sign that
    // disk and memory differ, and a caller must not ignore it.
    EXPECT_EQ(store.bookmarks(), QList<Bookmark>{kBandsB});
    EXPECT_TRUE(describeBookmarkProblem(*problem).contains(blocked));
    EXPECT_EQ(folder.read("share"), "not a folder");
}

// A name the store gives an unreadable file: "bookmarks.json.unreadable-YYYYMMDD-HHMMSS", with "-N"
// where that one is taken.
const QRegularExpression kAsideName(QStringLiteral("^bookmarks\\.json\\.unreadable-\\d{8}-\\d{6}(-\\d+)?$"));

// The rows go from broken syntax through wrong shapes to wrong values. A bad entry counts against
// the whole file: loading answers Unreadable and holds nothing, rather than skipping the entry and
// losing it at the next save.
TEST_F(BookmarkStoreTest, anUnreadableFile_isMovedAsideAsItWas_andSaidWithBothNames_andTheListStartsEmpty)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not JSON", "{\"version\": 1, \"bookmarks\": [ cut short"},
        {"empty", ""},
        {"a list at the top", "[{\"title\": \"A\", \"address\": \"morvane://catalogue/a.html\"}]"},
        {"no version", "{\"bookmarks\": []}"},
        {"a newer version", "{\"version\": 2, \"bookmarks\": []}"},
        {"no list", "{\"version\": 1, \"bookmarks\": {}}"},
        {"an entry without an address", "{\"version\": 1, \"bookmarks\": [{\"title\": \"A\"}]}"},
        {"an address outside the catalogue",
         "{\"version\": 1, \"bookmarks\": [{\"title\": \"A\", \"address\": \"https://example.org/\"}]}"},
        {"not UTF-8", "{\"version\": 1, \"bookmarks\": [{\"title\": \"Caf\xE9\", \"address\": "
                      "\"morvane://catalogue/a.html\"}]}"},
        {"a catalogue that is no folder's path", "{\"version\": 1, \"bookmarks\": [{\"title\": \"A\", \"address\": "
                                                 "\"morvane://catalogue/a.html\", \"catalogue\": 7}]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a folder of its own, as a finished row leaves behind both the file moved
        // aside and the new bookmarks.json its add wrote.
        const TempCatalogue own;
        const QString file = qpath(own.path("bookmarks.json"));
        own.write("bookmarks.json", c.bytes);
        BookmarkStore store(file);
        const std::optional<BookmarkProblem> problem = store.load();
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->kind, BookmarkProblem::Kind::Unreadable);
        EXPECT_EQ(problem->file, file);
        EXPECT_TRUE(store.bookmarks().isEmpty());
        // The old name has to be free after loading, which is what allows the add below to start a
        // new file.
        EXPECT_FALSE(own.exists("bookmarks.json"));
        // The problem carries the full path. Its last part contains the time of the move, so it is
        // matched against a pattern and not a fixed name.
        const QString aside = QFileInfo(problem->setAsideAs).fileName();
        EXPECT_TRUE(kAsideName.match(aside).hasMatch()) << aside.toStdString();
        // Comparing bytes shows the file was moved and not written out again. The row with the
        // lone byte E9 depends on this, since decoding and encoding it as UTF-8 would change it.
        EXPECT_EQ(testkit::readBytes(problem->setAsideAs.toStdString()), c.bytes);
        const QString message = describeBookmarkProblem(*problem);
        EXPECT_TRUE(message.contains(file) && message.contains(problem->setAsideAs)) << message.toStdString();

        // The next change starts a new file and leaves the old one where it was put.
        EXPECT_FALSE(store.add(kBandsB).has_value());
        EXPECT_EQ(testkit::readBytes(problem->setAsideAs.toStdString()), c.bytes);
        BookmarkStore again(file);
        EXPECT_FALSE(again.load().has_value());
        EXPECT_EQ(again.bookmarks(), QList<Bookmark>{kBandsB});
    }
}

// Describes the same bookmark as kBandsB, in compact form without line ends, so loading it has to
// give a list equal to {kBandsB}.
const char* const kOwnBookmarks = "{\"version\": 1, \"bookmarks\": [{\"title\": \"Bands \u2013 B\", \"address\": "
                                  "\"morvane://catalogue/index_b.html\"}]}";

struct StrangeFileCase {
    const char* name;
    std::function<void(const TempCatalogue&)> make; // makes bookmarks.json
    QList<Bookmark> loaded;                         // none, where loading finds the file unreadable
    bool unreadable;
};

// Opening a pipe for reading waits for a writer, a zero device has no end, and the sparse file
// claims 100 * 2^30 = 107,374,182,400 bytes while taking hardly any room on disk. A loader that
// simply opened the path and read to the end would hang or run out of memory on these three. The
// fourth row is the one that must load normally.
const StrangeFileCase kStrangeFileCases[] = {
    {"a named pipe", [](const TempCatalogue& own) { own.makePipe("bookmarks.json"); }, {}, true},
    {"a symbolic link to a zero device",
     [](const TempCatalogue& own) {
         std::filesystem::create_symlink(testkit::zeroDevice(own), own.path("bookmarks.json"));
     },
     {},
     true},
    {"a file that claims 100 GB",
     [](const TempCatalogue& own) { own.makeSparse("bookmarks.json", 100ULL << 30); },
     {},
     true},
    {"a symbolic link to a bookmarks file of the reader's own",
     [](const TempCatalogue& own) {
         own.write("dotfiles/bookmarks.json", kOwnBookmarks);
         // The target comes first in create_symlink, so bookmarks.json is the link and the
         // reader's bytes stay in dotfiles.
         std::filesystem::create_symlink(own.path("dotfiles/bookmarks.json"), own.path("bookmarks.json"));
     },
     {kBandsB},
     false},
};

TEST_F(BookmarkStoreTest, aStrangeFileInItsPlace_isNeitherWaitedOnNorReadWhole_norWrittenThrough)
{
    for (const StrangeFileCase& c : kStrangeFileCases) {
        SCOPED_TRACE(c.name);
        const TempCatalogue own;
        c.make(own);
        const QString file = qpath(own.path("bookmarks.json"));
        // symlink_status looks at the link itself and opens nothing, so it tells a link from the
        // device behind it and cannot block on the pipe.
        const auto typeBefore = std::filesystem::symlink_status(own.path("bookmarks.json")).type();
        // read_symlink throws for anything but a link, hence the check before it. An empty path
        // then stands for "was no link".
        const std::filesystem::path linkBefore = typeBefore == std::filesystem::file_type::symlink
                                                   ? std::filesystem::read_symlink(own.path("bookmarks.json"))
                                                   : std::filesystem::path();
        BookmarkStore store(file);
        const std::optional<BookmarkProblem> problem = store.load();
        EXPECT_EQ(problem.has_value(), c.unreadable);
        EXPECT_EQ(store.bookmarks(), c.loaded);
        if (problem) {
            EXPECT_EQ(problem->kind, BookmarkProblem::Kind::Unreadable);
            // Moved aside as it was: the pipe, the link.
            EXPECT_EQ(std::filesystem::symlink_status(problem->setAsideAs.toStdString()).type(), typeBefore);
        }
        const Bookmark added{QStringLiteral("Added"), catalogueUrl("a.html")};
        EXPECT_FALSE(store.add(added).has_value());
        BookmarkStore again(file);
        EXPECT_FALSE(again.load().has_value());
        // For the three unreadable rows this is `added` alone, in a file begun afresh. For the
        // link to a proper file it is kBandsB followed by `added`.
        EXPECT_EQ(again.bookmarks(), c.loaded + QList<Bookmark>{added});
        // Reached by the link that loaded well. Saving must update the file it points to and keep
        // the link, since replacing it with a plain file would cut the reader's own copy off from
        // later changes. A link moved aside is not expected here any more.
        if (!problem && !linkBefore.empty()) {
            EXPECT_EQ(std::filesystem::read_symlink(own.path("bookmarks.json")), linkBefore) << "the link is kept";
        }
    }
}

TEST_F(BookmarkStoreTest, aSymbolicLinkToNothing_holdsNoBookmarks_andIsNotWrittenThrough)
{
    // A link can be made without its target existing, so this one leads nowhere from the start.
    std::filesystem::create_symlink(folder.path("nowhere.json"), folder.path("bookmarks.json"));
    BookmarkStore store(file());
    EXPECT_FALSE(store.load().has_value());
    // Loading counted the link as a missing file, but saving may not: it has to refuse instead of
    // creating nowhere.json at the far end or replacing the link.
    const std::optional<BookmarkProblem> problem = store.add(kBandsB);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, BookmarkProblem::Kind::NotSaved);
    EXPECT_EQ(problem->reason, QStringLiteral("it is a symbolic link that leads to no file"));
    EXPECT_FALSE(folder.exists("nowhere.json"));
    EXPECT_EQ(store.bookmarks(), QList<Bookmark>{kBandsB});
}

TEST_F(BookmarkStoreTest, aTitleBeyondReason_isCutToTheLongest_whetherReadOrMade)
{
    // Lengths count UTF-16 units, and the ellipsis is part of the limit: kLongestTitle - 1 letters
    // and one U+2026 make exactly kLongestTitle.
    const QString longest = QString(BookmarkStore::kLongestTitle - 1, u'T') + QChar(0x2026);
    // A title of five million letters makes a file of about five megabytes. That must still load,
    // with the title cut, and not be taken for an unreadable file.
    folder.write("bookmarks.json", "{\"version\": 1, \"bookmarks\": [{\"title\": \"" + std::string(5000000, 'T')
                                       + "\", \"address\": \"morvane://catalogue/a.html\"}]}");
    BookmarkStore store(file());
    ASSERT_FALSE(store.load().has_value());
    ASSERT_EQ(store.bookmarks().size(), 1);
    EXPECT_EQ(store.bookmarks()[0].title, longest);

    // A title of the longest length is kept whole; a character of two halves is not cut in two.
    const QString whole(BookmarkStore::kLongestTitle, u'W');
    // U+1D11E takes two units, so this title has kLongestTitle - 2 + 4 = kLongestTitle + 2 and
    // must be cut. Keeping kLongestTitle - 1 units would end between the halves of the first sign,
    // so the cut falls one earlier; with the ellipsis the result is kLongestTitle - 1 long.
    const QString halves = QString(BookmarkStore::kLongestTitle - 2, u'H') + QStringLiteral("\U0001D11E\U0001D11E");
    EXPECT_FALSE(store.add(Bookmark{whole, kBandsB.address}).has_value());
    EXPECT_FALSE(store.add(Bookmark{halves, kCafe.address}).has_value());
    EXPECT_EQ(
        loadedAgain(),
        (QList<Bookmark>{Bookmark{longest, catalogueUrl("a.html")}, Bookmark{whole, kBandsB.address},
                         Bookmark{QString(BookmarkStore::kLongestTitle - 2, u'H') + QChar(0x2026), kCafe.address}}));
}

TEST_F(BookmarkStoreTest, aFolderInTheFilesPlace_isMovedAsideWithWhatItHolds)
{
    // Writing a file below that name makes bookmarks.json itself a folder, and one that is not
    // empty, so it has to be moved as a whole.
    folder.write("bookmarks.json/kept.txt", "kept");
    BookmarkStore store(file());
    const std::optional<BookmarkProblem> problem = store.load();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, BookmarkProblem::Kind::Unreadable);
    EXPECT_EQ(testkit::readBytes(problem->setAsideAs.toStdString() + "/kept.txt"), "kept");
    EXPECT_FALSE(store.add(kBandsB).has_value());
    EXPECT_EQ(loadedAgain(), QList<Bookmark>{kBandsB});
}

TEST_F(BookmarkStoreTest, anUnreadableFileThatCannotBeMovedAside_isLeftAsItWas_andNeverWrittenOver)
{
    // So long a name that the name to move it to is longer than a folder allows.
    const std::string name = std::string(240, 'b') + ".json";
    // The name has 240 + 5 = 245 characters, which fits the usual limit of 255. The ending
    // ".unreadable-" with its date and time adds 27 and makes 272, so the move must fail while the
    // file itself can exist.
    folder.write(name, "not JSON");
    const QString file = qpath(folder.path(name));
    BookmarkStore store(file);
    const std::optional<BookmarkProblem> problem = store.load();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind, BookmarkProblem::Kind::Unreadable);
    // An empty setAsideAs tells the caller that the file is still in its old place.
    EXPECT_TRUE(problem->setAsideAs.isEmpty());
    EXPECT_TRUE(describeBookmarkProblem(*problem).contains(file));
    EXPECT_TRUE(store.bookmarks().isEmpty());

    // The store has to remember that the move failed. The path still holds content nobody could
    // read, and saving there would destroy it, so add refuses and keeps the bookmark in memory.
    const std::optional<BookmarkProblem> notSaved = store.add(kBandsB);
    ASSERT_TRUE(notSaved.has_value());
    EXPECT_EQ(notSaved->kind, BookmarkProblem::Kind::NotSaved);
    EXPECT_EQ(store.bookmarks(), QList<Bookmark>{kBandsB}) << "kept for the session";
    EXPECT_EQ(folder.read(name), "not JSON");
    EXPECT_EQ(filesInFolder(), QStringList{QString::fromStdString(name)});
}

TEST_F(BookmarkStoreTest, aFileSetAsideBefore_isNeverWrittenOver)
{
    // The names of the seconds around the load, taken already by earlier unreadable files.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // The clock may tick between taking `now` and loading, so the names from one second before to
    // two seconds after are all occupied. A load within that span finds its plain name taken and
    // has to add a number.
    for (const int seconds : {-1, 0, 1, 2}) {
        const std::string name = "bookmarks.json.unreadable-"
                               + now.addSecs(seconds).toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
        folder.write(name, "earlier");
        taken.append(QString::fromStdString(name));
    }
    folder.write("bookmarks.json", "not JSON");
    BookmarkStore store(file());
    const std::optional<BookmarkProblem> problem = store.load();
    ASSERT_TRUE(problem.has_value());
    const QString aside = QFileInfo(problem->setAsideAs).fileName();
    // The pattern accepts a name with or without the number, so the test also holds when the load
    // comes later than the seconds prepared.
    EXPECT_TRUE(kAsideName.match(aside).hasMatch()) << aside.toStdString();
    EXPECT_FALSE(taken.contains(aside));
    EXPECT_EQ(testkit::readBytes(problem->setAsideAs.toStdString()), "not JSON");
    // Moving a file onto an existing name can replace it silently, so each earlier file is read
    // again.
    for (const QString& name : taken) {
        EXPECT_EQ(folder.read(name.toStdString()), "earlier") << name.toStdString();
    }
}

} // namespace
} // namespace morvane
