/*
 * Checks the exact words a reader is shown for a failure, and how a Completion carries one. The
 * tests build Failure values by hand and pass them to describeFailure, with or without the path of
 * the catalogue folder, so no file is opened here. A cause is either an errno value wrapped by
 * errorCode or a FileRefusal, which has an error category of its own. The expected words are bytes
 * of a single-byte code page, not UTF-8, so an accented letter or the ellipsis is one byte. A
 * change of wording in describeFailure has to be matched here letter for letter.
 */
#include "engine/files/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <type_traits>

namespace morvane {
namespace {

// The generic category gives the number its errno meaning, so the result compares equal to the
// matching std::errc value. In another category the same number would be a different error.
std::error_code errorCode(int value)
{
    return std::error_code(value, std::generic_category());
}

// A completion is asked by name whether it failed: it turns into no bool, so that a test of it
// cannot read backwards.
static_assert(!std::is_constructible_v<bool, Completion>);

TEST(Completion, isDoneUnlessItHoldsAFailure)
{
    // A Completion made from nothing and one made from an empty optional both count as done, so a
    // function can pass on an optional failure without testing it first.
    EXPECT_FALSE(Completion().failed());
    EXPECT_FALSE(Completion(std::optional<Failure>()).failed());
    const Failure failure = fileFailure("result.html", FileAccess::Write, errorCode(ENOSPC));
    // The two ways to a failed Completion, from a Failure and from an optional that holds one,
    // have to keep the whole failure, not just the fact of it.
    for (const Completion& completion : {Completion(failure), Completion(std::optional(failure))}) {
        ASSERT_TRUE(completion.failed());
        EXPECT_EQ(completion.failure(), failure);
    }
}

// One failure and the full text describeFailure gives for it when no catalogue folder is passed.
struct DescribeCase {
    const char* name;
    Failure failure;
    const char* words;
};

const DescribeCase kDescribeCases[] = {
    {"missing file", {.kind = FailureKind::FileNotFound, .file = "a.html"}, "File not found. Please reinstall program"},
    {"bad file mode",
     {.kind = FailureKind::BadFileMode, .file = "a.html"},
     "File can't be opened. Please reinstall program"},
    {"file already open",
     {.kind = FailureKind::FileAlreadyOpen, .file = "result.html"},
     "File already open. Please reinstall program"},
    {"read past the end",
     {.kind = FailureKind::ReadPastEnd, .file = "bandfilelist.txt"},
     "There is a problem with a file. Please reinstall program"},
    {"missing data folder",
     {.kind = FailureKind::OtherFileFailure, .file = "bandfilelist.txt", .cause = errorCode(ENOENT)},
     "Cannot read \"bandfilelist.txt\": its folder does not exist."},
    {"page path naming a folder",
     {.kind = FailureKind::OtherFileFailure, .file = "comps/", .cause = errorCode(EISDIR)},
     "Cannot read \"comps/\": it is a folder, not a file."},
    {"empty list line",
     {.kind = FailureKind::OtherFileFailure, .file = "", .cause = errorCode(EISDIR)},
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
    {"out of memory",
     {.kind = FailureKind::OtherFileFailure,
      .file = "result.html",
      .access = FileAccess::Write,
      .cause = errorCode(ENOMEM)},
     "Cannot write \"result.html\": there is not enough memory."},
    {"result page through a symbolic link",
     {.kind = FailureKind::OtherFileFailure,
      .file = "result.html",
      .access = FileAccess::Write,
      .cause = FileRefusal::SymbolicLink},
     "Cannot write \"result.html\": it is a symbolic link, and the result page is never written through a link."},
    {"result page through a hard link",
     {.kind = FailureKind::OtherFileFailure,
      .file = "result.html",
      .access = FileAccess::Write,
      .cause = FileRefusal::HardLink},
     "Cannot write \"result.html\": it is a hard link (the same file has another name too), and the result page "
     "is never written through a link."},
    {"named pipe",
     {.kind = FailureKind::OtherFileFailure, .file = "fifo.html", .cause = FileRefusal::Pipe},
     "Cannot read \"fifo.html\": it is a named pipe, not a file."},
    {"device",
     {.kind = FailureKind::OtherFileFailure, .file = "../dev/zero", .cause = FileRefusal::Device},
     "Cannot read \"../dev/zero\": it is a device, not a file."},
    {"socket",
     {.kind = FailureKind::OtherFileFailure, .file = "socket", .cause = FileRefusal::Socket},
     "Cannot read \"socket\": it is a socket, not a file."},
    {"too large",
     {.kind = FailureKind::OtherFileFailure, .file = "huge.html", .cause = FileRefusal::TooLarge},
     "Cannot read \"huge.html\": it is larger than 256 MiB."},
    {"NUL in the name, shown",
     {.kind = FailureKind::OtherFileFailure,
      .file = std::string("a.html\0b.html", 13),
      .cause = FileRefusal::NulInName},
     "Cannot read \"a.html\\0b.html\": its name holds a NUL byte, which no file name can."},
    {"controls in the name, written out as JSON writes them",
     {.kind = FailureKind::OtherFileFailure,
      .file = "\x1b]0;owned\x07\x1b[2J\t\n\x7f\x81\x9d\x80.html",
      .cause = std::make_error_code(std::errc::no_such_file_or_directory)},
     "Cannot read \"\\u001b]0;owned\\u0007\\u001b[2J\\t\\n\\u007f\\u0081\\u009d\x80.html\": its folder does not "
     "exist."},
    {"malformed line",
     {.kind = FailureKind::MalformedLine, .file = "p1.html", .line = 12, .missingText = "</b></font></h3>"},
     "The page \"p1.html\" is damaged at line 12: the closing text \"</b></font></h3>\" is missing."},
};

TEST(Failure, resultPageRefused_namesTheFolderAndTheWayToAWritableCopy)
{
    // EACCES and EPERM share one wording, while EROFS has its own. All three lead to the same
    // advice, since a writable copy helps in each case.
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
        // The folder passed as the second argument appears in quotes after "catalogue folder". The
        // table above has the same refusal without a folder, and there the sentence goes straight
        // on to the colon.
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

TEST(Failure, refusals_areCausesOfTheirOwnAndNoSystemReason)
{
    // A FileRefusal converts to an error_code by itself, and the category it brings is what keeps
    // it apart from an errno value.
    const std::error_code pipe = FileRefusal::Pipe;
    EXPECT_NE(pipe.category(), std::generic_category());
    // The refusal numbered like EPERM is not taken for a refused write.
    const std::error_code link = FileRefusal::SymbolicLink;
    // This makes the next check mean something: both sides have the same number, so only the
    // category can tell them apart. If the refusals are renumbered, the test stops here instead of
    // passing without proving anything.
    ASSERT_EQ(link.value(), EPERM);
    EXPECT_NE(link, std::errc::operation_not_permitted);
    const Failure refused{.kind = FailureKind::OtherFileFailure,
                          .file = "result.html",
                          .access = FileAccess::Write,
                          .cause = FileRefusal::SymbolicLink};
    // Had the cause been judged by its number alone, this would read "permission denied" and
    // advise copying the folder, which does not help against a link.
    EXPECT_TRUE(describeFailure(refused, "/data").starts_with("Cannot write \"result.html\": it is a symbolic link"));
}

TEST(Failure, longName_keepsItsStartAndItsEndAroundAnEllipsis)
{
    // The shortened name is 100 bytes of start, one byte of ellipsis and 99 bytes of end, 200 in
    // all. The different letters show which part each byte came from, and no 'm' of the middle may
    // be left.
    const std::string start(100, 's');
    const std::string end(99, 'e');
    const std::string name = start + std::string(1 << 20, 'm') + end;
    // ENAMETOOLONG has no wording of its own in describeFailure, so the sentence ends in the
    // system's message, which is why it has a capital letter there.
    const Failure failure{.kind = FailureKind::OtherFileFailure, .file = name, .cause = errorCode(ENAMETOOLONG)};
    // The code page's ellipsis: the dialog and morvane-search turn it into U+2026.
    EXPECT_EQ(describeFailure(failure), "Cannot read \"" + start + "\x85" + end + "\": File name too long.");

    // The limit is inclusive: a name of exactly kLongestQuotedName bytes is quoted whole, without
    // an ellipsis.
    const Failure longest{.kind = FailureKind::OtherFileFailure,
                          .file = std::string(kLongestQuotedName, 'n'),
                          .cause = errorCode(EISDIR)};
    EXPECT_EQ(describeFailure(longest), "Cannot read \"" + longest.file + "\": it is a folder, not a file.");
}

TEST(Failure, malformedLine_onALongLine_shortensThePageName)
{
    // The damaged-page sentence shortens the name by the same rule: of 300 bytes the first 100 and
    // the last 99 stay, and the 101 between them give way to the ellipsis. The line number and the
    // missing text are kept whole.
    const Failure failure{.kind = FailureKind::MalformedLine,
                          .file = std::string(300, 'p'),
                          .line = 3,
                          .missingText = "</SUP>"};
    const std::string words = describeFailure(failure);
    EXPECT_EQ(words, "The page \"" + std::string(100, 'p') + "\x85" + std::string(99, 'p')
                         + "\" is damaged at line 3: the closing text \"</SUP>\" is missing.");
}

struct FolderCase {
    const char* name;
    std::string folder; // as the file system names it
    std::string shown;  // in the words' code page
};

TEST(Failure, dataFolder_isNamedInTheWordsCodePage)
{
    // In the third row U+0141 and U+017A are not in the code page and become "?", while U+00F3
    // becomes the single byte F3. Its literals are split before the "d" because a hex escape would
    // otherwise take that letter as another digit. A lone EB is not valid UTF-8, so that path is
    // not converted at all. The long path has 301 bytes: the slash and 99 letters make up the
    // first 100, then come the ellipsis and the last 99.
    const FolderCase cases[] = {
        {"plain", "/srv/orlentis", "/srv/orlentis"},
        {"UTF-8 of the code page", "/home/zo\xC3\xAB/orlentis", "/home/zo\xEB/orlentis"},
        {"a character the code page lacks",
         "/home/\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "/home/?\xF3"
         "d?"},
        {"not UTF-8, kept byte for byte", "/home/zo\xEB", "/home/zo\xEB"},
        {"long", "/" + std::string(300, 'f'), "/" + std::string(99, 'f') + "\x85" + std::string(99, 'f')},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure refused{.kind = FailureKind::OtherFileFailure,
                              .file = "result.html",
                              .access = FileAccess::Write,
                              .cause = errorCode(EACCES)};
        // Only the start is compared, up to the reason; the advice that follows it is checked in
        // full by the test of the refused result page.
        EXPECT_TRUE(describeFailure(refused, c.folder)
                        .starts_with("Cannot write the result page \"result.html\" into the catalogue folder \""
                                     + c.shown + "\": permission denied."));
    }
}

TEST(Failure, aCatalogueFolderThatIsNotThere_isNamed_aFolderInItIsInTheFilesNameAlready)
{
    // The first name has no folder part, so the folder that is missing must be the catalogue
    // folder, and the words name it. The second name already shows "comps/gone", and naming the
    // catalogue folder there would blame the wrong one.
    const struct {
        const char* name;
        const char* file;
        const char* words;
    } cases[] = {
        {"the catalogue folder", "bandfilelist.txt",
         "Cannot read \"bandfilelist.txt\": its folder \"/media/cd/orlentis\" does not exist."},
        {"a folder a list line names", "comps/gone/comp1.html",
         "Cannot read \"comps/gone/comp1.html\": its folder does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Failure missing{.kind = FailureKind::OtherFileFailure, .file = c.file, .cause = errorCode(ENOENT)};
        // Both rows get the same folder and the same cause, so the difference in words can come
        // only from the file name.
        EXPECT_EQ(describeFailure(missing, "/media/cd/orlentis"), c.words);
    }
}

TEST(Failure, describeFailure_givesTheReadersWords)
{
    for (const DescribeCase& c : kDescribeCases) {
        SCOPED_TRACE(c.name);
        // Called without a folder, so the ENOENT row says "its folder does not exist" and gives no
        // path.
        EXPECT_EQ(describeFailure(c.failure), c.words);
    }
}

} // namespace
} // namespace morvane
