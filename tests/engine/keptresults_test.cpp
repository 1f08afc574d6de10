/*
 * Checks how KeptResults copies a catalogue's result.html into a folder of its own in the reader's
 * cache, as 1.html, 2.html and so on, and drops the earliest pages when a limit is passed. The
 * helpers keptFor and keepIn run the calls under ReaderFileAccess, while the tests look at the
 * folder directly through std::filesystem. A test first gets a KeptResults, which makes the
 * folders if asked to, then writes result.html and keeps it. What is on the disk is the shared
 * state: a second KeptResults for the same catalogue carries on from it.
 */
#include "engine/files/keptresults.h"

#include "engine/files/resultfolder.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;

using testkit::ReaderCache;
using testkit::ReaderFileAccess;
using testkit::TempCatalogue;

// Does `work` with the files opened as the reader of ReaderCache opens them.
template <class Work>
auto asReader(Work work)
{
    // Named so that it lasts until work() has returned. An unnamed temporary would be gone before
    // the call, so files have to be opened inside `work`, not after it.
    const ReaderFileAccess access;
    return work();
}

// A catalogue the reader may read, wherever the test made it.
void openToTheReader(const TempCatalogue& catalogue)
{
    // This is mode 0755. On a folder the execute bit is what lets others reach the files in it;
    // read alone would only let them list the names.
    fs::permissions(catalogue.folder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                            | fs::perms::others_read | fs::perms::others_exec);
}

// `missing` decides whether absent folders are made or reported as a failure. Leaving `limits` out
// gives the defaults of KeptResults::Limits, which one row of the limits test relies on.
Expected<KeptResults, std::error_code> keptFor(const TempCatalogue& catalogue, SystemFolder::Missing missing,
                                               KeptResults::Limits limits = {})
{
    return asReader([&] { return KeptResults::forCatalogue(catalogue.folder(), missing, limits); });
}

// Each call copies whatever result.html holds at that moment, so the page has to be written before
// it.
Expected<unsigned, std::error_code> keepIn(KeptResults& kept, const TempCatalogue& catalogue)
{
    return asReader([&] { return kept.keep(catalogue.path("result.html")); });
}

TEST(KeptResultsNumber, isOneToNineDigitsWithoutALeadingZero_andNothingElse)
{
    // Nine digits always fit an unsigned of 32 bits. 4294967297 is 2^32 + 1 and would wrap round
    // to 1 if it were converted without a check of its length. Refusing a leading zero leaves each
    // number a single spelling, and the rows with slashes show that no path gets through as a
    // number.
    const struct {
        const char* text;
        std::optional<unsigned> number;
    } cases[] = {
        {"1", 1},
        {"42", 42},
        {"999999999", 999999999},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"07", std::nullopt},
        {"1000000000", std::nullopt},
        {"4294967297", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1a", std::nullopt},
        {"0x1", std::nullopt},
        {"../1", std::nullopt},
        {"1/../2", std::nullopt},
        {"%31", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeptResults::numberIn(c.text), c.number);
    }
}

class KeptResultsTest : public ::testing::Test {
protected:
    // Must come before the first keptFor, which goes to the catalogue as the reader.
    void SetUp() override { openToTheReader(catalogue); }

    // The result page a search writes, `size` bytes, numbered by `mark`.
    void writePage(std::size_t size, char mark) const { catalogue.write("result.html", std::string(size, mark)); }

    // Builds the same path as KeptResults does. The catalogue's path is made canonical first,
    // because the folder's name is derived from it and a path through a link would give another
    // name.
    std::string keptFolder() const
    {
        return cache.folder() + "/morvane/kept/" + resultFolderName(fs::canonical(catalogue.folder()).string());
    }

    // The numbers of the pages there, by their names.
    std::vector<std::string> keptNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(keptFolder())) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order. The sort is by text, not by number, so
        // 12.html.part comes before 2.html.
        std::ranges::sort(names);
        return names;
    }

    // Gives one fixed text for a page that can't be opened or read, so that a test can compare
    // with it instead of handling failures.
    static std::string contentOf(const KeptResults& kept, unsigned number)
    {
        return asReader([&] {
            auto file = kept.open(number);
            std::string bytes;
            // A failed opening is turned into the type that readAll returns, so the line below
            // needs one check for both steps and takes only the bytes that were read.
            const auto read = file ? file->readAll(bytes, kLargestReadFile) : file.failure();
            return read ? bytes.substr(0, *read) : std::string("(not there)");
        });
    }

    ReaderCache cache;
    TempCatalogue catalogue;
};

