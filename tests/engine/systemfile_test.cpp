#include "engine/files/systemfile.h"

#include "tests/support/folderswapper.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

using testkit::ReaderFileAccess;
using testkit::TempCatalogue;

const char* const kInsideText = "<HTML>inside</HTML>";
const char* const kOutsideText = "<HTML>outside secret</HTML>";

// Everything the open descriptor reads, from where it stands.
std::string readAll(int fd)
{
    std::string text;
    char chunk[4096];
    // `read` gives 0 at the end and -1 on an error, and both end the loop, so a failed read shows
    // up as a shorter text. Reading moves the descriptor on: a second call starts where this one
    // stopped.
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

std::string nameOf(SystemFile::Confinement confinement)
{
    return confinement == SystemFile::Confinement::Kernel ? "Kernel" : "RealPath";
}

// Everything an open file reads, from where it stands.
std::string readAll(SystemFile& file)
{
    return readAll(file.descriptor());
}

// A catalogue folder and, beside it, a folder of secrets that nothing may reach through it.
class OpenInsideTest : public testing::TestWithParam<SystemFile::Confinement> {
protected:
    void SetUp() override
    {
        catalogue.write("a.html", kInsideText);
        catalogue.write("comps/list.html", kInsideText);
        outside.write("secret.html", kOutsideText);
    }

    Expected<SystemFile, std::error_code> open(const std::string& path) const
    {
        // The folder is opened afresh for each call and goes out of scope on return, so the file
        // handed back has to work without it. A folder that cannot be opened is reported like a
        // file that cannot.
        auto folder = SystemFolder::open(catalogue.folder());
        if (!folder) {
            return folder.failure();
        }
        return SystemFile::openInside(*folder, path, GetParam());
    }

    void link(const std::string& target, const std::string& name) const
    {
        // The target is stored as given and need not exist; a relative one is resolved from the
        // link's own folder. Dangling links and links by way of `..` depend on this.
        fs::create_symlink(target, catalogue.path(name));
    }

    // Fails the test unless opening `path` fails for the reason `expected`.
    void expectRefused(const std::string& path, std::error_code expected) const
    {
        SCOPED_TRACE(path);
        Expected<SystemFile, std::error_code> file = open(path);
        // On a wrong success the message shows what was served; it is built only when the
        // assertion fails.
        ASSERT_FALSE(file) << "served " << readAll(*file);
        // Two error codes are equal only when value and category agree, so the codes expected
        // through `make_error_code` have to come back in the generic category.
        EXPECT_EQ(file.failure(), expected) << file.failure().message();
    }

    // The last part of the other folder's path, for climbing out with `..`; this needs both
    // temporary folders to share a parent.
    std::string outsideName() const { return fs::path(outside.folder()).filename().string(); }

    TempCatalogue catalogue;
    TempCatalogue outside;
};

TEST_P(OpenInsideTest, filesInsideTheFolder_openWithTheirSize_andLinksThatStayInsideToo)
{
    link("comps/list.html", "linked.html");
    link("comps", "shelf");
    // A path may hold `..`, a doubled slash or a link as long as it stays inside:
    // `comps/../a.html` goes down one folder and back up, not above the catalogue.
    const char* const paths[] = {"a.html",           "comps/list.html", "comps/../a.html",
                                 "comps//list.html", "linked.html",     "shelf/list.html"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Expected<SystemFile, std::error_code> file = open(path);
        ASSERT_TRUE(file) << file.failure().message();
        EXPECT_EQ(file->size(), std::string(kInsideText).size());
        EXPECT_EQ(readAll(*file), kInsideText);
    }
}

TEST_P(OpenInsideTest, pathsThatLeadOutOfTheFolder_areRefused)
{
    link(outside.path("secret.html"), "absolute-link.html");
    link("../" + outsideName() + "/secret.html", "relative-link.html");
    link(outside.folder(), "door");
    link("door/secret.html", "through-the-door.html");
    // The secret exists behind each of these, so the refusal is for leaving the folder and not for
    // a missing file. In `comps/../../` the first `..` returns to the catalogue and the second
    // leaves it.
    const std::string paths[] = {
        "../" + outsideName() + "/secret.html",
        "comps/../../" + outsideName() + "/secret.html",
        outside.path("secret.html"),
        "absolute-link.html",
        "relative-link.html",
        "door/secret.html",
        "through-the-door.html",
    };
    for (const std::string& path : paths) {
        expectRefused(path, std::make_error_code(std::errc::cross_device_link));
    }
}

TEST_P(OpenInsideTest, whatIsNotThere_isNotFound)
{
    link("gone.html", "dangling.html");
    for (const char* path : {"missing.html", "nofolder/a.html", "dangling.html", ""}) {
        SCOPED_TRACE(path);
        const Expected<SystemFile, std::error_code> file = open(path);
        ASSERT_FALSE(file);
        // Compared with `std::errc`, a code matches by its meaning, so the system category passes
        // here as well as the generic one, unlike in `expectRefused`.
        EXPECT_EQ(file.failure(), std::errc::no_such_file_or_directory);
    }
}

TEST_P(OpenInsideTest, folderFifoOrSocket_isRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(catalogue.path("pipe.html").c_str(), 0600), 0);
    link("pipe.html", "pipe-link.html");
    catalogue.makeSocket("socket.html");
    expectRefused("comps", std::make_error_code(std::errc::is_a_directory));
    expectRefused(".", std::make_error_code(std::errc::is_a_directory));
    // Nothing ever writes into the FIFO: an open that waited for a writer would never return.
    expectRefused("pipe.html", FileRefusal::Pipe);
    expectRefused("pipe-link.html", FileRefusal::Pipe);
    // The kernel opens no socket and says so only as a missing device; judged before it is
    // opened, it is named.
    const auto socket = open("socket.html");
    ASSERT_FALSE(socket);
    EXPECT_TRUE(socket.failure() == std::errc::no_such_device_or_address || socket.failure() == FileRefusal::Socket)
        << socket.failure().message();
}

