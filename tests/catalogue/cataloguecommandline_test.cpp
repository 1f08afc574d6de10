// make-catalogue's command line: what it refuses, and how it says so.

#include "engine/match/matcher.h"
#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::ProcessResult;
using testkit::runProgram;
using testkit::TempCatalogue;

// Runs make-catalogue as a program and checks its exit code, both of its output streams and what
// it leaves on disk. A table of argument lists drives the first test, and each row gets a scratch
// folder of its own, so a folder left by one run cannot be mistaken for the work of the next. The
// second test covers a single well-formed argument that still cannot become a folder.
struct CommandCase {
    const char* name;
    std::vector<std::string> arguments; // "OUT" stands for a folder that must not come into being
    int exitCode;
    bool onStandardOutput; // the words and the usage; the other stream stays empty
    const char* expectedOutput;
};

const std::vector<CommandCase> commandCases{
    {"no folder", {}, 1, false, "no OUT_DIR given"},
    {"scale zero", {"--scale", "0", "OUT"}, 1, false, "--scale 0"},
    {"scale not a number", {"--scale", "many", "OUT"}, 1, false, "--scale many"},
    {"scale too large", {"--scale", "101", "OUT"}, 1, false, "--scale 101"},
    {"negative seed", {"--seed", "-5", "OUT"}, 1, false, "--seed -5"},
    {"seed without a number", {"OUT", "--seed"}, 1, false, "--seed needs a number"},
    {"two folders", {"OUT", "OUT/second"}, 1, false, "bad argument:"},
    {"unknown option", {"--colour", "OUT"}, 1, false, "bad argument: --colour"},
    {"help", {"--help"}, 0, true, "usage: make-catalogue [--seed N] [--scale K] OUT_DIR"},
};

TEST(CatalogueCommandLine, badArgumentsAreRefusedWithTheUsage_helpShowsIt)
{
    for (const auto& command : commandCases) {
        SCOPED_TRACE(command.name);
        const TempCatalogue scratch;
        std::vector<std::string> arguments;
        for (const auto& argument : command.arguments) {
            // The replacement also reaches inside an argument: "OUT/second" becomes a path below
            // the same scratch "out", so the exists check further down notices a folder made for
            // either argument.
            arguments.push_back(replacedAll(argument, "OUT", scratch.path("out")));
        }
        const ProcessResult run = runProgram("make-catalogue", arguments);
        const std::string& output = command.onStandardOutput ? run.out : run.err;
        EXPECT_EQ(run.exitCode, command.exitCode);
        EXPECT_NE(output.find(command.expectedOutput), std::string::npos) << output;
        EXPECT_NE(output.find("usage:"), std::string::npos) << output;
        // The stream not chosen above must be empty, which catches a usage text printed to both.
        EXPECT_EQ(command.onStandardOutput ? run.err : run.out, "");
        EXPECT_FALSE(scratch.exists("out")) << "a refused command still wrote a folder";
    }
}

TEST(CatalogueCommandLine, anOutputFolderThatIsAFileIsReportedAsAFailure)
{
    const TempCatalogue scratch;
    // A plain file already holds the name, so creating the folder fails without relying on access
    // rights.
    scratch.write("taken", "not a folder\n");

    const ProcessResult run = runProgram("make-catalogue", {scratch.path("taken")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot create the folder"), std::string::npos) << run.err;
}

} // namespace
} // namespace morvane
