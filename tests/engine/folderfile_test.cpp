#include "engine/folderfile.h"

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

std::string nameOf(FolderFile::Confinement confinement)
{
    return confinement == FolderFile::Confinement::Kernel ? "Kernel" : "RealPath";
}

// A catalogue folder and, beside it, a folder of secrets that nothing may reach through it.
class FolderFileTest : public ::testing::TestWithParam<FolderFile::Confinement> {
protected:
    void SetUp() override
    {
        catalogue.write("a.html", kInsideText);
        catalogue.write("comps/list.html", kInsideText);
        outside.write("secret.html", kOutsideText);
    }

    Expected<FolderFile> open(const std::string& path) const
    {
        return FolderFile::open(catalogue.folder(), path, GetParam());
    }

    void link(const std::string& target, const std::string& name) const
    {
        fs::create_symlink(target, catalogue.path(name));
    }

    // Fails the test unless opening `path` fails with `expected` as its system reason.
    void expectRefused(const std::string& path, std::errc expected) const
    {
        SCOPED_TRACE(path);
        Expected<FolderFile> file = open(path);
        ASSERT_FALSE(file) << "served " << readAll(file->descriptor());
        EXPECT_EQ(file.failure().kind, FailureKind::OtherFileFailure);
        EXPECT_EQ(file.failure().cause, std::make_error_code(expected)) << file.failure().cause.message();
        EXPECT_EQ(file.failure().file, path);
    }

    std::string outsideName() const { return fs::path(outside.folder()).filename().string(); }

    TempCatalogue catalogue;
    TempCatalogue outside;
};

TEST_P(FolderFileTest, filesInsideTheFolder_openWithTheirSize_andLinksThatStayInsideToo)
{
    link("comps/list.html", "linked.html");
    link("comps", "shelf");
    const char* const paths[] = {"a.html", "comps/list.html", "comps/../a.html", "comps//list.html", "linked.html",
                                 "shelf/list.html"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        Expected<FolderFile> file = open(path);
        ASSERT_TRUE(file) << file.failure().cause.message();
        EXPECT_EQ(file->size(), std::string(kInsideText).size());
        EXPECT_EQ(readAll(file->descriptor()), kInsideText);
    }
}

TEST_P(FolderFileTest, pathsThatLeadOutOfTheFolder_areRefused)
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
        expectRefused(path, std::errc::cross_device_link);
    }
}

TEST_P(FolderFileTest, whatIsNotThere_isNotFound)
{
    link("gone.html", "dangling.html");
    for (const char* path : {"missing.html", "nofolder/a.html", "dangling.html", ""}) {
        SCOPED_TRACE(path);
        const Expected<FolderFile> file = open(path);
        ASSERT_FALSE(file);
        EXPECT_EQ(file.failure().kind, FailureKind::FileNotFound);
    }
}

TEST_P(FolderFileTest, folderOrFifo_isRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo(catalogue.path("pipe.html").c_str(), 0600), 0);
    link("pipe.html", "pipe-link.html");
    expectRefused("comps", std::errc::is_a_directory);
    expectRefused(".", std::errc::is_a_directory);
    // Nothing ever writes into the FIFO: an open that waited for a writer would never return.
    expectRefused("pipe.html", std::errc::invalid_argument);
    expectRefused("pipe-link.html", std::errc::invalid_argument);
}

TEST_P(FolderFileTest, fileLargerThanAPageMayBe_isRefused)
{
    // Sparse files: they take no room on the disk.
    for (const auto& [name, size] : {std::pair{"largest.html", FolderFile::kMaxSize},
                                     std::pair{"too-large.html", FolderFile::kMaxSize + 1}}) {
        catalogue.write(name, "");
        ASSERT_EQ(::truncate(catalogue.path(name).c_str(), static_cast<off_t>(size)), 0);
    }
    Expected<FolderFile> largest = open("largest.html");
    ASSERT_TRUE(largest) << largest.failure().cause.message();
    EXPECT_EQ(largest->size(), FolderFile::kMaxSize);
    expectRefused("too-large.html", std::errc::file_too_large);
}

TEST_P(FolderFileTest, nameHoldingANul_isRefusedRatherThanCutShort)
{
    expectRefused(std::string("a.html\0.txt", 11), std::errc::invalid_argument);
}

TEST_P(FolderFileTest, missingFolder_isAFailureOfItsOwn)
{
    const Expected<FolderFile> file = FolderFile::open(catalogue.path("no-such-folder"), "a.html", GetParam());
    ASSERT_FALSE(file);
    EXPECT_EQ(file.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(file.failure().cause, std::make_error_code(std::errc::no_such_file_or_directory));
}

TEST_P(FolderFileTest, releasedDescriptor_staysOpenForItsNewOwner)
{
    int fd = -1;
    {
        Expected<FolderFile> file = open("a.html");
        ASSERT_TRUE(file);
        fd = file->release();
        EXPECT_EQ(file->descriptor(), -1);
    }
    EXPECT_EQ(readAll(fd), kInsideText);
    EXPECT_EQ(::close(fd), 0);
}

// A folder of the catalogue is swapped, again and again, with a link to the folder of secrets while
// its page is opened: each open serves the page inside or is refused, and never serves the secret.
TEST_P(FolderFileTest, folderSwappedForALinkOutsideWhileOpening_neverServesWhatIsOutside)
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
        Expected<FolderFile> file = open("shelf/page.html");
        if (!file) {
            ++refused;
            continue;
        }
        const std::string text = readAll(file->descriptor());
        ++(text == kInsideText ? servedInside : servedOutside);
    }

    EXPECT_EQ(servedOutside, 0);
    // The race was run: both the folder and the link were met.
    EXPECT_GT(servedInside, 0);
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Confinements, FolderFileTest,
                         ::testing::Values(FolderFile::Confinement::Kernel, FolderFile::Confinement::RealPath),
                         [](const auto& info) { return nameOf(info.param); });

} // namespace
} // namespace morvane
