#include "engine/systemfile.h"

#include "tests/support/folderswapper.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

using testing::TempCatalogue;

const char* const kInsideText = "<HTML>inside</HTML>";
const char* const kOutsideText = "<HTML>outside secret</HTML>";

// Everything the open descriptor reads, from where it stands.
std::string readAll(int fd)
{
    std::string text;
    char chunk[4096];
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
class OpenInsideTest : public ::testing::TestWithParam<SystemFile::Confinement> {
protected:
    void SetUp() override
    {
        catalogue.write("a.html", kInsideText);
        catalogue.write("comps/list.html", kInsideText);
        outside.write("secret.html", kOutsideText);
    }

    Expected<SystemFile, std::error_code> open(const std::string& path) const
    {
        auto folder = SystemFolder::open(catalogue.folder());
        if (!folder) {
            return folder.failure();
        }
        return SystemFile::openInside(*folder, path, GetParam());
    }

    void link(const std::string& target, const std::string& name) const
    {
        fs::create_symlink(target, catalogue.path(name));
    }

    // Fails the test unless opening `path` fails for the reason `expected`.
    void expectRefused(const std::string& path, std::error_code expected) const
    {
        SCOPED_TRACE(path);
        Expected<SystemFile, std::error_code> file = open(path);
        ASSERT_FALSE(file) << "served " << readAll(*file);
        EXPECT_EQ(file.failure(), expected) << file.failure().message();
    }

    std::string outsideName() const { return fs::path(outside.folder()).filename().string(); }

    TempCatalogue catalogue;
    TempCatalogue outside;
};

TEST_P(OpenInsideTest, filesInsideTheFolder_openWithTheirSize_andLinksThatStayInsideToo)
{
    link("comps/list.html", "linked.html");
    link("comps", "shelf");
    const char* const paths[] = {"a.html", "comps/list.html", "comps/../a.html", "comps//list.html", "linked.html",
                                 "shelf/list.html"};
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
    for (const auto& [name, size] : {std::pair{"largest.html", kLargestReadFile},
                                     std::pair{"too-large.html", kLargestReadFile + 1}}) {
        catalogue.write(name, "");
        ASSERT_EQ(::truncate(catalogue.path(name).c_str(), static_cast<off_t>(size)), 0);
    }
    Expected<SystemFile, std::error_code> largest = open("largest.html");
    ASSERT_TRUE(largest) << largest.failure().message();
    EXPECT_EQ(largest->size(), kLargestReadFile);
    expectRefused("too-large.html", FileRefusal::TooLarge);
}

TEST_P(OpenInsideTest, nameHoldingANul_isRefusedRatherThanCutShort)
{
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
    const testing::FolderSwapper swapper(catalogue.path("shelf"), catalogue.path("swap"));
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
                         ::testing::Values(SystemFile::Confinement::Kernel, SystemFile::Confinement::RealPath),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
} // namespace morvane
