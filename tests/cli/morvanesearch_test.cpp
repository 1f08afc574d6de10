/*
 * Runs the built morvane-search as a separate process and checks what a user meets: the exit code,
 * standard output, standard error and the result page left on disk. Most tests build a temporary
 * catalogue from a fixture, alter it where the case needs that, run the program and compare the
 * page with a golden one or the message word for word. Later tests run the program as a reader
 * without write access to the catalogue, where the page goes to a cache folder or is refused with
 * a reason. Tables of cases drive the longer tests, with a fresh catalogue wherever a run could
 * affect the next.
 */
#include "engine/files/resultfolder.h"

#include "tests/support/filelock.h"
#include "tests/support/golden.h"
#include "tests/support/process.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MORVANE_SHADOW_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MORVANE_SHADOW_SANITIZER
#endif
#endif

namespace morvane {
namespace {

using testkit::FileLock;
using testkit::golden;
using testkit::pathToRoot;
using testkit::ProcessResult;
using testkit::RunningProgram;
using testkit::runProgram;
using testkit::sameBytes;
using testkit::TempCatalogue;

// The page goes to result.html in the catalogue's own folder, so a second search on the same
// catalogue replaces the first one's page. Read it before searching again.
ProcessResult search(const TempCatalogue& catalogue, const std::string& scope, const std::string& text)
{
    return runProgram("morvane-search", {"--data", catalogue.folder(), scope, text});
}

struct ScopeCase {
    const char* scope;
    const char* fixture;
    const char* text;
    const char* goldenPage;
    const char* printed;
};

// One row for each scope. The compilations row has a single match on purpose of the label as well:
// its count line must say "Match", where the others say "Matches".
const ScopeCase kScopeCases[] = {
    {"band-names", "band", "ban", "band-ban.html", "2 Matches Found\n"},
    {"personnel", "personnel", "bel", "personnel-bel-six.html", "6 Matches Found\n"},
    {"discographies", "discography", "moon", "discography-moon-six.html", "6 Matches Found\n"},
    {"compilations", "compilations", "sample", "compilations-sample.html", "1 Match Found\n"},
    {"all-text", "all-text", "town", "all-text-town.html", "2 Matches Found\n"},
};

TEST(MorvaneSearch, writesTheResultPageAndPrintsTheFinalCount)
{
    for (const ScopeCase& c : kScopeCases) {
        SCOPED_TRACE(c.scope);
        // Made anew for each case, so that a page found afterwards can only come from this run.
        TempCatalogue catalogue(c.fixture);
        const ProcessResult result = search(catalogue, c.scope, c.text);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, c.printed);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(c.goldenPage)));
    }
}

TEST(MorvaneSearch, anyNumberOfReadingThreads_writesTheSamePageAndCount)
{
    for (const ScopeCase& c : kScopeCases) {
        // One thread, a few, and the largest number accepted. The expected page and count are the
        // same as without the option, so the order in which threads finish must not show in the
        // page.
        for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=64"}) {
            SCOPED_TRACE(std::string(c.scope) + " " + jobs);
            TempCatalogue catalogue(c.fixture);
            const ProcessResult result =
                runProgram("morvane-search", {jobs, "--data", catalogue.folder(), c.scope, c.text});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.out, c.printed);
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(c.goldenPage)));
        }
    }
}