TEST_P(OpenInsideTest, fileLargerThanAPageMayBe_isRefused)
{
    // Sparse files: they take no room on the disk.
    for (const auto& [name, size] :
         {std::pair{"largest.html", kLargestReadFile}, std::pair{"too-large.html", kLargestReadFile + 1}}) {
        catalogue.write(name, "");
        ASSERT_EQ(::truncate(catalogue.path(name).c_str(), static_cast<off_t>(size)), 0);
    }
    // The limit itself is still allowed: a file of exactly `kLargestReadFile` bytes opens, and one
    // byte more is refused.
    Expected<SystemFile, std::error_code> largest = open("largest.html");
    ASSERT_TRUE(largest) << largest.failure().message();
    EXPECT_EQ(largest->size(), kLargestReadFile);
    expectRefused("too-large.html", FileRefusal::TooLarge);
}

// Unpacked where the reader's files are, an archive may give a page of the catalogue the inode of
// any of them: the link count alone tells that another name may lie anywhere.
TEST_P(OpenInsideTest, aFileWithASecondName_isRefused_whereverTheOtherNameLies)
{
    fs::create_hard_link(outside.path("secret.html"), catalogue.path("outside-twin.html"));
    fs::create_hard_link(catalogue.path("a.html"), catalogue.path("inside-twin.html"));
    for (const char* path : {"outside-twin.html", "inside-twin.html", "a.html"}) {
        expectRefused(path, FileRefusal::SecondName);
    }
    // With its twin gone, the file stands alone again, as every file of a plain copy does.
    fs::remove(catalogue.path("inside-twin.html"));
    Expected<SystemFile, std::error_code> alone = open("a.html");
    ASSERT_TRUE(alone) << alone.failure().message();
    EXPECT_EQ(readAll(*alone), kInsideText);
}

