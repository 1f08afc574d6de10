/*
 * Checks how a FileTable opens, refuses, writes and closes the files of a catalogue folder, on
 * real files in temporary folders. The table keeps a list of what is open, and a file in use is
 * refused under whatever name it is asked for until it is closed. Reading is held to plain files
 * of limited size inside the data folder, and writing to a plain file with a single name. After a
 * refusal the tests also look at the files themselves, since a file must not be emptied, read or
 * created before it is turned down. The last group repeats the write checks for a result page in
 * the reader's own folder, which is chosen when the catalogue cannot be written to.
 */
#include "engine/files/filetable.h"

#include "tests/support/filelock.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/readwatch.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace morvane {
namespace {

using testkit::FileSizeLimit;
using testkit::pathToRoot;
using testkit::ReaderCache;
using testkit::ReaderFileAccess;
using testkit::ReadOnlyFolder;
using testkit::ReadWatch;
using testkit::TempCatalogue;

// Each test gets a new folder and a table opened on it. The order of the members matters: the
// table is built from the folder's path, so the folder has to come first, and it outlives the
// table because members are destroyed in reverse.
class FileTableTest : public testing::Test {
protected:
    TempCatalogue catalogue;
    FileTable files{catalogue.folder()};
};

TEST_F(FileTableTest, openForReading_handsOutTheLinesAndTheWholeText)
{
    // The last line has no line end on purpose: it still counts as a line, and atEnd is true once
    // it has been read. readLine leaves the CR LF out, while contents keeps it.
    catalogue.write("list.txt", "a.html\r\nb.html");
    auto list = files.openForReading("list.txt");
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)->contents(), "a.html\r\nb.html");
    auto first = (*list)->readLine();
    auto second = (*list)->readLine();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(*first, "a.html");
    EXPECT_EQ(*second, "b.html");
    EXPECT_TRUE((*list)->atEnd());
    // Reading to the end does not close the file; it stays in the table's list until close or
    // closeAll.
    EXPECT_EQ(files.openNames(), std::vector<std::string>{"list.txt"});
}

TEST_F(FileTableTest, readLine_pastTheEndIsAFailure)
{
    // One line end closes one line: "only\r\n" holds a single line, not a second empty one, so the
    // second readLine is already past the end.
    catalogue.write("list.txt", "only\r\n");
    auto list = files.openForReading("list.txt");
    ASSERT_TRUE(list);
    ASSERT_TRUE((*list)->readLine());
    const auto pastEnd = (*list)->readLine();
    ASSERT_FALSE(pastEnd);
    // The whole Failure is compared, so access, cause and the other fields must have kept their
    // defaults.
    EXPECT_EQ(pastEnd.failure(), (Failure{.kind = FailureKind::ReadPastEnd, .file = "list.txt"}));
}

// A name that cannot be opened for reading, with the kind and the errno value expected in the
// failure.
struct OpenFailureCase {
    const char* name;
    const char* file;
    FailureKind kind;
    int cause; // 0 when the failure carries none
};

// The first two rows are both files that do not exist. Only the one whose folder is there counts
// as FileNotFound, with no cause; where the folder is missing too, the failure is an
// OtherFileFailure that keeps ENOENT. The words shown to the reader depend on that difference.
const OpenFailureCase kOpenFailureCases[] = {
    {"missing file in an existing folder", "missing.html", FailureKind::FileNotFound, 0},
    {"missing file in a missing folder", "nowhere/missing.html", FailureKind::OtherFileFailure, ENOENT},
    {"empty name names the data folder", "", FailureKind::OtherFileFailure, EISDIR},
    {"name of a folder", "comps", FailureKind::OtherFileFailure, EISDIR},
    {"path through a file", "page.html/inner.html", FailureKind::OtherFileFailure, ENOTDIR},
};