TEST(MorvaneSearch, jobsOtherThanANumberFromOneTo64_isABadArgument)
{
    TempCatalogue catalogue("band");
    // Each entry is a list of arguments, though it holds just one, so that it can be copied and
    // extended into a full command line below.
    for (const std::vector<std::string>& jobs : std::vector<std::vector<std::string>>{
             {"--jobs=0"}, {"--jobs=65"}, {"--jobs=two"}, {"--jobs="}, {"--jobs=-1"}, {"--jobs"}}) {
        SCOPED_TRACE(jobs.front());
        std::vector<std::string> args = jobs;
        // The bare option is run with nothing behind it. With the other arguments appended,
        // "--data" would stand in the place of its number and the case would test something else.
        if (args.front() != "--jobs") {
            args.insert(args.end(), {"--data", catalogue.folder(), "band-names", "ban"});
        }
        const ProcessResult result = runProgram("morvane-search", args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(result.err.starts_with("morvane-search: option '--jobs' ")) << result.err;
        // A bad argument must be refused before a result page is made. The catalogue is shared by
        // all the rows, so a page left by one would also show here in the next.
        EXPECT_FALSE(catalogue.exists("result.html"));
    }
}

TEST(MorvaneSearch, printsTheCountLabelForNoneAndForOne)
{
    TempCatalogue catalogue("band");
    // Finding nothing is a result with a count of its own, and zero takes the plural label.
    EXPECT_EQ(search(catalogue, "band-names", "nothing like it").out, "0 Matches Found\n");
    EXPECT_EQ(search(catalogue, "band-names", "altar2").out, "1 Match Found\n");
}

TEST(MorvaneSearch, convertsTheTypedTextToTheCataloguesCodePage)
{
    TempCatalogue catalogue;
    catalogue.write("bandfilelist.txt", "a.html\r\n");
    // The page holds one byte, D6, for the capital letter, while the search text below is UTF-8
    // with the small letter in two bytes. They match only if the text is converted to the code
    // page and letter case is ignored.
    catalogue.write("a.html",
                    "<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html#m\">Mot\xD6rhund</a>\r\n"
                    "<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html#o\">&#937;mega</a>\r\n");
    EXPECT_EQ(search(catalogue, "band-names", "motörhund").out, "1 Match Found\n");
    // Omega has no byte in the code page, so the page spells it as the numeric reference &#937;,
    // 0x3A9 in decimal. The typed letter has to take that same form, both to match and to appear
    // in the page's heading.
    const ProcessResult omega = search(catalogue, "band-names", "Ωmega");
    EXPECT_EQ(omega.out, "1 Match Found\n");
    EXPECT_NE(catalogue.read("result.html").find("Search Results for \"&#937;mega\" in:- Band Names"),
              std::string::npos);
}

struct ExitCase {
    const char* name;
    std::vector<std::string> args; // "DATA" stands for the catalogue folder
    // In the rows below, 0 is a completed search even if nothing matches, 1 a wrong command line,
    // 2 a missing list file, 3 a result page already open and 4 another file failure.
    int exitCode;
    const char* errorText; // a part of what stderr says, "DATA" standing for the catalogue folder; "" for nothing
};

// The minimum length counts characters, spaces included: "ab" is refused, but "ab " and three
// spaces pass. Two rows differ only in what is missing: DATA/comps is a folder without a list and
// gives 2, while DATA/nowhere is no folder at all and gives 4.
const ExitCase kExitCases[] = {
    {"too short", {"--data", "DATA", "band-names", "ab"}, 1, "Search string must be greater than 2 characters.\n"},
    {"two letters and a space is long enough", {"--data", "DATA", "band-names", "ab "}, 0, ""},
    {"three spaces are long enough", {"--data", "DATA", "band-names", "   "}, 0, ""},
    {"unknown scope", {"--data", "DATA", "bands", "text"}, 1, "unknown scope 'bands'"},
    {"missing text", {"--data", "DATA", "band-names"}, 1, "expected SCOPE and TEXT"},
    {"unknown option", {"--colour", "band-names", "text"}, 1, "unknown option '--colour'"},
    {"an argument too many", {"--data", "DATA", "band-names", "text", "extra"}, 1, "unknown argument 'extra'"},
    {"an empty folder in the option", {"--data=", "band-names", "text"}, 1, "option '--data=' names no folder"},
    {"an empty folder after the option", {"--data", "", "band-names", "text"}, 1, "option '--data' names no folder"},
    {"the option without its folder", {"band-names", "text", "--data"}, 1, "option '--data' needs a folder"},
    {"not UTF-8", {"--data", "DATA", "band-names", "\xFF\xFE\xFD"}, 1, "not valid UTF-8"},
    {"missing list", {"--data", "DATA/comps", "band-names", "text"}, 2, "File not found. Please reinstall program\n"},
    {"list naming the result page",
     {"--data", "DATA/loop", "band-names", "text"},
     3,
     "File already open. Please reinstall program\n"},
    {"missing data folder",
     {"--data", "DATA/nowhere", "band-names", "text"},
     4,
     "Cannot read \"bandfilelist.txt\": its folder \"DATA/nowhere\" does not exist.\n"},
    {"a list line in a folder that is not there",
     {"--data", "DATA/lost", "band-names", "text"},
     4,
     "Cannot read \"gone/a.html\": its folder does not exist.\n"},
};

TEST(MorvaneSearch, aWrongCommandLine_isNamedInALine_withOneMoreThatPointsAtTheHelp)
{
    // Unlike the larger table, these rows are compared with the whole of standard error, so an
    // extra or missing line fails too. None names a data folder, as the command line is refused
    // first.
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"bands", "text"},
         "morvane-search: unknown scope 'bands' (the scopes are band-names, personnel, discographies, "
         "compilations, all-text)\n"},
        {{"--colour", "band-names", "text"}, "morvane-search: unknown option '--colour'\n"},
        {{"band-names"}, "morvane-search: expected SCOPE and TEXT\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.error);
        const ProcessResult result = runProgram("morvane-search", row.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, std::string(row.error) + "Run 'morvane-search --help' for the scopes and the options.\n");
    }
}

