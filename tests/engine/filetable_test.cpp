#include "engine/filetable.h"

#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace morvane {
namespace {

using testing::TempCatalogue;

class FileTableTest : public ::testing::Test {
protected:
    TempCatalogue catalogue;
    FileTable files{catalogue.folder()};
};

TEST_F(FileTableTest, openForReading_handsOutTheLinesAndTheWholeText)
{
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
    EXPECT_EQ(files.openNames(), std::vector<std::string>{"list.txt"});
}

TEST_F(FileTableTest, readLine_pastTheEndIsAFailure)
{
    catalogue.write("list.txt", "only\r\n");
    auto list = files.openForReading("list.txt");
    ASSERT_TRUE(list);
    ASSERT_TRUE((*list)->readLine());
    const auto pastEnd = (*list)->readLine();
    ASSERT_FALSE(pastEnd);
    EXPECT_EQ(pastEnd.failure(), (Failure{.kind = FailureKind::ReadPastEnd, .file = "list.txt"}));
}

struct OpenFailureCase {
    const char* name;
    const char* file;
    FailureKind kind;
    int cause; // 0 when the failure carries none
};

const OpenFailureCase kOpenFailureCases[] = {
    {"missing file in an existing folder", "missing.html", FailureKind::FileNotFound, 0},
    {"missing file in a missing folder", "nowhere/missing.html", FailureKind::OtherFileFailure, ENOENT},
    {"empty name names the data folder", "", FailureKind::OtherFileFailure, EISDIR},
    {"name of a folder", "comps", FailureKind::OtherFileFailure, EISDIR},
    {"path through a file", "page.html/inner.html", FailureKind::OtherFileFailure, ENOTDIR},
};

TEST_F(FileTableTest, openForReading_tellsMissingFilesFromOtherFailures)
{
    catalogue.makeFolder("comps");
    catalogue.write("page.html", "x");
    for (const OpenFailureCase& c : kOpenFailureCases) {
        SCOPED_TRACE(c.name);
        const auto opened = files.openForReading(c.file);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.failure().kind, c.kind);
        EXPECT_EQ(opened.failure().file, c.file);
        EXPECT_EQ(opened.failure().cause.value(), c.cause);
    }
    EXPECT_TRUE(files.openNames().empty());
}

TEST_F(FileTableTest, openForReading_refusesAFileThatIsOpenUnderAnyName)
{
    catalogue.write("list.txt", "x\r\n");
    std::filesystem::create_symlink(catalogue.path("list.txt"), catalogue.path("alias.txt"));
    auto list = files.openForReading("list.txt");
    ASSERT_TRUE(list);
    for (const char* name : {"list.txt", "alias.txt", "./list.txt"}) {
        SCOPED_TRACE(name);
        const auto again = files.openForReading(name);
        ASSERT_FALSE(again);
        EXPECT_EQ(again.failure().kind, FailureKind::FileAlreadyOpen);
        EXPECT_EQ(again.failure().file, name);
    }
    files.close(*list);
    EXPECT_TRUE(files.openForReading("alias.txt"));
}

TEST_F(FileTableTest, openForWriting_refusesAnOpenFileWithoutEmptyingIt)
{
    catalogue.write("list.txt", "result.html\r\n");
    std::filesystem::create_symlink(catalogue.path("list.txt"), catalogue.path("result.html"));
    ASSERT_TRUE(files.openForReading("list.txt"));
    const auto result = files.openForWriting("result.html");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.failure().kind, FailureKind::FileAlreadyOpen);
    EXPECT_EQ(catalogue.read("list.txt"), "result.html\r\n");
}

TEST_F(FileTableTest, openForWriting_emptiesTheFileAndEndsEveryLineWithCrLf)
{
    catalogue.write("result.html", "an older and longer result page\r\n");
    auto result = files.openForWriting("result.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(catalogue.read("result.html"), "");
    (*result)->writeLine("<HTML>");
    (*result)->writeLine("");
    (*result)->writeLine("a\nb");
    EXPECT_FALSE((*result)->flush());
    EXPECT_EQ(catalogue.read("result.html"), "<HTML>\r\n\r\na\nb\r\n");
}

TEST_F(FileTableTest, closeAll_writesOutWhatIsPending)
{
    auto result = files.openForWriting("result.html");
    ASSERT_TRUE(result);
    (*result)->writeLine("kept");
    EXPECT_FALSE(files.closeAll());
    EXPECT_TRUE(files.openNames().empty());
    EXPECT_EQ(catalogue.read("result.html"), "kept\r\n");
}

TEST_F(FileTableTest, openForWriting_intoAFolderOrAMissingFolderFails)
{
    catalogue.makeFolder("result.html");
    const auto intoFolder = files.openForWriting("result.html");
    ASSERT_FALSE(intoFolder);
    EXPECT_EQ(intoFolder.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(intoFolder.failure().access, FileAccess::Write);
    EXPECT_EQ(intoFolder.failure().cause.value(), EISDIR);

    const auto intoMissing = files.openForWriting("nowhere/result.html");
    ASSERT_FALSE(intoMissing);
    EXPECT_EQ(intoMissing.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(intoMissing.failure().cause.value(), ENOENT);
}

TEST_F(FileTableTest, flush_reportsAFailedWrite)
{
    std::filesystem::create_symlink("/dev/full", catalogue.path("result.html"));
    auto result = files.openForWriting("result.html");
    ASSERT_TRUE(result);
    (*result)->writeLine("lost");
    const Status status = (*result)->flush();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(status->access, FileAccess::Write);
    EXPECT_EQ(status->cause.value(), ENOSPC);
    EXPECT_TRUE(files.closeAll());
}

} // namespace
} // namespace morvane