TEST_F(FileTableTest, openForReading_tellsMissingFilesFromOtherFailures)
{
    // The rows for "comps" and "page.html/inner.html" need this folder and this plain file; the
    // "missing" rows need their names to stay unused.
    catalogue.makeFolder("comps");
    catalogue.write("page.html", "x");
    for (const OpenFailureCase& c : kOpenFailureCases) {
        SCOPED_TRACE(c.name);
        const auto opened = files.openForReading(c.file);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.failure().kind, c.kind);
        EXPECT_EQ(opened.failure().file, c.file);
        // A failure without a cause holds a default error_code, whose value is 0, so the 0 in the
        // table is compared like any errno.
        EXPECT_EQ(opened.failure().cause.value(), c.cause);
    }
    // A failed opening leaves no entry behind; one that stayed would make a later try fail as
    // already open.
    EXPECT_TRUE(files.openNames().empty());
}

TEST_F(FileTableTest, openForReading_refusesAFileThatIsOpenUnderAnyName)
{
    catalogue.write("list.txt", "x\r\n");
    // The link's target is relative and is looked up from the folder the link is in, so alias.txt
    // leads to list.txt beside it.
    std::filesystem::create_symlink("list.txt", catalogue.path("alias.txt"));
    auto list = files.openForReading("list.txt");
    ASSERT_TRUE(list);
    // Three spellings of one file: its own name, a link and a path with "./". Comparing names as
    // text would catch only the first, so the table has to recognise the file itself.
    for (const char* name : {"list.txt", "alias.txt", "./list.txt"}) {
        SCOPED_TRACE(name);
        const auto again = files.openForReading(name);
        ASSERT_FALSE(again);
        EXPECT_EQ(again.failure().kind, FailureKind::FileAlreadyOpen);
        // The failure carries the name that was asked for, not the one the file is already open
        // under.
        EXPECT_EQ(again.failure().file, name);
    }
    // Closing the file under its first name frees it under the others too. That alias.txt now
    // opens also shows that it was refused for being in use and not for being a link.
    files.close(*list);
    EXPECT_TRUE(files.openForReading("alias.txt"));
}

TEST_F(FileTableTest, openForWriting_emptiesTheFileAndEndsEveryLineWithCrLf)
{
    // The old text is longer than the new one, so a file that was overwritten without being
    // emptied would still show the old page's tail.
    catalogue.write("result.html", "an older and longer result page\r\n");
    auto result = files.openForWriting("result.html");
    ASSERT_TRUE(result);
    // The file is empty as soon as it is opened, before any line is written.
    EXPECT_EQ(catalogue.read("result.html"), "");
    (*result)->writeLine("<HTML>");
    (*result)->writeLine("");
    (*result)->writeLine("a\nb");
    EXPECT_FALSE((*result)->flush().failed());
    // Each writeLine adds one CR LF: "<HTML>" gives "<HTML>\r\n", the empty line gives just
    // "\r\n", and "a\nb" keeps its bare LF inside and gets CR LF only at its end.
    EXPECT_EQ(catalogue.read("result.html"), "<HTML>\r\n\r\na\nb\r\n");
}

TEST_F(FileTableTest, closeAll_writesOutWhatIsPending)
{
    // result.html does not exist yet, so opening it for writing creates it. The line is never
    // flushed by the test, which leaves closeAll to bring it to the disk.
    auto result = files.openForWriting("result.html");
    ASSERT_TRUE(result);
    (*result)->writeLine("kept");
    EXPECT_FALSE(files.closeAll().failed());
    EXPECT_TRUE(files.openNames().empty());
    EXPECT_EQ(catalogue.read("result.html"), "kept\r\n");
}