TEST(MorvaneSearch, exitCodeAndMessageNameTheFailure)
{
    TempCatalogue catalogue("band");
    // Left empty, so that the folder exists and only the list in it is missing.
    catalogue.makeFolder("comps");
    // This list names the very page that the search writes, which would make it input and output
    // at once; the search answers that it is already open.
    catalogue.write("loop/bandfilelist.txt", "result.html\r\n");
    catalogue.write("lost/bandfilelist.txt", "gone/a.html\r\n");
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        for (std::string& arg : args) {
            // Only the leading four letters are exchanged, so DATA/loop becomes the catalogue
            // folder followed by /loop. Arguments that do not start with DATA stay as they are.
            if (arg.starts_with("DATA")) {
                arg = catalogue.folder() + arg.substr(4);
            }
        }
        const ProcessResult result = runProgram("morvane-search", args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Nothing expected needs a check of its own: a search for the empty string succeeds in any
        // text and would let an unexpected message pass.
        if (*c.errorText == '\0') {
            EXPECT_EQ(result.err, "");
        } else {
            std::string errorText = c.errorText;
            if (const std::size_t data = errorText.find("DATA"); data != std::string::npos) {
                errorText.replace(data, 4, catalogue.folder());
            }
            EXPECT_NE(result.err.find(errorText), std::string::npos) << result.err;
        }
    }
}

struct HostileCase {
    const char* name;
    std::function<void(const TempCatalogue&)> make; // spoils the band catalogue
    int exitCode;
    // A std::string, because some rows put it together at run time from pathToRoot().
    std::string errorText; // all that stderr says
};

const char* const kOwnNotes = "the reader's own notes\r\n";

// Each row spoils a fresh copy of the band catalogue in one way. In the NUL row the length is
// passed along, 6 + 1 + 6 + 2 = 15 bytes, since a plain literal would end at the NUL and the list
// would just name a.html.
const HostileCase kHostileCases[] = {
    {"result page a symbolic link to another file",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.txt", kOwnNotes);
         // Opening result.html for writing would follow the link and overwrite the notes, which is
         // why their content is compared after the run.
         std::filesystem::create_symlink(catalogue.path("notes.txt"), catalogue.path("result.html"));
     },
     4, "Cannot write \"result.html\": it is a symbolic link, and the result page is never written through a link.\n"},
    {"result page a symbolic link to nothing, refused as a link",
     [](const TempCatalogue& catalogue) {
         // The target does not exist. Writing through the link would create it, so the test also
         // checks that nowhere.txt has not appeared.
         std::filesystem::create_symlink(catalogue.path("nowhere.txt"), catalogue.path("result.html"));
     },
     4, "Cannot write \"result.html\": it is a symbolic link, and the result page is never written through a link.\n"},
    {"result page a hard link to another file",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.txt", kOwnNotes);
         // A hard link looks like an ordinary file, and only its count of names tells that writing
         // the page would change the notes as well.
         std::filesystem::create_hard_link(catalogue.path("notes.txt"), catalogue.path("result.html"));
     },
     4,
     "Cannot write \"result.html\": it is a hard link (the same file has another name too), and the result page is "
     "never written through a link.\n"},
    {"result page a link to the list itself",
     [](const TempCatalogue& catalogue) {
         // The relative target is resolved from the link's own folder, so it leads to the list
         // that this search reads. That is why the outcome is 3, page already open, and not the 4
         // of the other links.
         std::filesystem::create_symlink("bandfilelist.txt", catalogue.path("result.html"));
     },
     3, "File already open. Please reinstall program\n"},
    {"result page a named pipe", [](const TempCatalogue& catalogue) { catalogue.makePipe("result.html"); }, 4,
     "Cannot write \"result.html\": it is a named pipe, not a file.\n"},
    {"list line naming a named pipe",
     [](const TempCatalogue& catalogue) {
         // Opening a pipe to read normally waits until someone opens it to write, and nobody does
         // here. A search that opened it so would hang and not fail.
         catalogue.makePipe("fifo.html");
         // The good page comes first, so the failure meets a search that already has a page to
         // work on, and still no count may be printed.
         catalogue.write("bandfilelist.txt", "a.html\r\nfifo.html\r\n");
     },
     4, "Cannot read \"fifo.html\": it is a named pipe, not a file.\n"},
    {"list line naming a page with a second name, which may lie anywhere",
     [](const TempCatalogue& catalogue) {
         catalogue.write("notes.txt", kOwnNotes);
         std::filesystem::create_hard_link(catalogue.path("notes.txt"), catalogue.path("notes.html"));
         catalogue.write("bandfilelist.txt", "a.html\r\nnotes.html\r\n");
     },
     4,
     "Cannot read \"notes.html\": it is a hard link (the same file has another name too, which may lie outside the "
     "catalogue folder).\n"},
    {"list line reaching /dev/zero through ../",
     [](const TempCatalogue& catalogue) { catalogue.write("bandfilelist.txt", pathToRoot() + "dev/zero\r\n"); }, 4,
     "Cannot read \"" + pathToRoot() + "dev/zero\": it lies outside the catalogue folder.\n"},
    {"list line reaching /dev/urandom through ../",
     [](const TempCatalogue& catalogue) { catalogue.write("bandfilelist.txt", pathToRoot() + "dev/urandom\r\n"); }, 4,
     "Cannot read \"" + pathToRoot() + "dev/urandom\": it lies outside the catalogue folder.\n"},
    {"page that claims 100 GB",
     [](const TempCatalogue& catalogue) {
         // 100 << 30 is 107,374,182,400 bytes. The file is sparse, so it claims that size without
         // taking the disk space, and the search has to refuse it by its size alone.
         catalogue.makeSparse("huge.html", std::uint64_t{100} << 30);
         catalogue.write("bandfilelist.txt", "a.html\r\nhuge.html\r\n");
     },
     4, "Cannot read \"huge.html\": it is larger than 256 MiB.\n"},
    {"list line holding a NUL, not cut there",
     [](const TempCatalogue& catalogue) { catalogue.write("bandfilelist.txt", std::string("a.html\0b.html\r\n", 15)); },
     4, "Cannot read \"a.html\\0b.html\": its name holds a NUL byte, which no file name can.\n"},
    {"list line holding the controls that set a terminal's title and clear its screen",
     [](const TempCatalogue& catalogue) {
         catalogue.write("bandfilelist.txt", "gone\x1b]0;owned\x07\x1b[2J/a.html\r\n");
     },
     4, "Cannot read \"gone\\u001b]0;owned\\u0007\\u001b[2J/a.html\": its folder does not exist.\n"},
};

