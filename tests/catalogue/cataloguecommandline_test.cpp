// make-catalogue's command line: what it refuses, and how it says so.

#include "generatedcatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace morvane::test {
namespace {

// One run of the program. The expected output is a fragment looked for anywhere in what was
// printed, not the whole text.
struct CommandCase {
    const char* name;
    const char* arguments; // "OUT" stands for a folder that must not come into being
    int exitCode;
    const char* expectedOutput;
};

// The two-folder row names no path after "bad argument:", as the scratch folder's path is not
// known here. "OUT --seed" gives a good folder first, so it also shows that nothing is written
// before the remaining arguments are read.
constexpr std::array<CommandCase, 9> commandCases{{
    {"no folder", "", 1, "no OUT_DIR given"},
    {"scale zero", "--scale 0 OUT", 1, "--scale 0"},
    {"scale not a number", "--scale many OUT", 1, "--scale many"},
    {"scale too large", "--scale 101 OUT", 1, "--scale 101"},
    {"negative seed", "--seed -5 OUT", 1, "--seed -5"},
    {"seed without a number", "OUT --seed", 1, "--seed needs a number"},
    {"two folders", "OUT OUT/second", 1, "bad argument:"},
    {"unknown option", "--colour OUT", 1, "bad argument: --colour"},
    {"help", "--help", 0, "usage: make-catalogue [--seed N] [--scale K] OUT_DIR"},
}};

// The search resumes behind the inserted text, so a replacement that itself contains `from` is not
// replaced again and the loop ends. `from` must not be empty, as an empty text is found at every
// position.
std::string replaceAll(std::string text, std::string_view from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(CatalogueCommandLine, badArgumentsAreRefusedWithTheUsage_helpShowsIt)
{
    for (const auto& command : commandCases) {
        SCOPED_TRACE(command.name);
        const ScratchFolder scratch;
        const auto out = scratch.path() / "out";
        // The quotes keep a path with spaces together; "OUT/second" becomes '.../out'/second,
        // which a shell still reads as one path.
        const auto run = GeneratedCatalogue::run(replaceAll(command.arguments, "OUT", "'" + out.string() + "'"));
        EXPECT_EQ(run.exitCode, command.exitCode);
        EXPECT_NE(run.output.find(command.expectedOutput), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << "a refused command still wrote a folder";
    }
}

TEST(CatalogueCommandLine, anOutputFolderThatIsAFileIsReportedAsAFailure)
{
    const ScratchFolder scratch;
    // A plain file takes the name the folder would need, so the arguments are well formed and the
    // failure comes only when the folder is to be made.
    const auto file = scratch.path() / "taken";
    std::ofstream(file) << "not a folder\n";

    const auto run = GeneratedCatalogue::run("'" + file.string() + "'");

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("cannot create the folder"), std::string::npos) << run.output;
}

} // namespace
} // namespace morvane::test