TEST_F(FileTableTest, openForWriting_intoAFolderOrAMissingFolderFails)
{
    // A folder takes the very name of the page. Reading a folder gives EISDIR as well, so the
    // access is checked too: it decides whether the words say "read" or "write".
    catalogue.makeFolder("result.html");
    const auto intoFolder = files.openForWriting("result.html");
    ASSERT_FALSE(intoFolder);
    EXPECT_EQ(intoFolder.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(intoFolder.failure().access, FileAccess::Write);
    EXPECT_EQ(intoFolder.failure().cause.value(), EISDIR);

    // Opening for writing creates a file but not the folders above it, so the cause is ENOENT.
    const auto intoMissing = files.openForWriting("nowhere/result.html");
    ASSERT_FALSE(intoMissing);
    EXPECT_EQ(intoMissing.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(intoMissing.failure().cause.value(), ENOENT);
}

TEST_F(FileTableTest, flush_reportsAFailedWrite)
{
    auto result = files.openForWriting("result.html");
    ASSERT_TRUE(result);
    (*result)->writeLine("lost");
    // Declared outside the block so that the outcome is still there after the size limit has
    // ended.
    Completion flushed;
    {
        // "lost\r\n" needs 6 bytes where only 2 are allowed, so the write fails with EFBIG, the
        // system's error for a file grown past its limit.
        const FileSizeLimit noRoom(2);
        flushed = (*result)->flush();
    }
    ASSERT_TRUE(flushed.failed());
    EXPECT_EQ(flushed.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(flushed.failure().file, "result.html");
    EXPECT_EQ(flushed.failure().access, FileAccess::Write);
    EXPECT_EQ(flushed.failure().cause.value(), EFBIG);
    // The failure is not forgotten after flush has reported it: closeAll fails as well, even
    // though the limit's block is over. A caller that looks only at closeAll still learns that the
    // page is incomplete.
    EXPECT_TRUE(files.closeAll().failed());
}

// A file that must not be read. Each row makes its file when its turn comes, and gives the name as
// a std::string because one of the names holds a NUL.
struct RefusedReadCase {
    const char* name;
    std::function<std::string(const TempCatalogue&)> make; // makes the file, and returns its name
    std::error_code cause;
};

// The rows are made one after another in the same catalogue, so their file names must differ.
const RefusedReadCase kRefusedReadCases[] = {
    {"named pipe no one writes to",
     [](const TempCatalogue& catalogue) {
         // An ordinary opening of a pipe for reading waits until someone opens it for writing. No
         // one does here, so a table that waited would hang the test instead of failing it.
         catalogue.makePipe("fifo.html");
         return "fifo.html";
     },
     FileRefusal::Pipe},
    {"link to a named pipe",
     [](const TempCatalogue& catalogue) {
         catalogue.makePipe("fifo");
         // The link is followed first and the file at its end is then judged, so the cause is Pipe
         // and not SymbolicLink. Links are refused as such only for writing.
         std::filesystem::create_symlink("fifo", catalogue.path("to-fifo.html"));
         return "to-fifo.html";
     },
     FileRefusal::Pipe},
    {"socket",
     [](const TempCatalogue& catalogue) {
         catalogue.makeSocket("socket.html");
         return "socket.html";
     },
     FileRefusal::Socket},
    {"page of 100 GB",
     [](const TempCatalogue& catalogue) {
         // 100 << 30 is 107,374,182,400 bytes, more than a 32-bit int can hold, hence the 64-bit
         // type. A sparse file has this size without taking up the disk space.
         catalogue.makeSparse("huge.html", std::uint64_t{100} << 30);
         return "huge.html";
     },
     FileRefusal::TooLarge},
    {"one byte more than the largest page",
     [](const TempCatalogue& catalogue) {
         // The first size that is refused. The test that reads a page of exactly kLargestReadFile
         // bytes holds the other side of the limit.
         catalogue.makeSparse("large.html", kLargestReadFile + 1);
         return "large.html";
     },
     FileRefusal::TooLarge},
    {"NUL in the name, not cut there",
     [](const TempCatalogue& catalogue) {
         // a.html is really there, so a name cut at its NUL would open it and the row would fail.
         // The length 13 counts 6 letters, the NUL and 6 more letters.
         catalogue.write("a.html", "x");
         return std::string("a.html\0b.html", 13);
     },
     FileRefusal::NulInName},
};

TEST_F(FileTableTest, openForReading_refusesAnythingButAPlainFile_withoutWaitingOrReading)
{
    for (const RefusedReadCase& c : kRefusedReadCases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.make(catalogue);
        const auto opened = files.openForReading(name);
        ASSERT_FALSE(opened);
        // The failure has to carry the name as it was given, including the NUL in one row, and
        // nothing beyond what fileFailure puts in.
        EXPECT_EQ(opened.failure(), fileFailure(name, FileAccess::Read, c.cause));
    }
    EXPECT_TRUE(files.openNames().empty());
}

// Names that lead out of the data folder, each with a plain file or a device at its end.
const RefusedReadCase kOutsideCases[] = {
    {"device reached through ../", [](const TempCatalogue&) { return pathToRoot() + "dev/zero"; },
     std::make_error_code(std::errc::cross_device_link)},
    {"plain file reached through ../", [](const TempCatalogue&) { return pathToRoot() + "etc/passwd"; },
     std::make_error_code(std::errc::cross_device_link)},
    {"absolute name", [](const TempCatalogue&) { return "/etc/passwd"; },
     std::make_error_code(std::errc::cross_device_link)},
    {"link to a device",
     [](const TempCatalogue& catalogue) {
         // /dev/urandom is a device, yet the expected cause is not Device: a name that leaves the
         // data folder is refused for that, whatever lies at its end.
         std::filesystem::create_symlink("/dev/urandom", catalogue.path("random.html"));
         return "random.html";
     },
     std::make_error_code(std::errc::cross_device_link)},
    {"link that climbs out to a plain file",
     [](const TempCatalogue& catalogue) {
         // The target is relative and climbs to the root step by step, so looking only for links
         // that begin with "/" would miss it.
         std::filesystem::create_symlink(pathToRoot() + "etc/passwd", catalogue.path("passwd.html"));
         return "passwd.html";
     },
     std::make_error_code(std::errc::cross_device_link)},
    {"a folder's way up past the data folder",
     [](const TempCatalogue& catalogue) {
         catalogue.write("comps/c.html", "x");
         // This path ends inside the data folder but leaves it on the way: down into comps, up to
         // the data folder, up to its parent, then back in by the folder's own name. Passing
         // outside is enough for the refusal. filename() gives that name only if the folder's path
         // has no slash at its end.
         return "comps/../../" + std::filesystem::path(catalogue.folder()).filename().string() + "/comps/c.html";
     },
     std::make_error_code(std::errc::cross_device_link)},
};

TEST_F(FileTableTest, openForReading_refusesANameThatLeadsOutOfTheDataFolder_asAnOtherFileFailure)
{
    for (const RefusedReadCase& c : kOutsideCases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.make(catalogue);
        const auto opened = files.openForReading(name);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.failure(), fileFailure(name, FileAccess::Read, c.cause));
        // The words are expected to quote the name in full, so names in this table must be short
        // enough not to be cut and must hold no control characters.
        EXPECT_EQ(describeFailure(opened.failure()),
                  "Cannot read \"" + name + "\": it lies outside the catalogue folder.");
    }
    EXPECT_TRUE(files.openNames().empty());
}

TEST_F(FileTableTest, openForReading_followsNamesAndLinksThatStayInsideTheDataFolder)
{
    catalogue.write("comps/c.html", "compilation\r\n");
    catalogue.makeFolder("pages");
    // The target climbs out of pages but only as far as the data folder, so a "../" in a link is
    // not refused for itself.
    std::filesystem::create_symlink("../comps/c.html", catalogue.path("pages/c.html"));
    for (const char* name : {"comps/../comps/c.html", "./comps/c.html", "pages/c.html"}) {
        SCOPED_TRACE(name);
        auto opened = files.openForReading(name);
        ASSERT_TRUE(opened);
        EXPECT_EQ((*opened)->contents(), "compilation\r\n");
        // The three names lead to the same file; left open, it would make the next round fail as
        // already open.
        files.close(*opened);
    }
}

TEST_F(FileTableTest, openForReading_refusesALargePageByItsSizeBeforeReadingAnyOfIt)
{
    // A table that read first and measured afterwards would try to take in 100 GB here.
    catalogue.makeSparse("huge.html", std::uint64_t{100} << 30);
    // The watch needs the file to exist and must be in place before the opening, or it would see
    // nothing of it.
    ReadWatch watch(catalogue.path("huge.html"));
    const auto opened = files.openForReading("huge.html");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.failure().cause, FileRefusal::TooLarge);
    const ReadWatch::Seen seen = watch.seen();
    // That the opening was seen shows the watch works; without this check, a watch that saw
    // nothing would also pass the next one.
    EXPECT_TRUE(seen.opened);
    EXPECT_FALSE(seen.read);
}

TEST_F(FileTableTest, openForReading_readsAPageOfTheLargestSizeWhole)
{
    // The limit is inclusive: this size is read, and one byte more is refused in the table above.
    catalogue.makeSparse("large.html", kLargestReadFile);
    auto opened = files.openForReading("large.html");
    ASSERT_TRUE(opened);
    EXPECT_EQ((*opened)->contents().size(), kLargestReadFile);
    // The unwritten parts of a sparse file read as zero bytes, so finding anything else would mean
    // the text was not filled from the file.
    EXPECT_EQ((*opened)->contents().find_first_not_of('\0'), std::string_view::npos);
}

// Something named result.html that must not be written to. A row may count on target.txt being
// there already, because the tests write it before they call make.
struct RefusedWriteCase {
    const char* name;
    std::function<void(const TempCatalogue&)> make; // makes result.html
    std::error_code cause;
};

// For a symbolic link the link itself is the reason, whatever it points to: a file, nothing or a
// folder. The two tests that use this table run it on the catalogue folder and on the reader's own
// folder.
const RefusedWriteCase kRefusedWriteCases[] = {
    {"symbolic link to a file",
     [](const TempCatalogue& catalogue) {
         std::filesystem::create_symlink("target.txt", catalogue.path("result.html"));
     },
     FileRefusal::SymbolicLink},
    {"symbolic link to nothing",
     [](const TempCatalogue& catalogue) { std::filesystem::create_symlink("gone.txt", catalogue.path("result.html")); },
     FileRefusal::SymbolicLink},
    {"symbolic link to a folder",
     [](const TempCatalogue& catalogue) {
         catalogue.makeFolder("folder");
         std::filesystem::create_symlink("folder", catalogue.path("result.html"));
     },
     FileRefusal::SymbolicLink},
    {"hard link",
     [](const TempCatalogue& catalogue) {
         // Unlike a symbolic link, a hard link can only be made to a file that exists. Afterwards
         // both names are the same file, and emptying result.html would empty target.txt.
         std::filesystem::create_hard_link(catalogue.path("target.txt"), catalogue.path("result.html"));
     },
     FileRefusal::HardLink},
    {"named pipe no one reads", [](const TempCatalogue& catalogue) { catalogue.makePipe("result.html"); },
     FileRefusal::Pipe},
    {"socket", [](const TempCatalogue& catalogue) { catalogue.makeSocket("result.html"); }, FileRefusal::Socket},
};

TEST_F(FileTableTest, openForWriting_refusesALinkOrAnythingButAPlainFile_andChangesNothing)
{
    for (const RefusedWriteCase& c : kRefusedWriteCases) {
        SCOPED_TRACE(c.name);
        // Every row makes a result.html of its own, so each gets a new folder instead of the
        // fixture's.
        TempCatalogue folder;
        folder.write("target.txt", "another file's own bytes\r\n");
        c.make(folder);
        FileTable table(folder.folder());
        const auto opened = table.openForWriting("result.html");
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.failure(), fileFailure("result.html", FileAccess::Write, c.cause));
        EXPECT_EQ(folder.read("target.txt"), "another file's own bytes\r\n");
        // Creating a file through the dangling link would have made gone.txt, so its absence shows
        // the link was not followed.
        EXPECT_FALSE(folder.exists("gone.txt"));
        EXPECT_TRUE(table.openNames().empty());
    }
}