TEST(MorvaneSearch, hostileCatalogue_isRefusedWithItsReason_andNoOtherFileChanges)
{
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        c.make(catalogue);
        const ProcessResult result = search(catalogue, "band-names", "ban");
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.errorText);
        if (catalogue.exists("notes.txt")) {
            EXPECT_EQ(catalogue.read("notes.txt"), kOwnNotes);
        }
        // Checked after every case, though it is the dangling link that could bring this file into
        // being.
        EXPECT_FALSE(catalogue.exists("nowhere.txt"));
    }
}

// A reader's private page beside the catalogue, in a band section that every scope but the
// compilations' would list for "town".
const std::string kPrivatePage = TempCatalogue::crlf(
    {"<a name=\"private\"></a>",
     "<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>Private Town Notes</b></font></h3>",
     "<P>town secrets</P>"});

// The function both prepares the file system and answers the list line, because one case has to
// create a link before its line means anything.
struct OutsideCase {
    const char* name;
    const char* scope;
    const char* text;
    const char* listFile;
    std::function<std::string(const TempCatalogue& shelf)> line; // the list line, making what it names
};

// The catalogue lies in shelf/books/orlentis, the private page in shelf/outside.
const OutsideCase kOutsideCases[] = {
    {"a page beside the catalogue, through ../", "all-text", "town", "mainfilelist.txt",
     [](const TempCatalogue&) { return std::string("../../outside/private.html"); }},
    {"the system's password file, through ../", "compilations", "root", "compfilelist.txt",
     [](const TempCatalogue&) { return pathToRoot() + "etc/passwd"; }},
    {"a link in the catalogue to the page beside it", "all-text", "town", "mainfilelist.txt",
     [](const TempCatalogue& shelf) {
         // The line itself has no ../ in it. That the page lies outside shows only once the link
         // is resolved, so a check of the written name alone would let it through.
         std::filesystem::create_symlink(shelf.path("outside/private.html"), shelf.path("books/orlentis/notes.html"));
         return std::string("notes.html");
     }},
};

TEST(MorvaneSearch, listLineNamingAFileOutsideTheCatalogue_isAnOtherFileFailure_andNothingOfItIsWritten)
{
    for (const OutsideCase& c : kOutsideCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue shelf;
        const TempCatalogue fixture("all-text");
        // The same good page is put in both places because lines of the compilations list are
        // looked for under comps/, and those of the other list in the data folder itself.
        shelf.write("books/orlentis/b.html", fixture.read("b.html"));
        shelf.write("books/orlentis/comps/b.html", fixture.read("b.html"));
        shelf.write("outside/private.html", kPrivatePage);
        // Called after the catalogue's folder has been made, since creating the link needs it, and
        // before the list is written, since the list holds the line.
        const std::string line = c.line(shelf);
        shelf.write(std::string("books/orlentis/") + c.listFile, TempCatalogue::crlf({"b.html", line}));
        const ProcessResult result =
            runProgram("morvane-search", {"--data", shelf.path("books/orlentis"), c.scope, c.text});
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.out, "");
        // The message names the file relative to the data folder, hence the added comps/ for the
        // compilations list. Making one side a std::string compares the characters and not two
        // pointers.
        EXPECT_EQ(result.err, "Cannot read \""
                                  + std::string(c.listFile == std::string("compfilelist.txt") ? "comps/" : "") + line
                                  + "\": it lies outside the catalogue folder.\n");
        // The page is there to be read even though the search failed, so it must hold nothing of
        // the outside file: neither the private heading nor the "root:" that starts an entry in
        // the password file.
        const std::string page = shelf.read("books/orlentis/result.html");
        EXPECT_EQ(page.find("Private"), std::string::npos);
        EXPECT_EQ(page.find("root:"), std::string::npos);
    }
}

