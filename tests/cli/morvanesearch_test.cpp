#include "tests/support/golden.h"
#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace morvane {
namespace {

using testing::golden;
using testing::ProcessResult;
using testing::runProgram;
using testing::sameBytes;
using testing::TempCatalogue;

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
        TempCatalogue catalogue(c.fixture);
        const ProcessResult result = search(catalogue, c.scope, c.text);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, c.printed);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(c.goldenPage)));
    }
}

TEST(MorvaneSearch, printsTheCountLabelForNoneAndForOne)
{
    TempCatalogue catalogue("band");
    EXPECT_EQ(search(catalogue, "band-names", "nothing like it").out, "0 Matches Found\n");
    EXPECT_EQ(search(catalogue, "band-names", "altar2").out, "1 Match Found\n");
}

TEST(MorvaneSearch, convertsTheTypedTextToTheCataloguesCodePage)
{
    TempCatalogue catalogue;
    catalogue.write("bandfilelist.txt", "a.html\r\n");
    catalogue.write("a.html", "<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html#m\">Mot\xD6rhund</a>\r\n"
                              "<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html#o\">&#937;mega</a>\r\n");
    EXPECT_EQ(search(catalogue, "band-names", "motörhund").out, "1 Match Found\n");
    const ProcessResult omega = search(catalogue, "band-names", "Ωmega");
    EXPECT_EQ(omega.out, "1 Match Found\n");
    EXPECT_NE(catalogue.read("result.html").find("Search Results for \"&#937;mega\" in:- Band Names"),
              std::string::npos);
}

struct ExitCase {
    const char* name;
    std::vector<std::string> args; // "DATA" stands for the catalogue folder
    int exitCode;
    const char* errorText;         // a part of what stderr says; "" for nothing at all
};

const ExitCase kExitCases[] = {
    {"too short", {"--data", "DATA", "band-names", "ab"}, 1, "Search string must be greater than 2 characters.\n"},
    {"two letters and a space is long enough", {"--data", "DATA", "band-names", "ab "}, 0, ""},
    {"three spaces are long enough", {"--data", "DATA", "band-names", "   "}, 0, ""},
    {"unknown scope", {"--data", "DATA", "bands", "text"}, 1, "unknown scope 'bands'"},
    {"missing text", {"--data", "DATA", "band-names"}, 1, "expected SCOPE and TEXT"},
    {"unknown option", {"--colour", "band-names", "text"}, 1, "unknown option '--colour'"},
    {"not UTF-8", {"--data", "DATA", "band-names", "\xFF\xFE\xFD"}, 1, "not valid UTF-8"},
    {"missing list", {"--data", "DATA/comps", "band-names", "text"}, 2, "File not found. Please reinstall program\n"},
    {"list naming the result page", {"--data", "DATA/loop", "band-names", "text"}, 3,
     "File already open. Please reinstall program\n"},
    {"missing data folder", {"--data", "DATA/nowhere", "band-names", "text"}, 4,
     "Cannot read \"bandfilelist.txt\": its folder does not exist.\n"},
};

TEST(MorvaneSearch, exitCodeAndMessageNameTheFailure)
{
    TempCatalogue catalogue("band");
    catalogue.makeFolder("comps");
    catalogue.write("loop/bandfilelist.txt", "result.html\r\n");
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        for (std::string& arg : args) {
            if (arg.starts_with("DATA")) {
                arg = catalogue.folder() + arg.substr(4);
            }
        }
        const ProcessResult result = runProgram("morvane-search", args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        if (*c.errorText == '\0') {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(c.errorText), std::string::npos) << result.err;
        }
    }
}

TEST(MorvaneSearch, catalogueFolderNotWritable_saysSoAndNamesTheWayToAWritableCopy)
{
    TempCatalogue catalogue("band");
    namespace fs = std::filesystem;
    // Readable and open to everyone, writable by no one but root.
    fs::permissions(catalogue.folder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                            | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const ProcessResult result = testing::runAsReader(std::string(MORVANE_BUILD_DIR) + "/morvane-search",
                                                      {"--data", catalogue.folder(), "band-names", "ban"});
    fs::permissions(catalogue.folder(), fs::perms::owner_all);

    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Cannot write the result page \"result.html\" into the catalogue folder \""
                              + catalogue.folder()
                              + "\": permission denied. Copy the catalogue folder to a folder you can write to and "
                                "start the program with --data DIR, naming the copy.\n");
    EXPECT_FALSE(catalogue.exists("result.html"));
}

TEST(MorvaneSearch, helpAndVersionPrintAndSucceed)
{
    const ProcessResult help = runProgram("morvane-search", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: morvane-search [--data DIR] SCOPE TEXT\n"));
    EXPECT_NE(help.out.find("\nSCOPE is one of: band-names, personnel, discographies, compilations, all-text\n"),
              std::string::npos)
        << help.out;
    const ProcessResult version = runProgram("morvane-search", {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "morvane-search 1.0.0\n");
}

} // namespace
} // namespace morvane