TEST_F(FileTableTest, openForWriting_aNamedPipeWithAReader_isRefusedAndGetsNothing)
{
    catalogue.makePipe("result.html");
    // O_NONBLOCK lets the reading end open at once, with no writer there. With a reader present, a
    // pipe can be opened for writing without waiting, so this refusal has to come from what the
    // file is and not from an opening that fails.
    const int reader = ::open(catalogue.path("result.html").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto opened = files.openForWriting("result.html");
    char byte = 0;
    // The read gives 0 when no one has the pipe open for writing and -1 when nothing has arrived
    // yet; both mean that no byte was sent. Reading and closing come before the checks, so the
    // descriptor is released even if one of them ends the test.
    const ssize_t got = ::read(reader, &byte, 1);
    ::close(reader);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.failure().cause, FileRefusal::Pipe);
    EXPECT_LE(got, 0);
}

// The result page is the list under another name. A symbolic link leaves the list one name, and
// the page is then the open list, which is not written over; a hard link gives the list a second
// name, and a file of the catalogue folder with a second name may be any file: it is not read at all.
struct ListUnderThePagesNameCase {
    const char* name;
    // Takes the full paths of the list and the page, which need not be in the same folder.
    void (*link)(const std::string& list, const std::string& page);
    Failure (*refusal)(const std::string& page); // the first failure, `page` named as writing it names it
};