TEST(MorvaneSearch, resultPageAnotherSearchWrites_isAlreadyOpen_andNothingIsWritten)
{
    TempCatalogue catalogue("band");
    catalogue.write("result.html", "another search's page\r\n");
    // Stands in for a search that is still writing. It is a named object so that the lock is held
    // until the test ends, past the run and the comparison.
    const FileLock otherSearch(catalogue.path("result.html"));
    const ProcessResult result = search(catalogue, "band-names", "ban");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "File already open. Please reinstall program\n");
    EXPECT_EQ(catalogue.read("result.html"), "another search's page\r\n");
}

struct ConcurrentSearch {
    const char* scope;
    const char* text;
};

// Two searches for each scope. The position in this table ties together a search, its result when
// run alone and its page.
const ConcurrentSearch kConcurrentSearches[] = {
    {"band-names", "the"},     {"personnel", "vocals"}, {"discographies", "the"}, {"compilations", "the"},
    {"all-text", "the"},       {"band-names", "and"},   {"personnel", "guitar"},  {"discographies", "live"},
    {"compilations", "night"}, {"all-text", "records"},
};

TEST(MorvaneSearch, tenSearchesAtOnceOnOneFolder_eachWritesAWholePageOrNothing)
{
    TempCatalogue catalogue;
    std::filesystem::copy(std::string(MORVANE_BUILD_DIR) + "/orlentis", catalogue.folder(),
                          std::filesystem::copy_options::recursive);
    // What each search prints and writes when it runs alone.
    std::vector<ProcessResult> alone;
    std::vector<std::string> pages;
    for (const ConcurrentSearch& s : kConcurrentSearches) {
        // These runs follow one another, so none is refused, and they give the reference for the
        // concurrent ones. Each page is read straight away because the next search replaces it.
        alone.push_back(search(catalogue, s.scope, s.text));
        ASSERT_EQ(alone.back().exitCode, 0) << s.scope << " " << s.text;
        pages.push_back(catalogue.read("result.html"));
    }
    int refused = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<RunningProgram>> runs;
        // All ten are started before the first is waited for; waiting inside this loop would run
        // them one by one and nothing would overlap.
        for (const ConcurrentSearch& s : kConcurrentSearches) {
            runs.push_back(std::make_unique<RunningProgram>(std::string(MORVANE_BUILD_DIR) + "/morvane-search",
                                                            std::vector<std::string>{"--data", catalogue.folder(),
                                                                                     s.scope, s.text}));
        }
        std::vector<std::string> pagesOfTheCompleted;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const ProcessResult result = runs[i]->wait();
            // Being refused is a proper outcome here, as long as it is complete: no count on
            // standard output, and the one message.
            if (result.exitCode == 3) {
                ++refused;
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err, "File already open. Please reinstall program\n");
            } else {
                EXPECT_EQ(result.exitCode, 0);
                EXPECT_EQ(result.out, alone[i].out);
                // Keeps the page known from the run alone, not the one on disk, since another
                // search may have replaced that by now.
                pagesOfTheCompleted.push_back(pages[i]);
            }
        }
        ASSERT_FALSE(pagesOfTheCompleted.empty()) << "the first search to open the page completes";
        const std::string left = catalogue.read("result.html");
        // Any completed search may have been the last to write, so the page left has to equal one
        // of theirs in full. A mixture of two pages, or a piece of one, matches none.
        EXPECT_NE(std::find(pagesOfTheCompleted.begin(), pagesOfTheCompleted.end(), left), pagesOfTheCompleted.end())
            << "the page left is none a completed search wrote";
    }
    // Recorded and not checked, because how many searches collide depends on how the system
    // schedules them.
    testing::Test::RecordProperty("refused", refused);
}

// Runs morvane-search as a reader who may not write into the catalogue `folder`, made read-only
// for everyone meanwhile, with the reader's cache as `environment` names it.
ProcessResult searchReadOnly(const std::string& folder, const testkit::EnvironmentChanges& environment,
                             const std::string& scope = "band-names", const std::string& text = "ban")
{
    // Has to be a named object: a temporary would end with its own statement, and the folder would
    // not be read-only during the run.
    const testkit::ReadOnlyFolder installed(folder);
    return testkit::runAsReader(std::string(MORVANE_BUILD_DIR) + "/morvane-search", {"--data", folder, scope, text},
                                environment);
}

