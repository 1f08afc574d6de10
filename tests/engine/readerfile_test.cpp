/*
 * Tries readReaderFile and writeReaderFile on real files, links, pipes, sockets and devices set up
 * in temporary folders. A table pairs each setup with the error that reading and writing must
 * give, and one test walks it: it records what stands at the name, reads, writes, and records it
 * again. After a refused write the two records must be equal; after an accepted one the new text
 * must read back. The other tests look at missing folders, permissions, leftover files and hard
 * links.
 */
#include "engine/files/readerfile.h"

#include "tests/support/strangefiles.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;

using testkit::othersFile;
using testkit::TempCatalogue;
using testkit::zeroDevice;

// The reader's file in each case, in a folder of the reader's own.
constexpr const char* kName = "own/reader.conf";
constexpr const char* kOwnText = "[Settings]\nMainLeft=1000\n";
constexpr const char* kNewText = "[Settings]\nMainLeft=2000\n";

void linkTo(const TempCatalogue& place, const std::string& target)
{
    // A symlink cannot be made in a folder that does not exist. The target is not looked at, so a
    // link to nothing can be made as well.
    place.makeFolder("own");
    fs::create_symlink(target, place.path(kName));
}

// What stands at a name: what it is, which file, where a link leads, and what a plain file holds.
struct Place {
    fs::file_type type = fs::file_type::none;
    ino_t inode = 0;
    std::string linkText;
    std::string bytes;

    friend bool operator==(const Place&, const Place&) = default;
};

// Describes the name itself rather than what a link leads to, hence lstat. A missing name gives
// the default Place.
Place placeAt(const std::string& path)
{
    Place place;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return place;
    }
    place.type = fs::symlink_status(path).type();
    // Shows a file replaced by another of the same content, which the bytes alone would not.
    place.inode = info.st_ino;
    if (S_ISLNK(info.st_mode)) {
        place.linkText = fs::read_symlink(path).string();
    }
    std::error_code ignored;
    // Follows a link, so a change to its target shows too. Pipes and devices are left unopened,
    // since reading a pipe could wait forever and a zero device never ends; the size limit keeps
    // out the file that claims 100 GB.
    if (fs::is_regular_file(path, ignored) && fs::file_size(path, ignored) < 4096) {
        place.bytes = testkit::readBytes(path);
    }
    return place;
}

struct ReaderFileCase {
    const char* name;
    std::function<void(const TempCatalogue&)> make;
    std::error_code readRefusal; // nothing when the file reads as it was made
    std::error_code writeRefusal;
};

// Reading and writing are judged apart: another user's file may be read but not written, a file
// too large to read may still be replaced, and a missing name is an error only for reading.
const ReaderFileCase kReaderFileCases[] = {
    {"missing",
     [](const TempCatalogue& place) { place.makeFolder("own"); },
     std::make_error_code(std::errc::no_such_file_or_directory),
     {}},
    {"a plain file", [](const TempCatalogue& place) { place.write(kName, kOwnText); }, {}, {}},
    {"a symbolic link to a plain file of the reader's own",
     [](const TempCatalogue& place) {
         place.write("dotfiles/reader.conf", kOwnText);
         linkTo(place, place.path("dotfiles/reader.conf"));
     },
     {},
     {}},
    {"a named pipe",
     [](const TempCatalogue& place) {
         place.makeFolder("own");
         place.makePipe(kName);
     },
     FileRefusal::Pipe, FileRefusal::Pipe},
    {"a symbolic link to a zero device", [](const TempCatalogue& place) { linkTo(place, zeroDevice(place)); },
     FileRefusal::Device, FileRefusal::Device},
    {"a symbolic link to a named pipe",
     [](const TempCatalogue& place) {
         place.makePipe("fifo");
         linkTo(place, place.path("fifo"));
     },
     FileRefusal::Pipe, FileRefusal::Pipe},
    {"a symbolic link to nothing", [](const TempCatalogue& place) { linkTo(place, place.path("gone.conf")); },
     std::make_error_code(std::errc::no_such_file_or_directory), FileRefusal::LinkToNothing},
    {"a symbolic link to a file of another user",
     [](const TempCatalogue& place) { linkTo(place, othersFile(place, "others.conf", "another user's own")); },
     {},
     FileRefusal::OthersFile},
    {"a folder", [](const TempCatalogue& place) { place.makeFolder(kName); },
     std::make_error_code(std::errc::is_a_directory), std::make_error_code(std::errc::is_a_directory)},
    {"a socket",
     [](const TempCatalogue& place) {
         place.makeFolder("own");
         place.makeSocket(kName);
     },
     FileRefusal::Socket, FileRefusal::Socket},
    {"a file that claims 100 GB",
     [](const TempCatalogue& place) {
         place.makeFolder("own");
         // 100 times 2^30 is 107,374,182,400 bytes, which needs the 64-bit type; a 32-bit int
         // would overflow.
         place.makeSparse(kName, std::uint64_t{100} << 30);
     },
     FileRefusal::TooLargeReaderFile,
     {}},
};