// With the symbolic link the list opens and the page is then refused as already open. With the
// hard link the list itself is refused, so the failure names list.txt and the page's name is not
// used.
const ListUnderThePagesNameCase kListUnderThePagesNameCases[] = {
    {"symbolic link",
     [](const std::string& list, const std::string& page) { std::filesystem::create_symlink(list, page); },
     [](const std::string& page) {
         return Failure{.kind = FailureKind::FileAlreadyOpen, .file = page, .access = FileAccess::Write};
     }},
    {"hard link",
     [](const std::string& list, const std::string& page) { std::filesystem::create_hard_link(list, page); },
     [](const std::string&) {
         return fileFailure("list.txt", FileAccess::Read, make_error_code(FileRefusal::SecondName));
     }},
};

// Opens the list "list.txt" as a search does, then has `openPage` open the result page, and gives
// the first of the two that fails; the second must fail where the first does not.
Failure firstRefusal(FileTable& table, const std::function<Expected<OutputFile*>()>& openPage)
{
    // The list is not closed here, so it is still open in the table when openPage runs, as the
    // symbolic link case needs.
    const auto list = table.openForReading("list.txt");
    if (!list) {
        return list.failure();
    }
    const auto page = openPage();
    // EXPECT and not ASSERT, because ASSERT leaves the function with a bare return, which one that
    // returns a Failure cannot do.
    EXPECT_FALSE(page) << "the page is written over the list";
    return page ? Failure{} : page.failure();
}