TEST(MorvaneSearch, catalogueFolderNotWritable_writesThePageIntoTheReadersFolder_andNamesItOnStderr)
{
    namespace fs = std::filesystem;
    // The second name brings a space, an apostrophe and a letter outside ASCII, which the result
    // folder's name and the message both have to cope with.
    for (const char* name : {"orlentis", "Zo\xC3\xAB's catalogue"}) {
        SCOPED_TRACE(name);
        TempCatalogue outer;
        const std::string folder = outer.path(name);
        fs::copy(testkit::sourcePath("fixtures/band"), folder, fs::copy_options::recursive);
        // The catalogue lies one level down, and the reader must be able to pass through the outer
        // folder to reach it. Without this the run would fail for another reason than the one
        // tested.
        fs::permissions(outer.folder(), fs::perms::others_exec, fs::perm_options::add);
        const testkit::ReaderCache cache;
        const ProcessResult result = searchReadOnly(folder, {cache.setting()});

        // The name is derived from the canonical path, with links resolved, so the test has to
        // resolve the folder in the same way to arrive at the same page.
        const std::string page =
            cache.folder() + "/morvane/results/" + resultFolderName(fs::canonical(folder).string()) + "/result.html";
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "2 Matches Found\n");
        EXPECT_EQ(result.err, "The catalogue folder cannot be written to; the result page is " + page + "\n");
        EXPECT_TRUE(sameBytes(testkit::readBytes(page), golden("band-ban.html")));
        EXPECT_FALSE(fs::exists(folder + "/result.html"));
        // From the inside out: the folder of this catalogue, results, and morvane. All three are
        // made by the search in an empty cache, so each must be closed to other users.
        for (const fs::path& made : {fs::path(page).parent_path(), fs::path(page).parent_path().parent_path(),
                                     fs::path(cache.folder()) / "morvane"}) {
            SCOPED_TRACE(made.string());
            // Asks about the entry itself without following it, so a link to a folder of the right
            // mode would not pass.
            EXPECT_EQ(fs::symlink_status(made).permissions(), fs::perms::owner_all);
            EXPECT_TRUE(testkit::belongsToTheReader(made.string()));
        }
        EXPECT_TRUE(testkit::belongsToTheReader(page));
    }
}