TEST_F(KeptResultsTest, keep_copiesEachPageUnderTheNextNumber_andLeavesTheResultPageAsItIs)
{
    auto kept = keptFor(catalogue, SystemFolder::Missing::Create);
    ASSERT_TRUE(kept);
    for (unsigned search = 1; search <= 3; ++search) {
        // Each page differs by its number, so a copy stored under the wrong number or overwritten
        // by a later one is noticed.
        const std::string page = "<HTML>search " + std::to_string(search) + "\r\n";
        catalogue.write("result.html", page);
        const auto number = keepIn(*kept, catalogue);
        ASSERT_TRUE(number);
        EXPECT_EQ(*number, search);
        EXPECT_EQ(catalogue.read("result.html"), page);
    }
    for (unsigned search = 1; search <= 3; ++search) {
        EXPECT_EQ(contentOf(*kept, search), "<HTML>search " + std::to_string(search) + "\r\n");
    }
    // Numbers start at 1 and stop at the last page kept; both neighbours of the range are tried.
    EXPECT_EQ(contentOf(*kept, 0), "(not there)");
    EXPECT_EQ(contentOf(*kept, 4), "(not there)");

    // Opened again, as at the next start, the numbers go on.
    auto again = keptFor(catalogue, SystemFolder::Missing::Fail);
    // Missing::Fail is enough now, since the folders exist from the first opening.
    ASSERT_TRUE(again);
    const auto next = keepIn(*again, catalogue);
    ASSERT_TRUE(next);
    // The new object has kept nothing itself, so 4 can only come from the pages 1 to 3 found in
    // the folder.
    EXPECT_EQ(*next, 4U);
}

TEST_F(KeptResultsTest, limits_keepTheLatestPages_asManyAsTheyAllowTogether)
{
    // With 250 bytes allowed, two pages of 100 fit and a third would make 300, so after four
    // searches 3 and 4 are left. With 300 allowed, three fit exactly: the limit itself is still
    // within bounds. An empty `left` marks the row that is checked by its count and its ends
    // instead of a list.
    const struct {
        const char* name;
        KeptResults::Limits limits;
        std::size_t pageSize;
        int searches;
        std::vector<std::string> left;
    } cases[] = {
        {"the most pages", {3, 1 << 20}, 10, 5, {"3.html", "4.html", "5.html"}},
        {"the most bytes", {50, 250}, 100, 4, {"3.html", "4.html"}},
        {"bytes to the last one", {50, 300}, 100, 4, {"2.html", "3.html", "4.html"}},
        {"the program's own: 50 pages", {}, 10, 52, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A catalogue for each row has its own folder, so numbering starts at 1 again and no pages
        // of the row before count towards the limits. SetUp opens only the fixture's catalogue,
        // hence the call below.
        TempCatalogue own;
        openToTheReader(own);
        auto kept = keptFor(own, SystemFolder::Missing::Create, c.limits);
        ASSERT_TRUE(kept);
        for (int search = 0; search < c.searches; ++search) {
            own.write("result.html", std::string(c.pageSize, 'x'));
            ASSERT_TRUE(keepIn(*kept, own));
        }
        std::vector<std::string> left;
        std::uint64_t bytes = 0;
        const std::string folder =
            cache.folder() + "/morvane/kept/" + resultFolderName(fs::canonical(own.folder()).string());
        for (const auto& entry : fs::directory_iterator(folder)) {
            left.push_back(entry.path().filename().string());
            bytes += entry.file_size();
        }
        EXPECT_LE(left.size(), c.limits.pages);
        EXPECT_LE(bytes, c.limits.bytes);
        // 52 searches with room for 50 pages push out 1 and 2, so 3 is the earliest left and 52
        // the latest.
        if (c.left.empty()) {
            EXPECT_EQ(left.size(), 50U);
            EXPECT_EQ(contentOf(*kept, 2), "(not there)") << "the earliest went";
            EXPECT_EQ(contentOf(*kept, 3), std::string(10, 'x'));
            EXPECT_EQ(contentOf(*kept, 52), std::string(10, 'x'));
        } else {
            std::ranges::sort(left);
            EXPECT_EQ(left, c.left);
        }
    }
}

// 251 bytes exceed the limit of 250 even in an empty folder, so removing pages could never make
// room. The refusal has to come before any removal, or page 1 would be lost for nothing.
TEST_F(KeptResultsTest, aPageLargerThanTheLimitAllows_isNotKept_andNothingGoesForIt)
{
    auto kept = keptFor(catalogue, SystemFolder::Missing::Create, {50, 250});
    ASSERT_TRUE(kept);
    writePage(200, 'a');
    ASSERT_TRUE(keepIn(*kept, catalogue));
    writePage(251, 'b');
    const auto refused = keepIn(*kept, catalogue);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure(), FileRefusal::TooLarge);
    EXPECT_EQ(keptNames(), std::vector<std::string>{"1.html"});
}