TEST_F(FileTableTest, theListUnderThePagesName_isNeitherWrittenOverNorRead_withASecondName)
{
    catalogue.write("list.txt", "result.html\r\n");
    for (const ListUnderThePagesNameCase& c : kListUnderThePagesNameCases) {
        SCOPED_TRACE(c.name);
        // A link cannot be made under a name that is taken, so the one from the round before has
        // to go. In the first round there is nothing to remove.
        catalogue.remove("result.html");
        c.link(catalogue.path("list.txt"), catalogue.path("result.html"));
        // A new table for each row, so that a list opened in one round is not still open in the
        // next.
        FileTable table(catalogue.folder());
        EXPECT_EQ(firstRefusal(table, [&] { return table.openForWriting("result.html"); }), c.refusal("result.html"));
        // The list is one file with the page under either link, so emptying the page would show
        // here.
        EXPECT_EQ(catalogue.read("list.txt"), "result.html\r\n");
    }
}

TEST_F(FileTableTest, openForWriting_aPageAnotherSearchWrites_isAFileAlreadyOpenAndStaysAsItWas)
{
    auto first = files.openForWriting("result.html");
    ASSERT_TRUE(first);
    (*first)->writeLine("the first search's page");
    // Flushed so that the page is on the disk and can be compared after the second search has been
    // refused.
    ASSERT_FALSE((*first)->flush().failed());

    // A second table on the same folder stands for another search. It has its own list of open
    // files, so it can learn that the page is in use only from something both can see, not from
    // that list.
    FileTable second(catalogue.folder());
    const auto refused = second.openForWriting("result.html");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure(),
              (Failure{.kind = FailureKind::FileAlreadyOpen, .file = "result.html", .access = FileAccess::Write}));
    // The page has to be found in use before it is emptied; in the other order the second search
    // would wipe the first one's page and only then be refused.
    EXPECT_EQ(catalogue.read("result.html"), "the first search's page\r\n");

    // Closing gives the page up. The second search may then open it, which empties it as usual.
    ASSERT_FALSE(files.closeAll().failed());
    EXPECT_TRUE(second.openForWriting("result.html"));
    EXPECT_EQ(catalogue.read("result.html"), "");
}