TEST(MorvaneSearch, catalogueFolderNotWritable_aSecondSearchWritesTheSamePageAgain)
{
    TempCatalogue catalogue("band");
    std::filesystem::permissions(catalogue.folder(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const testkit::ReaderCache cache;
    ASSERT_EQ(searchReadOnly(catalogue.folder(), {cache.setting()}).exitCode, 0);
    // Another text than in the first run, so that the golden page below can tell a rewritten page
    // from the earlier one left in place.
    const ProcessResult second = searchReadOnly(catalogue.folder(), {cache.setting()}, "band-names", "blob");
    EXPECT_EQ(second.exitCode, 0) << second.err;
    const std::string page = readerResultFolder(catalogue.folder()).value() + "/result.html";
    EXPECT_TRUE(second.err.ends_with(page + "\n")) << second.err;
    EXPECT_TRUE(sameBytes(testkit::readBytes(page), golden("band-blob.html")));
}

TEST(MorvaneSearch, catalogueFolderNotWritable_noCacheOfTheReadersEither_saysSoAndNamesTheWayToAWritableCopy)
{
    const testkit::ReaderCache closed(testkit::ReaderCache::Access::Closed);
    // Two ways to be without a cache: one that is named but closed to the reader, and an
    // environment in which neither variable gives a place for it.
    const testkit::EnvironmentChanges withoutACache[] = {{closed.setting()}, {"XDG_CACHE_HOME", "HOME"}};
    for (const testkit::EnvironmentChanges& environment : withoutACache) {
        SCOPED_TRACE(environment.front());
        TempCatalogue catalogue("band");
        std::filesystem::permissions(catalogue.folder(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        const ProcessResult result = searchReadOnly(catalogue.folder(), environment);

        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Cannot write the result page \"result.html\" into the catalogue folder \""
                                  + catalogue.folder()
                                  + "\": permission denied. Copy the catalogue folder to a folder you can write to "
                                    "and start the program with --data DIR, naming the copy.\n");
        EXPECT_FALSE(catalogue.exists("result.html"));
        // Neither run may leave anything behind in the closed folder, not even the one that was
        // not pointed at it.
        EXPECT_TRUE(std::filesystem::is_empty(closed.folder()));
    }
}

// A shared catalogue set up for readers who may not write into its folder: the result page is
// there already, open to everyone to write (0666), in a folder of mode `folderMode`. Runs
// morvane-search as such a reader, with the reader's cache in `cache`.
ProcessResult searchSharedCatalogue(const TempCatalogue& catalogue, std::filesystem::perms folderMode,
                                    const testkit::ReaderCache& cache)
{
    namespace fs = std::filesystem;
    // The page must exist before this call, as changing the mode of a missing file throws. The
    // tests therefore write one first.
    fs::permissions(catalogue.path("result.html"), fs::perms::owner_read | fs::perms::owner_write
                                                       | fs::perms::group_read | fs::perms::group_write
                                                       | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(catalogue.folder(), folderMode);
    ProcessResult result = testkit::runAsReader(std::string(MORVANE_BUILD_DIR) + "/morvane-search",
                                                {"--data", catalogue.folder(), "band-names", "ban"}, {cache.setting()});
    // Gives the owner full rights again, so that the caller can read the page and the temporary
    // folder can be removed. The result is held in a variable to let this happen after the run.
    fs::permissions(catalogue.folder(), fs::perms::owner_all);
    return result;
}

// As octal modes these two are 0111 and 0444, and joined they are 0555, a folder that can be
// listed and entered but not written into.
constexpr std::filesystem::perms kSearchableByAll =
    std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec | std::filesystem::perms::others_exec;
constexpr std::filesystem::perms kReadableByAll =
    std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

TEST(MorvaneSearch, catalogueFolderNotWritable_itsResultPageOpenToAll_isWrittenInPlace)
{
    // 0555, and 0111, where the reader may not even list the folder.
    for (const std::filesystem::perms folderMode : {kReadableByAll | kSearchableByAll, kSearchableByAll}) {
        SCOPED_TRACE(static_cast<int>(folderMode));
        TempCatalogue catalogue("band");
        // Something has to be there to write over: in a read-only folder a new file cannot be
        // made, but an existing one that is open to all can be rewritten.
        catalogue.write("result.html", "an earlier search's page\r\n");
        const testkit::ReaderCache cache;
        const ProcessResult result = searchSharedCatalogue(catalogue, folderMode, cache);

        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "2 Matches Found\n");
        EXPECT_EQ(result.err, "") << "the page is where the catalogue's own is";
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-ban.html")));
        // The reader's own folder is only the second choice. As long as the catalogue's page can
        // be written, nothing may be made in the cache.
        EXPECT_TRUE(std::filesystem::is_empty(cache.folder()));
    }
}

TEST(MorvaneSearch, catalogueFolderNotWritable_itsResultPageOpenToAll_butAnotherSearchWritesIt_isAlreadyOpen)
{
    TempCatalogue catalogue("band");
    catalogue.write("result.html", "another search's page\r\n");
    // The lock is taken before the folder becomes read-only. The search must then report the page
    // as open and not turn to the reader's cache, which would leave two pages for one catalogue.
    const FileLock otherSearch(catalogue.path("result.html"));
    const testkit::ReaderCache cache;
    const ProcessResult result = searchSharedCatalogue(catalogue, kReadableByAll | kSearchableByAll, cache);

    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err, "File already open. Please reinstall program\n");
    EXPECT_EQ(catalogue.read("result.html"), "another search's page\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(cache.folder())) << "the catalogue's page is the one, written or not";
}

// What may stand where a folder of the reader's own for results should be: the search names it,
// and why it was refused, so that the reader can put it right.
struct StandInCase {
    const char* name;
    // Planted by another user than the reader: root, the only one who can give a folder away.
    bool byAnotherUser;
    // Plants it in `cache`, where `own` is the catalogue's folder; answers the folder refused.
    std::function<std::string(const testkit::ReaderCache& cache, const std::string& own)> plant;
    // The words that stand in the message between the refused folder and the advice to remove it,
    // without a full stop.
    const char* why;
};

const StandInCase kStandIns[] = {
    {"the cache's morvane folder a link", false,
     [](const testkit::ReaderCache& cache, const std::string&) {
         // The target is a folder that exists, so the refusal can only be about the link and not
         // about what it leads to.
         std::filesystem::create_directory_symlink("/tmp", cache.path("morvane"));
         return cache.path("morvane");
     },
     "it is a symbolic link"},
    {"the catalogue's own folder open to its group", false,
     [](const testkit::ReaderCache&, const std::string& own) {
         // Makes the missing parents too, so the refusal concerns the innermost folder, the only
         // one given the extra write permission.
         std::filesystem::create_directories(own);
         std::filesystem::permissions(own, std::filesystem::perms::group_write, std::filesystem::perm_options::add);
         return own;
     },
     "it is a folder that other users may write into"},
    {"the cache's morvane folder another user's", true,
     [](const testkit::ReaderCache& cache, const std::string&) {
         std::filesystem::create_directory(cache.path("morvane"));
         return cache.path("morvane");
     },
     "it is a folder of another user"},
};

TEST(MorvaneSearch, catalogueFolderNotWritable_readersFolderRefused_namesThatFolderAndWhy)
{
    for (const StandInCase& c : kStandIns) {
        // Skips just this case; the others still run without root.
        if (c.byAnotherUser && ::geteuid() != 0) {
            continue;
        }
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        std::filesystem::permissions(catalogue.folder(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        const testkit::ReaderCache cache;
        const std::string own = readerResultFolder(catalogue.folder()).value();
        std::string refused;
        if (c.byAnotherUser) {
            refused = c.plant(cache, own);
        } else {
            // The block limits its life: what is planted inside belongs to the reader, and the
            // test has its own rights back before the search is run. In the other branch the
            // folder stays root's.
            const testkit::ReaderFileAccess asReader;
            refused = c.plant(cache, own);
        }
        const ProcessResult result = searchReadOnly(catalogue.folder(), {cache.setting()});

        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Cannot write the result page \"result.html\" into the catalogue folder \""
                                  + catalogue.folder() + "\": permission denied; nor into your results folder \""
                                  + refused + "\": " + c.why
                                  + ". Remove it or move it away, and the next search makes the folder anew.\n");
        EXPECT_FALSE(catalogue.exists("result.html"));

        // Follows the advice in the message. Where the refused entry is a link, remove_all takes
        // away the link itself and leaves its target, /tmp, alone.
        std::filesystem::remove_all(refused);
        // The second run shows that the advice is enough: the folder is made anew and the page
        // lands in it.
        const ProcessResult next = searchReadOnly(catalogue.folder(), {cache.setting()});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(sameBytes(testkit::readBytes(own + "/result.html"), golden("band-ban.html")));
    }
}

TEST(MorvaneSearch, catalogueFolderOfANonAsciiName_isNamedInUtf8)
{
    TempCatalogue outer;
    const std::string folder = outer.path("Zo\xC3\xAB's catalogue");
    namespace fs = std::filesystem;
    fs::copy(testkit::sourcePath("fixtures/band"), folder, fs::copy_options::recursive);
    fs::permissions(outer.folder(), fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    // With the cache closed as well, the search has to fail, and the failure message is where the
    // catalogue folder is named.
    const testkit::ReaderCache closed(testkit::ReaderCache::Access::Closed);
    const ProcessResult result = searchReadOnly(folder, {closed.setting()});

    EXPECT_EQ(result.exitCode, 4);
    // Only the start is compared, up to the reason, as this case is about the bytes of the
    // folder's name.
    EXPECT_TRUE(result.err.starts_with("Cannot write the result page \"result.html\" into the catalogue folder \""
                                       + folder + "\": permission denied."))
        << result.err;
}

struct WordsCase {
    const char* name;
    std::string listLine;  // names a folder, or nothing that can be opened
    std::string errorText; // all that stderr says
};

TEST(MorvaneSearch, failureWords_areUtf8_andALongNameIsShortenedWithAnEllipsis)
{
    // 150 + 1 + 60 makes 211 characters. The message keeps the first 100 and the last 99, here 38
    // + 1 + 60, with the ellipsis between them, so a shortened name is 200 characters long.
    const std::string longFolder = std::string(150, 'x') + "/" + std::string(60, 'y');
    // 1 << 20 is 1,048,576 characters, far beyond what a file name may have.
    const std::string longLine(1 << 20, 'z');
    const WordsCase cases[] = {
        {"a name in the code page", "caf\xE9", "Cannot read \"caf\xC3\xA9\": it is a folder, not a file.\n"},
        {"a long name", longFolder,
         "Cannot read \"" + std::string(100, 'x') + "\xE2\x80\xA6" + std::string(38, 'x') + "/" + std::string(60, 'y')
             + "\": it is a folder, not a file.\n"},
        {"a list line of a megabyte", longLine,
         "Cannot read \"" + std::string(100, 'z') + "\xE2\x80\xA6" + std::string(99, 'z')
             + "\": File name too long.\n"},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        // The two other names become real folders, which gives them their reason, "a folder, not a
        // file". The megabyte name cannot be created, and its reason comes from the system.
        if (c.listLine != longLine) {
            catalogue.makeFolder(c.listLine);
        }
        catalogue.write("bandfilelist.txt", "a.html\r\n" + c.listLine + "\r\n");
        const ProcessResult result = search(catalogue, "band-names", "ban");
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.err, c.errorText);
    }
}

TEST(MorvaneSearch, memoryRunningOutForAPage_isAFailureThatNamesIt_notAnAbort)
{
#ifdef MORVANE_SHADOW_SANITIZER
    // Leaves the test here, so the limited run below is not tried in such a build.
    GTEST_SKIP() << "a sanitizer's shadow memory takes more address space than the limit leaves";
#endif
    TempCatalogue catalogue("band");
    // Within the largest page allowed, beyond the memory the program may take.
    catalogue.makeSparse("big.html", std::uint64_t{200} << 20);
    catalogue.write("bandfilelist.txt", "a.html\r\nbig.html\r\n");
    // The limit on address space is 150 << 20, or 157,286,400 bytes, less than the page of 200
    // MiB. The "--" ends prlimit's own options, so that --data reaches morvane-search.
    const ProcessResult result =
        testkit::runExecutable("prlimit", {"--as=" + std::to_string(std::uint64_t{150} << 20), "--",
                                           std::string(MORVANE_BUILD_DIR) + "/morvane-search", "--data",
                                           catalogue.folder(), "band-names", "ban"});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Cannot read \"big.html\": there is not enough memory.\n");
}

TEST(MorvaneSearch, helpAndVersionPrintAndSucceed)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProcessResult help = runProgram("morvane-search", {option});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.starts_with("Usage: morvane-search [--data DIR] [--json] [--jobs N] SCOPE TEXT\n"));
        // The line feed at the front ties the match to the start of a line, so the same words
        // within a sentence would not do.
        EXPECT_NE(help.out.find("\n  --jobs N     read the pages on N threads"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\nSCOPE is one of: band-names, personnel, discographies, compilations, all-text\n"),
                  std::string::npos)
            << help.out;
    }
    const ProcessResult version = runProgram("morvane-search", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "morvane-search 1.0.0\n");
}

} // namespace
} // namespace morvane