TEST(ReaderFile, isReadAsAPageIs_andWrittenOnlyOverAPlainFileOfTheReadersOwn)
{
    for (const ReaderFileCase& c : kReaderFileCases) {
        SCOPED_TRACE(c.name);
        const TempCatalogue place;
        c.make(place);
        const std::string path = place.path(kName);
        const Place before = placeAt(path);

        const Expected<std::string, std::error_code> read = readReaderFile(path);
        if (c.readRefusal) {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.failure(), c.readRefusal) << read.failure().message();
        } else {
            ASSERT_TRUE(read) << read.failure().message();
            // The readable cases hold kOwnText except for the other user's file, which is found by
            // the words in its case name; change them there and here together.
            EXPECT_EQ(*read, std::string(c.name).find("another user") == std::string::npos
                                 ? std::string(kOwnText)
                                 : testkit::readBytes(fs::read_symlink(path).string()));
        }

        const std::error_code written = writeReaderFile(path, kNewText);
        EXPECT_EQ(written, c.writeRefusal) << written.message();
        const Place after = placeAt(path);
        if (c.writeRefusal) {
            EXPECT_EQ(after, before) << "nothing changed";
            continue;
        }
        const Expected<std::string, std::error_code> again = readReaderFile(path);
        ASSERT_TRUE(again) << again.failure().message();
        EXPECT_EQ(*again, kNewText);
        EXPECT_EQ(after.linkText, before.linkText) << "a link stays a link, to the same file";
    }
}

TEST(ReaderFile, aNewFile_isMadeWithEveryMissingFolderOnTheWay_forTheReaderAlone)
{
    const TempCatalogue place;
    const std::string path = place.path("config/Morvane/reader.conf");
    ASSERT_FALSE(writeReaderFile(path, kNewText));
    EXPECT_EQ(testkit::readBytes(path), kNewText);
    for (const char* folder : {"config", "config/Morvane"}) {
        EXPECT_EQ(fs::status(place.path(folder)).permissions(), fs::perms::owner_all) << folder;
    }
}

TEST(ReaderFile, aWrite_replacesTheFileWhole_keepingItsPermissions_andLeavesNothingBeside)
{
    const TempCatalogue place;
    // Far longer than the 25 new bytes: writing over the start without cutting the rest would
    // leave 99,975 of the old ones behind.
    place.write(kName, std::string(100000, 'x'));
    // Mode 0640 is neither the 0600 of a private file nor the usual 0644 of a new one, so it must
    // be carried over from the old file.
    fs::permissions(place.path(kName), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(writeReaderFile(place.path(kName), kNewText));
    EXPECT_EQ(place.read(kName), kNewText);
    EXPECT_EQ(fs::status(place.path(kName)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A temporary file left beside the new one would show up here as a second name.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(place.path("own"))) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"reader.conf"});
}

TEST(ReaderFile, aHardLink_isReplacedByItsName_leavingTheOtherNameAsItWas)
{
    const TempCatalogue place;
    place.write("backup.conf", kOwnText);
    place.makeFolder("own");
    // Both names now stand for one inode. Writing into it would change backup.conf as well, so the
    // new text has to go into a file of its own that takes over the name.
    fs::create_hard_link(place.path("backup.conf"), place.path(kName));
    ASSERT_FALSE(writeReaderFile(place.path(kName), kNewText));
    EXPECT_EQ(place.read(kName), kNewText);
    EXPECT_EQ(place.read("backup.conf"), kOwnText);
}

} // namespace
} // namespace morvane
