/*
 * Tests how a catalogue's path is turned into a folder name, where the reader's cache is looked
 * for, and which folder ResultFolder picks for a search's result page. The picking goes in steps:
 * the catalogue folder if the reader may write there or may overwrite the page already in it, else
 * a private folder below the cache named after the catalogue, else a failure. Tests of the later
 * steps first close the catalogue folder, then make a ReaderFileAccess to act with the reader's
 * rights, and only then call forSearch, which may make folders, or forReading, which must not.
 */
#include "engine/files/resultfolder.h"

#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/scopedenvironment.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

using testkit::belongsToTheReader;
using testkit::ReaderCache;
using testkit::ReaderFileAccess;
using testkit::ReadOnlyFolder;
using testkit::ScopedEnvironment;
using testkit::TempCatalogue;

struct NameCase {
    const char* realPath;
    const char* name;
};

// The first slash is dropped and the others become dashes, so a dash in the path has to be
// escaped: CD-ROM gives CD%2DROM. Bytes above ASCII are kept as they are, valid UTF-8 or not, such
// as the lone \xE9. The root would be left with an empty name, and so is written %2F.
const NameCase kNameCases[] = {
    {"/usr/share/morvane/orlentis", "usr-share-morvane-orlentis"},
    {"/home/ann/orlentis", "home-ann-orlentis"},
    {"/media/ann/CD-ROM/orlentis", "media-ann-CD%2DROM-orlentis"},
    {"/home/zo\xC3\xAB/my catalogue", "home-zo\xC3\xAB-my%20catalogue"},
    {"/srv/100%/x_y.z", "srv-100%25-x_y.z"},
    {"/srv/~ann/.hidden", "srv-%7Eann-.hidden"},
    {"/srv/a\\b:c", "srv-a%5Cb%3Ac"},
    {"/srv/caf\xE9", "srv-caf\xE9"},
    {"/", "%2F"},
};

TEST(ResultFolderName, isTheRealPathWithItsSeparatorsAsDashes_andEveryOtherSignEscaped)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.realPath);
        EXPECT_EQ(resultFolderName(c.realPath), c.name);
    }
}

TEST(ResultFolderName, pathsThatLookAlike_getNamesOfTheirOwn)
{
    // Each path is a near miss of another. /a/b gives a-b, /a-b gives a%2Db and /a%2Db gives
    // a%252Db, since the percent sign is escaped too; /a/-b and /a-/b give a-%2Db and a%2D-b.
    const char* const paths[] = {"/a/b", "/a-b", "/a%2Db", "/a/-b",  "/a-/b", "/a--b", "/a%2D/b",
                                 "/",    "/%2F", "/a b",   "/a%20b", "/a~b",  "/a%7Eb"};
    std::set<std::string> names;
    for (const char* path : paths) {
        const std::string name = resultFolderName(path);
        EXPECT_TRUE(names.insert(name).second) << path << " shares the name " << name;
        EXPECT_EQ(name.find('/'), std::string::npos) << path;
    }
}