TEST_F(FileTableTest, openForWriting_aPageLockedByAnotherProgram_isAFileAlreadyOpen)
{
    catalogue.write("result.html", "another program's page\r\n");
    // The lock lasts until the end of the test, so it is still held when the opening is tried and
    // the page compared.
    const testkit::FileLock held(catalogue.path("result.html"));
    const auto refused = files.openForWriting("result.html");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().kind, FailureKind::FileAlreadyOpen);
    EXPECT_EQ(catalogue.read("result.html"), "another program's page\r\n");
}

// A catalogue the reader cannot write to, and the folder of the reader's own that its searches
// write into, made as a search makes it.
class ReadersFolderTest : public testing::Test {
protected:
    // The list has to be written before the folder is made read-only. The choice of result folder
    // is then made with the reader's access, and the tests make sense only if it falls on the
    // reader's own folder, so anything else stops the test here.
    void SetUp() override
    {
        catalogue.write("list.txt", "result.html\r\n");
        installed.emplace(catalogue.folder());
        // Ends with SetUp, so each test that needs the reader's access takes it again for itself.
        const ReaderFileAccess asReader;
        auto chosen = ResultFolder::forSearch(catalogue.folder(), "result.html");
        ASSERT_TRUE(chosen) << describeFailure(chosen.failure());
        ASSERT_TRUE(chosen->isReadersOwn());
        folder.emplace(std::move(*chosen));
        // Wraps the same folder in a TempCatalogue, so that the tests can make, read and remove
        // files in it with the helpers they use on the catalogue.
        own = TempCatalogue::adopt(readerResultFolder(catalogue.folder()).value());
    }

    // The page's full path, which failures name here. In the catalogue folder they give just
    // "result.html".
    std::string page() const { return folder->pathOf("result.html"); }

    // Members are destroyed in reverse order, so the read-only hold ends before the catalogue
    // goes. The cache is made together with the fixture and is therefore in place when SetUp
    // chooses the result folder.
    TempCatalogue catalogue;
    std::optional<ReadOnlyFolder> installed;
    ReaderCache cache;
    std::optional<ResultFolder> folder;
    std::unique_ptr<TempCatalogue> own;
};