TEST_P(OpenInsideTest, nameHoldingANul_isRefusedRatherThanCutShort)
{
    // The length is given because the string would otherwise end at the NUL: 6 characters, the NUL
    // and 4 more make 11. Since `a.html` exists, a name cut at the NUL would open it.
    expectRefused(std::string("a.html\0.txt", 11), FileRefusal::NulInName);
}

TEST(SystemFolder, missingFolder_isNotOpened)
{
    const TempCatalogue catalogue;
    const auto folder = SystemFolder::open(catalogue.path("no-such-folder"));
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.failure(), std::errc::no_such_file_or_directory);
}

TEST_P(OpenInsideTest, releasedDescriptor_staysOpenForItsNewOwner)
{
    int fd = -1;
    {
        Expected<SystemFile, std::error_code> file = open("a.html");
        ASSERT_TRUE(file);
        fd = file->release();
        EXPECT_FALSE(file->isOpen());
    }
    // The `SystemFile` is gone by now. The descriptor still reads and closes because `release`
    // gave it away, and with it the duty to close it.
    EXPECT_EQ(readAll(fd), kInsideText);
    EXPECT_EQ(::close(fd), 0);
}

// A folder of the catalogue is swapped, again and again, with a link to the folder of secrets while
// its page is opened: each open serves the page inside or is refused, and never serves the secret.
TEST_P(OpenInsideTest, folderSwappedForALinkOutsideWhileOpening_neverServesWhatIsOutside)
{
    catalogue.write("shelf/page.html", kInsideText);
    outside.write("page.html", kOutsideText);
    link(outside.folder(), "swap");
    const testkit::FolderSwapper swapper(catalogue.path("shelf"), catalogue.path("swap"));
    ASSERT_TRUE(swapper.swapping());
    // Enough rounds for both outcomes to come many times over on a machine with two cores; the loop
    // ends as soon as they have.
    constexpr int kMostRounds = 20000;
    constexpr int kEnoughOfEach = 100;
    int servedInside = 0;
    int refused = 0;
    int servedOutside = 0;
    for (int round = 0; round < kMostRounds && (servedInside < kEnoughOfEach || refused < kEnoughOfEach); ++round) {
        Expected<SystemFile, std::error_code> file = open("shelf/page.html");
        if (!file) {
            ++refused;
            continue;
        }
        const std::string text = readAll(*file);
        ++(text == kInsideText ? servedInside : servedOutside);
    }

    EXPECT_EQ(servedOutside, 0);
    // The race was run: both the folder and the link were met.
    EXPECT_GT(servedInside, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Confinements, OpenInsideTest,
                         testing::Values(SystemFile::Confinement::Kernel, SystemFile::Confinement::RealPath),
                         [](const auto& info) { return nameOf(info.param); });

// What a folder of the reader's own may be found to be, and whether it is taken.
struct OwnFolderCase {
    const char* name;
    std::function<void(const TempCatalogue&)> make; // makes "own", or leaves it missing
    std::error_code refusal;                        // nothing when the folder is taken
};

// `fs::permissions` sets the mode outright, whatever the umask. Others may read and enter the
// folder, but write access for the group is already enough to refuse it. An error code of value 0
// is false, so empty braces mark the folders that are taken.
const OwnFolderCase kOwnFolderCases[] = {
    {"missing, so made", [](const TempCatalogue&) {}, {}},
    {"the reader's, for the reader alone", [](const TempCatalogue& place) { place.makeFolder("own"); }, {}},
    {"the reader's, readable by everyone",
     [](const TempCatalogue& place) {
         place.makeFolder("own");
         fs::permissions(place.path("own"), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read
                                                | fs::perms::group_exec | fs::perms::others_exec);
     },
     {}},
    {"a link to a folder of the reader's",
     [](const TempCatalogue& place) {
         place.makeFolder("elsewhere");
         fs::create_directory_symlink("elsewhere", place.path("own"));
     },
     FileRefusal::SymbolicLink},
    {"a link to nothing", [](const TempCatalogue& place) { fs::create_directory_symlink("gone", place.path("own")); },
     FileRefusal::SymbolicLink},
    {"writable by its group",
     [](const TempCatalogue& place) {
         place.makeFolder("own");
         fs::permissions(place.path("own"), fs::perms::owner_all | fs::perms::group_all);
     },
     FileRefusal::OpenToOthers},
    {"writable by everyone",
     [](const TempCatalogue& place) {
         place.makeFolder("own");
         fs::permissions(place.path("own"), fs::perms::all);
     },
     FileRefusal::OpenToOthers},
    {"a plain file", [](const TempCatalogue& place) { place.write("own", "not a folder"); },
     std::make_error_code(std::errc::not_a_directory)},
    {"a named pipe", [](const TempCatalogue& place) { place.makePipe("own"); }, FileRefusal::Pipe},
};

TEST(SystemFolder, ownFolder_isMadeForTheReaderAloneOrTakenWhenItIsTheReaders_andNothingElseIs)
{
    for (const OwnFolderCase& c : kOwnFolderCases) {
        SCOPED_TRACE(c.name);
        const TempCatalogue place;
        c.make(place);
        const auto parent = SystemFolder::open(place.folder());
        ASSERT_TRUE(parent);
        const auto own = parent->openOwnFolder("own", SystemFolder::Missing::Create);
        if (c.refusal) {
            ASSERT_FALSE(own);
            EXPECT_EQ(own.failure(), c.refusal) << own.failure().message();
            EXPECT_FALSE(fs::exists(place.path("elsewhere/own"))) << "nothing was made through the link";
            continue;
        }
        ASSERT_TRUE(own) << own.failure().message();
        // `symlink_status` does not follow links, so a link to a folder would not pass as one.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(place.path("own"))));
        // What is made in it is made in the folder of that name.
        ASSERT_TRUE(SystemFile::openForWriting(*own, "page.html"));
        EXPECT_TRUE(fs::is_regular_file(place.path("own/page.html")));
    }
}

TEST(SystemFolder, ownFolderMade_isForTheReaderAloneWhateverTheUmask)
{
    const TempCatalogue place;
    // With a umask of 0 nothing is taken from the mode asked for, so the folders show exactly what
    // was requested. The umask belongs to the whole process and is put back before the assertions,
    // which may leave the test early.
    const mode_t previous = ::umask(0);
    const auto own = SystemFolder::open(place.folder())->openOwnFolder("own", SystemFolder::Missing::Create);
    const auto made = SystemFolder::open(place.path("made"), SystemFolder::Missing::Create);
    ::umask(previous);
    ASSERT_TRUE(own);
    ASSERT_TRUE(made);
    EXPECT_EQ(fs::status(place.path("own")).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(place.path("made")).permissions(), fs::perms::owner_all);
}

TEST(SystemFolder, ownFolderMissing_isNotMadeUnlessAsked)
{
    const TempCatalogue place;
    const auto own = SystemFolder::open(place.folder())->openOwnFolder("own", SystemFolder::Missing::Fail);
    ASSERT_FALSE(own);
    EXPECT_EQ(own.failure(), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(place.path("own")));
    // Without a second argument, opening by path does not make the folder either.
    EXPECT_FALSE(SystemFolder::open(place.path("made")));
    EXPECT_FALSE(fs::exists(place.path("made")));
}

TEST(SystemFolder, ownFolderOfAnotherUser_isRefused)
{
    const TempCatalogue place;
    place.makeFolder("own");
    if (::geteuid() == 0) {
        // The folder is root's; the reader is "nobody".
        fs::permissions(place.folder(), fs::perms::owner_all | fs::perms::others_exec);
        // Created once the folder is made and the modes are set, so those steps run as root. Being
        // declared after `place`, it is also destroyed before it.
        const ReaderFileAccess asReader;
        const auto own = SystemFolder::open(place.folder())->openOwnFolder("own", SystemFolder::Missing::Create);
        ASSERT_FALSE(own);
        EXPECT_EQ(own.failure(), FileRefusal::OthersFolder);
        return;
    }
    // Without root, no folder of another user can be made; one that root owns serves.
    const auto root = SystemFolder::open("/");
    ASSERT_TRUE(root);
    const auto own = root->openOwnFolder("tmp", SystemFolder::Missing::Fail);
    ASSERT_FALSE(own);
    // The usual `/tmp` is writable by everyone too, which is a refusal of its own; the owner has
    // to be the reason given.
    EXPECT_TRUE(own.failure() == FileRefusal::OthersFolder) << own.failure().message();
}

TEST(SystemFolder, writeAccess_isTheReadersOwnRight_judgedOnTheFolderHeldNotOnWhatItsNameLaterLeadsTo)
{
    const TempCatalogue place;
    place.makeFolder("open");
    place.makeFolder("closed");
    fs::permissions(place.folder(), fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(place.path("open"), fs::perms::all);
    // Nobody has a write bit here, so the mode denies writing whether or not the reader owns the
    // folder.
    fs::permissions(place.path("closed"),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Held in an `optional` so that it can be ended and started again: the renames need write
    // access to `place`, whose mode lets others pass through and no more.
    std::optional<ReaderFileAccess> asReader(std::in_place);
    const auto open = SystemFolder::open(place.path("open"));
    const auto closed = SystemFolder::open(place.path("closed"));
    ASSERT_TRUE(open);
    ASSERT_TRUE(closed);
    EXPECT_EQ(open->writeAccess(), std::error_code());
    EXPECT_EQ(closed->writeAccess(), std::errc::permission_denied);

    // The names change places: each folder held keeps its own judgement, and what is written goes
    // into the folder that was judged open, now under the other name.
    asReader.reset();
    // Three renames by way of `swap` exchange the names. The folder held as `open` is then called
    // `closed` and the other way round, while both handles stay as they were opened.
    ASSERT_EQ(std::rename(place.path("open").c_str(), place.path("swap").c_str()), 0);
    ASSERT_EQ(std::rename(place.path("closed").c_str(), place.path("open").c_str()), 0);
    ASSERT_EQ(std::rename(place.path("swap").c_str(), place.path("closed").c_str()), 0);
    asReader.emplace();
    EXPECT_EQ(open->writeAccess(), std::error_code());
    EXPECT_EQ(closed->writeAccess(), std::errc::permission_denied);
    ASSERT_TRUE(SystemFile::openForWriting(*open, "result.html"));
    // The file is found under the held folder's new name, so the write went through the handle and
    // not through the path it was opened by.
    EXPECT_TRUE(fs::exists(place.path("closed/result.html")));
    EXPECT_FALSE(fs::exists(place.path("open/result.html")));
}

TEST(SystemFolder, identityOf_followsLinks_andNamesNoFileForWhatIsNotThere)
{
    const TempCatalogue place;
    place.write("list.txt", "x");
    fs::create_symlink("list.txt", place.path("alias.txt"));
    fs::create_hard_link(place.path("list.txt"), place.path("second.txt"));
    const auto folder = SystemFolder::open(place.folder());
    ASSERT_TRUE(folder);
    const std::optional<FileIdentity> list = folder->identityOf("list.txt");
    ASSERT_TRUE(list);
    // A symbolic link is followed to its target and a hard link is the same file, so the three
    // names share one identity.
    EXPECT_EQ(folder->identityOf("alias.txt"), list);
    EXPECT_EQ(folder->identityOf("second.txt"), list);
    EXPECT_EQ(folder->identityOf("missing.txt"), std::nullopt);
    // 8 characters, the NUL and one more make 10. Cut at the NUL, the name would be `list.txt`,
    // which has an identity.
    EXPECT_EQ(folder->identityOf(std::string("list.txt\0x", 10)), std::nullopt);
}

} // namespace
} // namespace morvane