TEST_F(KeptResultsTest, otherFilesInTheFolder_areNeitherCountedNorRemoved)
{
    auto kept = keptFor(catalogue, SystemFolder::Missing::Create, {2, 1 << 20});
    ASSERT_TRUE(kept);
    // Each name misses the form of a kept page in one way: no number, leading zeros, another
    // extension, or something after it. The folder must exist already, since an ofstream doesn't
    // make it.
    for (const char* other : {"notes.txt", "007.html", "9.htm", "12.html.part"}) {
        std::ofstream(keptFolder() + "/" + other) << "other";
    }
    // The name has the right form, but it belongs to a folder. Were it counted, the first page
    // would be numbered 41.
    fs::create_directory(keptFolder() + "/40.html");
    for (int search = 0; search < 3; ++search) {
        writePage(10, 'x');
        const auto number = keepIn(*kept, catalogue);
        ASSERT_TRUE(number);
        EXPECT_EQ(*number, static_cast<unsigned>(search + 1)) << "a folder is no kept page";
    }
    // Three pages with room for two: 1.html went, although five other entries stood beside it from
    // the start.
    EXPECT_EQ(keptNames(), (std::vector<std::string>{"007.html", "12.html.part", "2.html", "3.html", "40.html", "9.htm",
                                                     "notes.txt"}));
}

// Another program keeping a page of the same catalogue at the same moment takes a number between
// the listing and the writing; here a link and a folder, which no listing counts, stand for it.
TEST_F(KeptResultsTest, aNumberTakenMeanwhile_isLeftAsItStands_andThePageGoesUnderTheNextFree)
{
    auto kept = keptFor(catalogue, SystemFolder::Missing::Create);
    ASSERT_TRUE(kept);
    writePage(10, 'a');
    ASSERT_TRUE(keepIn(*kept, catalogue));
    const std::string mine = catalogue.path("mine.html");
    catalogue.write("mine.html", "the reader's own");
    // The link leads to a file of the catalogue, so a page written through it would overwrite
    // mine.html.
    fs::create_symlink(mine, keptFolder() + "/2.html");
    fs::create_directory(keptFolder() + "/3.html");

    writePage(10, 'b');
    const auto number = keepIn(*kept, catalogue);
    ASSERT_TRUE(number);
    // Page 1 is the last one counted, so 2 is the first candidate; the link holds 2 and the folder
    // holds 3, which leaves 4.
    EXPECT_EQ(*number, 4U);
    EXPECT_EQ(contentOf(*kept, 4), std::string(10, 'b'));
    EXPECT_EQ(catalogue.read("mine.html"), "the reader's own");
    EXPECT_TRUE(fs::is_symlink(keptFolder() + "/2.html"));
    EXPECT_TRUE(fs::is_directory(keptFolder() + "/3.html"));
    EXPECT_EQ(keptNames(), (std::vector<std::string>{"1.html", "2.html", "3.html", "4.html"}));
}

TEST_F(KeptResultsTest, theFolders_areTheReadersAlone_andAStrangersInTheWayIsRefused)
{
    auto kept = keptFor(catalogue, SystemFolder::Missing::Create);
    ASSERT_TRUE(kept);
    writePage(10, 'x');
    ASSERT_TRUE(keepIn(*kept, catalogue));
    // Both levels are checked, the folder shared by all catalogues and the one for this catalogue,
    // as each is made separately.
    for (const std::string& folder : {cache.folder() + "/morvane/kept", keptFolder()}) {
        SCOPED_TRACE(folder);
        struct stat info {};
        ASSERT_EQ(::stat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700U);
    }

    // A link in the place of the catalogue's folder, to a folder of anyone's.
    TempCatalogue elsewhere;
    // The real folder has to go first, because a link can't be made where something already
    // stands.
    fs::remove_all(keptFolder());
    fs::create_directory_symlink(elsewhere.folder(), keptFolder());
    EXPECT_FALSE(keptFor(catalogue, SystemFolder::Missing::Create));
    // The reader's own folder, open to others' writes.
    fs::remove(keptFolder());
    fs::create_directory(keptFolder());
    struct stat cacheInfo {};
    ASSERT_EQ(::stat(cache.folder().c_str(), &cacheInfo), 0);
    // The test made this folder itself, so it is given to the owner of the cache. Its open mode is
    // then the only ground for the refusal below, and not a foreign owner.
    ASSERT_EQ(::chown(keptFolder().c_str(), cacheInfo.st_uid, cacheInfo.st_gid), 0);
    fs::permissions(keptFolder(), fs::perms::all);
    EXPECT_FALSE(keptFor(catalogue, SystemFolder::Missing::Create));
    // Only the mode changes between the refusal and the success, which shows that the mode was the
    // cause.
    fs::permissions(keptFolder(), fs::perms::owner_all);
    EXPECT_TRUE(keptFor(catalogue, SystemFolder::Missing::Create)) << "once it is the reader's alone";
}

TEST_F(KeptResultsTest, withoutTheFolders_andNotAskedToMakeThem_nothingIsMadeOrKept)
{
    EXPECT_FALSE(keptFor(catalogue, SystemFolder::Missing::Fail));
    // The failure must not leave part of the path behind.
    EXPECT_FALSE(fs::exists(cache.folder() + "/morvane/kept"));
}

} // namespace
} // namespace morvane