TEST(ResultFolderName, longPath_keepsItsEndWholeAndTellsPathsApartByAHash)
{
    // Written out, this is 160 characters, more than a name may hold, so it must be cut.
    const std::string deep = "/srv/" + std::string(150, 'd') + "/shelf";
    // Cut right after an escape or inside a character, a name would begin with half of it.
    const std::string escaped = "/srv/" + std::string(140, 'e') + "/" + std::string(30, '-') + "/orlentis";
    const std::string accented = "/srv/" + std::string(140, 'a') + "/" + std::string(60, '\xC3') + "/orlentis";
    for (const std::string& path : {deep, escaped, accented, "/other" + deep}) {
        SCOPED_TRACE(path);
        const std::string name = resultFolderName(path);
        EXPECT_LE(name.size(), kLongestResultFolderName);
        // Cutting inside an escape drops the rest of it: a kept end starting with 2D loses two
        // characters, one starting with D loses one.
        EXPECT_GE(name.size(), kLongestResultFolderName - 2) << "no more is cut than a whole escape";
        // A cut name is the path's end, then ~, then 16 hexadecimal digits of hash. A ~ in a path
        // is written %7E, so a bare one marks a cut name and no whole name can equal it.
        ASSERT_EQ(name[name.size() - 17], '~') << name;
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", name.size() - 16), std::string::npos) << name;
        EXPECT_TRUE(name.substr(0, name.size() - 17).find("orlentis") != std::string::npos || path.ends_with("shelf"));
        EXPECT_NE(name.front(), '%') << "a name begins with a whole escape or a plain sign";
        EXPECT_NE(static_cast<unsigned char>(name.front()) & 0xC0, 0x80) << "a name begins with a whole character";
    }
    // Both paths have the same end, so what is kept is equal and only the hash tells them apart.
    EXPECT_NE(resultFolderName(deep), resultFolderName("/other" + deep));
    EXPECT_EQ(resultFolderName(deep), resultFolderName(deep)) << "one name for one path, every time";
    // The longest path written out whole is still written out.
    const std::string longest = "/" + std::string(kLongestResultFolderName, 'l');
    // The first slash takes no room in the name, so this path fits exactly.
    EXPECT_EQ(resultFolderName(longest), std::string(kLongestResultFolderName, 'l'));
}

TEST(ReaderResultFolder, isNamedAfterTheCataloguesRealPath_inTheReadersCache)
{
    const TempCatalogue place;
    place.makeFolder("orlentis");
    fs::create_directory_symlink("orlentis", place.path("shortcut"));
    const ScopedEnvironment cache("XDG_CACHE_HOME", "/home/ann/cache");
    // The temporary folder may itself lie behind a link, so the expected name is taken from the
    // resolved path.
    const std::string real = fs::canonical(place.path("orlentis")).string();
    const std::string expected = "/home/ann/cache/morvane/results/" + resultFolderName(real);

    EXPECT_EQ(readerResultFolder(place.path("orlentis")), expected);
    EXPECT_EQ(readerResultFolder(place.path("shortcut")), expected) << "a link leads to the same catalogue";
    EXPECT_EQ(readerResultFolder(place.path("orlentis/../orlentis/.")), expected);
    EXPECT_EQ(readerResultFolder(place.path("gone")), std::nullopt) << "a missing catalogue has no real path";
}

struct CacheCase {
    const char* name;
    std::optional<std::string> cacheHome;
    std::optional<std::string> home;
    std::optional<std::string> cache;
};

// An empty or relative XDG_CACHE_HOME counts as none, and HOME is used: cache with /home/ann gives
// /home/ann/.cache. A relative HOME has nothing after it to fall back on, so there is no cache
// folder at all.
const CacheCase kCacheCases[] = {
    {"cache named", "/srv/cache", "/home/ann", "/srv/cache"},
    {"cache named by a relative path", "cache", "/home/ann", "/home/ann/.cache"},
    {"cache named empty", "", "/home/ann", "/home/ann/.cache"},
    {"cache not named", std::nullopt, "/home/ann", "/home/ann/.cache"},
    {"neither", std::nullopt, std::nullopt, std::nullopt},
    {"home relative", std::nullopt, "ann", std::nullopt},
};

TEST(ReaderCacheFolder, isXdgCacheHome_elseTheHomesDotCache_andNeverARelativePath)
{
    for (const CacheCase& c : kCacheCases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment cacheHome("XDG_CACHE_HOME", c.cacheHome);
        const ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(readerCacheFolder(), c.cache);
    }
}

// A catalogue folder and a cache of the reader's own, both open to the reader the tests play.
class ResultFolderTest : public testing::Test {
protected:
    // Worked out anew at each call from the cache then in force, so it follows a ReaderCache that
    // a test makes later. value() throws if the catalogue folder has no real path.
    std::string readersFolder() const { return readerResultFolder(catalogue.folder()).value(); }