TEST_F(ReadersFolderTest, openForWriting_writesThePageThere_namedInFull)
{
    const ReaderFileAccess asReader;
    own->write("result.html", "an older and longer result page\r\n");
    FileTable table(catalogue.folder());
    // The table belongs to the catalogue folder, but this form of openForWriting takes the folder
    // for the page separately, so one table can read from the one and write into the other.
    auto result = table.openForWriting(*folder, "result.html");
    ASSERT_TRUE(result) << describeFailure(result.failure());
    (*result)->writeLine("<HTML>");
    EXPECT_FALSE(table.closeAll().failed());
    EXPECT_EQ(own->read("result.html"), "<HTML>\r\n");
    // The page must not turn up in the catalogue as well.
    EXPECT_FALSE(catalogue.exists("result.html"));
}

TEST_F(ReadersFolderTest, openForWriting_refusesALinkOrAnythingButAPlainFile_andNamesThePageInFull)
{
    const ReaderFileAccess asReader;
    for (const RefusedWriteCase& c : kRefusedWriteCases) {
        SCOPED_TRACE(c.name);
        // Every row uses the same folder here, so what the row before left is cleared first.
        // result.html goes before target.txt is written again, because after the hard link row the
        // two are one file.
        own->remove("result.html");
        own->remove("folder");
        own->write("target.txt", "another file's own bytes\r\n");
        c.make(*own);
        FileTable table(catalogue.folder());
        const auto opened = table.openForWriting(*folder, "result.html");
        ASSERT_FALSE(opened);
        // The causes are the same as in the catalogue folder; only the name differs, being the
        // full path.
        EXPECT_EQ(opened.failure(), fileFailure(page(), FileAccess::Write, c.cause));
        EXPECT_EQ(own->read("target.txt"), "another file's own bytes\r\n");
        // gone.txt is never cleared between the rows, so if any of them created it, this check
        // would fail from then on.
        EXPECT_FALSE(own->exists("gone.txt"));
        EXPECT_TRUE(table.openNames().empty());
    }
}

// The same in the reader's folder: the page there is the catalogue's list under another name.
TEST_F(ReadersFolderTest, theListUnderThePagesName_isNeitherWrittenOverNorRead_withASecondName)
{
    for (const ListUnderThePagesNameCase& c : kListUnderThePagesNameCases) {
        SCOPED_TRACE(c.name);
        own->remove("result.html");
        // Made before asReader, so the link itself is not subject to the reader's access. A hard
        // link works only within one file system, so the reader's folder and the catalogue must
        // share one.
        c.link(catalogue.path("list.txt"), page());
        const ReaderFileAccess asReader;
        FileTable table(catalogue.folder());
        // For the hard link row the second name lies outside the catalogue folder, and the list is
        // still refused: what counts is that it has another name, not where that name is.
        EXPECT_EQ(firstRefusal(table, [&] { return table.openForWriting(*folder, "result.html"); }), c.refusal(page()));
        EXPECT_EQ(catalogue.read("list.txt"), "result.html\r\n");
    }
}

TEST_F(ReadersFolderTest, openForWriting_aPageAnotherSearchHolds_isAFileAlreadyOpenAndStaysAsItWas)
{
    const ReaderFileAccess asReader;
    own->write("result.html", "another search's page\r\n");
    // Stands in for another search by locking the page under its full path; the lock is held to
    // the end of the test.
    const testkit::FileLock otherSearch(page());
    FileTable table(catalogue.folder());
    const auto refused = table.openForWriting(*folder, "result.html");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().kind, FailureKind::FileAlreadyOpen);
    // As in the catalogue folder, the page is refused before it is emptied, so the other search's
    // text is still whole.
    EXPECT_EQ(own->read("result.html"), "another search's page\r\n");
}

} // namespace
} // namespace morvane
