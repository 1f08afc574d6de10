#include "engine/failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace morvane {
namespace {

std::error_code errorCode(int value)
{
    return std::error_code(value, std::generic_category());
}

struct DescribeCase {
    const char* name;
    Failure failure;
    const char* words;
};

const DescribeCase kDescribeCases[] = {
    {"missing file", {.kind = FailureKind::FileNotFound, .file = "a.html"}, "File not found. Please reinstall program"},
    {"bad file mode", {.kind = FailureKind::BadFileMode, .file = "a.html"},
     "File can't be opened. Please reinstall program"},
    {"file already open", {.kind = FailureKind::FileAlreadyOpen, .file = "result.html"},
     "File already open. Please reinstall program"},
    {"read past the end", {.kind = FailureKind::ReadPastEnd, .file = "bandfilelist.txt"},
     "There is a problem with a file. Please reinstall program"},
    {"missing data folder",
     {.kind = FailureKind::OtherFileFailure, .file = "bandfilelist.txt", .cause = errorCode(ENOENT)},
     "Cannot read \"bandfilelist.txt\": its folder does not exist."},
    {"page path naming a folder",
     {.kind = FailureKind::OtherFileFailure, .file = "comps/", .cause = errorCode(EISDIR)},
     "Cannot read \"comps/\": it is a folder, not a file."},
    {"empty list line", {.kind = FailureKind::OtherFileFailure, .file = "", .cause = errorCode(EISDIR)},
     "Cannot read the catalogue folder itself (an empty line in the file list): it is a folder, not a file."},
    {"result page not writable",
     {.kind = FailureKind::OtherFileFailure,
      .file = "result.html",
      .access = FileAccess::Write,
      .cause = errorCode(EACCES)},
     "Cannot write the result page \"result.html\" into the catalogue folder: permission denied. Copy the "
     "catalogue folder to a folder you can write to and start the program with --data DIR, naming the copy."},
    {"disk full",
     {.kind = FailureKind::OtherFileFailure,
      .file = "result.html",
      .access = FileAccess::Write,
      .cause = errorCode(ENOSPC)},
     "Cannot write \"result.html\": the disk is full."},
    {"malformed line",
     {.kind = FailureKind::MalformedLine, .file = "p1.html", .line = 12, .missingText = "</b></font></h3>"},
     "The page \"p1.html\" is damaged at line 12: the closing text \"</b></font></h3>\" is missing."},
};

TEST(Failure, resultPageRefused_namesTheFolderAndTheWayToAWritableCopy)
{
    const struct {
        const char* name;
        int reason;
        const char* why;
    } cases[] = {
        {"no write permission", EACCES, "permission denied"},
        {"not permitted", EPERM, "permission denied"},
        {"read-only file system", EROFS, "the file system is read-only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure refused{.kind = FailureKind::OtherFileFailure,
                              .file = "result.html",
                              .access = FileAccess::Write,
                              .cause = errorCode(c.reason)};
        EXPECT_EQ(describeFailure(refused, "/usr/lib/morvane/orlentis"),
                  std::string("Cannot write the result page \"result.html\" into the catalogue folder "
                              "\"/usr/lib/morvane/orlentis\": ")
                      + c.why
                      + ". Copy the catalogue folder to a folder you can write to and start the program with "
                        "--data DIR, naming the copy.");
    }
    // Reading is refused in the usual words: a copy elsewhere would not help.
    const Failure unreadable{.kind = FailureKind::OtherFileFailure, .file = "a.html", .cause = errorCode(EACCES)};
    EXPECT_EQ(describeFailure(unreadable, "/data"), "Cannot read \"a.html\": permission denied.");
}

TEST(Failure, describeFailure_givesTheReadersWords)
{
    for (const DescribeCase& c : kDescribeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describeFailure(c.failure), c.words);
    }
}

} // namespace
} // namespace morvane