    TempCatalogue catalogue;
    ReaderCache cache;
};

TEST_F(ResultFolderTest, catalogueTheReaderMayWriteTo_isTheResultFolder_andNothingIsMadeInTheCache)
{
    const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
    ASSERT_TRUE(folder) << describeFailure(folder.failure());
    EXPECT_FALSE(folder->isReadersOwn());
    EXPECT_EQ(folder->pathOf("result.html"), catalogue.path("result.html"));
    // In the catalogue folder the bare name is enough to show; in the reader's own folder the full
    // path is shown.
    EXPECT_EQ(folder->shownNameOf("result.html"), "result.html");
    EXPECT_TRUE(fs::is_empty(cache.folder()));
}

TEST_F(ResultFolderTest, catalogueTheReaderCannotWriteTo_sendsThePageToAFolderMadeForTheReaderAlone)
{
    const ReadOnlyFolder installed(catalogue.folder());
    const ReaderFileAccess asReader;
    const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
    ASSERT_TRUE(folder) << describeFailure(folder.failure());

    EXPECT_TRUE(folder->isReadersOwn());
    EXPECT_EQ(folder->pathOf("result.html"), readersFolder() + "/result.html");
    EXPECT_EQ(folder->shownNameOf("result.html"), readersFolder() + "/result.html");
    // forSearch makes each missing level itself, and all three must be 0700, not just the last.
    for (const std::string& made : {cache.path("morvane"), cache.path("morvane/results"), readersFolder()}) {
        SCOPED_TRACE(made);
        const fs::file_status status = fs::symlink_status(made);
        EXPECT_EQ(status.type(), fs::file_type::directory);
        EXPECT_EQ(status.permissions(), fs::perms::owner_all);
        EXPECT_TRUE(belongsToTheReader(made));
    }
    // The test has written no page, so the folder's being there is enough for forReading.
    EXPECT_EQ(ResultFolder::forReading(catalogue.folder(), "result.html")->pathOf("result.html"),
              readersFolder() + "/result.html");
}

TEST_F(ResultFolderTest, forReading_makesNothing_andReadsWhereASearchWouldWrite)
{
    {
        const ReadOnlyFolder installed(catalogue.folder());
        const ReaderFileAccess asReader;
        // The same call finds the reader's folder once a search has made it; here none has, and
        // forReading reports that instead of making one.
        const auto none = ResultFolder::forReading(catalogue.folder(), "result.html");
        ASSERT_FALSE(none);
        EXPECT_EQ(none.failure(), std::errc::no_such_file_or_directory);
        EXPECT_TRUE(fs::is_empty(cache.folder()));
    }
    // The guards above are gone, so the catalogue is writable again and is chosen, though the test
    // has put no page in it.
    const auto writable = ResultFolder::forReading(catalogue.folder(), "result.html");
    ASSERT_TRUE(writable);
    EXPECT_FALSE(writable->isReadersOwn());
}

constexpr fs::perms kOpenToAll = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                               | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
// On a folder these let a file inside be opened by its name. Without them even a page of mode 0666
// could not be reached.
constexpr fs::perms kSearchableByAll = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kReadableByAll = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// A catalogue folder of mode `folderMode`, closed to the reader, for as long as it lives.
class ClosedFolder final {
public:
    ClosedFolder(std::string folder, fs::perms folderMode)
        : folder_(std::move(folder))
    {
        fs::permissions(folder_, folderMode);
    }
    // Gives the folder mode 0700, whatever it was before, so that the next round or the clean-up
    // can work in it.
    ~ClosedFolder() { fs::permissions(folder_, fs::perms::owner_all); }
    // A copy would open the folder again when it went, while the first still had to keep it
    // closed.
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

private:
    std::string folder_;
};

// A shared catalogue set up so: a folder no reader may write to, its result page open to all to
// write. The page stays where it is, and nothing is made in the reader's cache.
TEST_F(ResultFolderTest, catalogueFolderClosed_itsResultPageOpenToAll_isWrittenInPlace)
{
    // The page must be there before the folder is closed: without write permission on the folder
    // no file can be made in it, only an existing one written over.
    catalogue.write("result.html", "an earlier search's page\r\n");
    fs::permissions(catalogue.path("result.html"), kOpenToAll);
    // 0555, and 0111, where the reader may not even list the folder.
    for (const fs::perms folderMode : {kReadableByAll | kSearchableByAll, kSearchableByAll}) {
        SCOPED_TRACE(static_cast<int>(folderMode));
        const ClosedFolder shared(catalogue.folder(), folderMode);
        // Made after the ClosedFolder and so destroyed before it, which leaves the owner's rights
        // in place when the folder's mode is set back.
        const ReaderFileAccess asReader;
        const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
        ASSERT_TRUE(folder) << describeFailure(folder.failure());
        EXPECT_FALSE(folder->isReadersOwn());
        EXPECT_EQ(folder->pathOf("result.html"), catalogue.path("result.html"));
        EXPECT_EQ(ResultFolder::forReading(catalogue.folder(), "result.html")->pathOf("result.html"),
                  catalogue.path("result.html"));
        EXPECT_TRUE(fs::is_empty(cache.folder()));
    }
    EXPECT_EQ(catalogue.read("result.html"), "an earlier search's page\r\n") << "judging it changes nothing";
}

// A result page in a closed catalogue folder that cannot be written as the result page is: the
// search goes to the reader's own folder, and leaves it as it was.
struct NotInPlaceCase {
    const char* name;
    std::function<void(const TempCatalogue&)> plant;
};

// Only the first page is kept back by its mode. The others are open to everyone, so a check of
// permissions alone would accept them; they are refused for what they are.
const NotInPlaceCase kNotInPlaceCases[] = {
    {"open to no one to write",
     [](const TempCatalogue& catalogue) {
         catalogue.write("result.html", "the owner's page\r\n");
         fs::permissions(catalogue.path("result.html"), kReadableByAll);
     }},
    {"a hard link of another file",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.html", "the owner's notes\r\n");
         fs::permissions(catalogue.path("notes.html"), kOpenToAll);
         // Writing to result.html in place would change notes.html too, as both are one file.
         fs::create_hard_link(catalogue.path("notes.html"), catalogue.path("result.html"));
     }},
    {"a symbolic link to a file open to all",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.html", "the owner's notes\r\n");
         fs::permissions(catalogue.path("notes.html"), kOpenToAll);
         fs::create_symlink("notes.html", catalogue.path("result.html"));
     }},
    {"a folder open to all",
     [](const TempCatalogue& catalogue) {
         catalogue.makeFolder("result.html");
         fs::permissions(catalogue.path("result.html"), fs::perms::all);
     }},
    {"a named pipe open to all",
     [](const TempCatalogue& catalogue) {
         catalogue.makePipe("result.html");
         fs::permissions(catalogue.path("result.html"), kOpenToAll);
     }},
};

TEST_F(ResultFolderTest, catalogueFolderClosed_itsResultPageNotWritableAsAResultPage_sendsThePageToTheReadersOwn)
{
    for (const NotInPlaceCase& c : kNotInPlaceCases) {
        SCOPED_TRACE(c.name);
        const TempCatalogue shared;
        c.plant(shared);
        // Taken from the name itself, so in the symbolic link case it is the link that is
        // compared, not notes.html.
        const fs::file_status before = fs::symlink_status(shared.path("result.html"));
        const ClosedFolder closed(shared.folder(), kReadableByAll | kSearchableByAll);
        const ReaderFileAccess asReader;
        const auto folder = ResultFolder::forSearch(shared.folder(), "result.html");
        ASSERT_TRUE(folder) << describeFailure(folder.failure());
        EXPECT_TRUE(folder->isReadersOwn());
        EXPECT_EQ(folder->pathOf("result.html"), readerResultFolder(shared.folder()).value() + "/result.html");
        EXPECT_TRUE(ResultFolder::forReading(shared.folder(), "result.html")->isReadersOwn());
        EXPECT_EQ(fs::symlink_status(shared.path("result.html")).type(), before.type());
        EXPECT_EQ(fs::symlink_status(shared.path("result.html")).permissions(), before.permissions());
    }
}

// What may stand in the place of a folder of the reader's own, made by someone else or by mistake:
// the search writes nowhere then, and says what it said before there was such a folder, naming
// besides the folder refused and why.
struct PlantedCase {
    const char* name;
    // Given the cache, the catalogue's folder in it, and a folder of the reader's elsewhere.
    std::function<void(const ReaderCache&, const std::string& own, const std::string& elsewhere)> plant;
    // The folder refused, below the cache; empty for the catalogue's own folder.
    const char* refused;
    std::error_code why;
};

// Each level below the cache is tried: morvane, results and the catalogue's own folder. A link is
// refused even when it leads to a folder of the reader's own. Levels above the planted one are
// made as ordinary folders, so the refusal must name the planted one.
const PlantedCase kPlantedCases[] = {
    {"the cache's morvane folder a link to a folder of the reader's",
     [](const ReaderCache& cache, const std::string&, const std::string& elsewhere) {
         fs::create_directory_symlink(elsewhere, cache.path("morvane"));
     },
     "morvane", make_error_code(FileRefusal::SymbolicLink)},
    {"the results folder a link",
     [](const ReaderCache& cache, const std::string&, const std::string& elsewhere) {
         fs::create_directory(cache.path("morvane"));
         fs::create_directory_symlink(elsewhere, cache.path("morvane/results"));
     },
     "morvane/results", make_error_code(FileRefusal::SymbolicLink)},
    {"the catalogue's own folder a link",
     [](const ReaderCache& cache, const std::string& own, const std::string& elsewhere) {
         fs::create_directories(cache.path("morvane/results"));
         fs::create_directory_symlink(elsewhere, own);
     },
     "", make_error_code(FileRefusal::SymbolicLink)},
    {"the catalogue's own folder a link to nothing",
     [](const ReaderCache& cache, const std::string& own, const std::string& elsewhere) {
         fs::create_directories(cache.path("morvane/results"));
         // Nothing exists where the link leads, yet the answer must be the link itself and not a
         // missing folder that could be made.
         fs::create_directory_symlink(elsewhere + "/gone", own);
     },
     "", make_error_code(FileRefusal::SymbolicLink)},
    {"the morvane folder open to everyone",
     [](const ReaderCache& cache, const std::string&, const std::string&) {
         fs::create_directory(cache.path("morvane"));
         fs::permissions(cache.path("morvane"), fs::perms::all);
     },
     "morvane", make_error_code(FileRefusal::OpenToOthers)},
    {"the catalogue's own folder open to its group",
     [](const ReaderCache&, const std::string& own, const std::string&) {
         fs::create_directories(own);
         // Mode 0770: being open to the group alone is enough for a refusal.
         fs::permissions(own, fs::perms::owner_all | fs::perms::group_all);
     },
     "", make_error_code(FileRefusal::OpenToOthers)},
    {"the results folder a plain file",
     [](const ReaderCache& cache, const std::string&, const std::string&) {
         fs::create_directory(cache.path("morvane"));
         std::ofstream(cache.path("morvane/results")) << "not a folder";
     },
     "morvane/results", std::make_error_code(std::errc::not_a_directory)},
};

TEST_F(ResultFolderTest, readersFolderThatCannotBeHad_failsAsTheCatalogueFolderDid_namingTheFolderRefusedAndWhy)
{
    const ReadOnlyFolder installed(catalogue.folder());
    for (const PlantedCase& c : kPlantedCases) {
        SCOPED_TRACE(c.name);
        // A new cache for each case, taking the place of the fixture's; readersFolder() below is
        // worked out from it.
        const ReaderCache own;
        // Comes before the planting, so that what is planted belongs to the reader. Otherwise, run
        // as root, folders would be refused as another user's instead of for the reason under
        // test.
        const ReaderFileAccess asReader;
        const TempCatalogue elsewhere;
        c.plant(own, readersFolder(), elsewhere.folder());
        // The catalogue folder's own error stays as it was; the two fields set below only add to
        // it.
        Failure refused =
            fileFailure("result.html", FileAccess::Write, std::make_error_code(std::errc::permission_denied));
        // An empty name becomes readersFolder(), while morvane/results becomes that path below
        // this case's cache.
        refused.readersFolder = std::string(c.refused).empty() ? readersFolder() : own.path(c.refused);
        refused.readersFolderCause = c.why;
        const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
        ASSERT_FALSE(folder) << folder->pathOf("result.html");
        EXPECT_EQ(folder.failure(), refused) << describeFailure(folder.failure());
        EXPECT_TRUE(fs::is_empty(elsewhere.folder())) << "nothing was made through a link";
    }
}

// Only root can make a folder of another user's.
TEST_F(ResultFolderTest, readersFolderOfAnotherUser_failsNamingIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to make a folder that another user owns";
    }
    const ReadOnlyFolder installed(catalogue.folder());
    // Made by root inside the reader's cache; the reader is "nobody".
    fs::create_directory(cache.path("morvane"));
    const ReaderFileAccess asReader;
    const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
    ASSERT_FALSE(folder);
    // morvane is the topmost of the three levels, and the refusal names it, not the folders that
    // would have gone below it.
    EXPECT_EQ(folder.failure().readersFolder, cache.path("morvane"));
    EXPECT_EQ(folder.failure().readersFolderCause, FileRefusal::OthersFolder);
}

TEST_F(ResultFolderTest, readersCacheClosedOrMissing_failsAsTheCatalogueFolderDid)
{
    const ReadOnlyFolder installed(catalogue.folder());
    // Unlike the planted cases, no refused folder is named: readersFolder and readersFolderCause
    // are left as fileFailure sets them.
    const Failure refused =
        fileFailure("result.html", FileAccess::Write, std::make_error_code(std::errc::permission_denied));
    {
        const ReaderCache closed(ReaderCache::Access::Closed);
        const ReaderFileAccess asReader;
        const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
        ASSERT_FALSE(folder);
        EXPECT_EQ(folder.failure(), refused);
        EXPECT_TRUE(fs::is_empty(closed.folder()));
    }
    // Both variables have to go, since HOME alone would still give a .cache folder.
    const ScopedEnvironment noCache("XDG_CACHE_HOME", std::nullopt);
    const ScopedEnvironment noHome("HOME", std::nullopt);
    const ReaderFileAccess asReader;
    const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.failure(), refused);
}

TEST_F(ResultFolderTest, missingCache_isMadeForTheReaderAlone)
{
    const ReadOnlyFolder installed(catalogue.folder());
    // Names a folder not yet there, so the cache folder itself has to be made, with mode 0700 like
    // those below it.
    const ScopedEnvironment named("XDG_CACHE_HOME", cache.path("made"));
    const ReaderFileAccess asReader;
    const auto folder = ResultFolder::forSearch(catalogue.folder(), "result.html");
    ASSERT_TRUE(folder) << describeFailure(folder.failure());
    EXPECT_EQ(fs::status(cache.path("made")).permissions(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_directory(readerResultFolder(catalogue.folder()).value()));
}

} // namespace
} // namespace morvane
