/*
 * Runs the built `morvane` program as a separate process and checks its exit code and what it
 * prints. The cases are those in which it answers and ends without opening a window: help, version
 * and arguments it refuses.
 */
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(MorvaneProgram, version_namesTheProgramAndItsVersion)
{
    const testing::ProcessResult result = testing::runProgram("morvane", {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "morvane 1.0.0\n");
}

TEST(MorvaneProgram, help_namesTheDataOption)
{
    const testing::ProcessResult result = testing::runProgram("morvane", {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("--data <DIR>"), std::string::npos) << result.out;
}

TEST(MorvaneProgram, helpAndVersion_answerWithoutADesktop_inTheirShortFormsToo)
{
    // No display to connect to: the windowed application would end the program at its start.
    const testing::EnvironmentChanges noDesktop{"QT_QPA_PLATFORM=xcb", "DISPLAY", "WAYLAND_DISPLAY"};
    // Only the start of the output is compared, so one table serves both the version, given as its
    // full line, and the help, given by its first word.
    const struct {
        const char* option;
        const char* printedStart;
    } cases[] = {
        {"--version", "morvane 1.0.0\n"},
        {"-v", "morvane 1.0.0\n"},
        {"--help", "Usage: "},
        {"-h", "Usage: "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.option);
        const testing::ProcessResult result = testing::runProgram("morvane", {row.option}, noDesktop);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.out.starts_with(row.printedStart)) << result.out;
    }
    const testing::ProcessResult help = testing::runProgram("morvane", {"--help"}, noDesktop);
    // The spaces around the option names are part of the match, so a short and a long form must
    // stand together on one line of the help.
    for (const char* line : {"morvane [options]\n", "  -h, --help ", "  -v, --version ", "  --data <DIR> "}) {
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " in " << help.out;
    }
}

TEST(MorvaneProgram, unknownArguments_endAtOnceWithAnError_thatNamesWhatWasNotUnderstood)
{
    // Where only a quoted name is given, the rest of the sentence is left open; the other rows fix
    // the whole line. In "--data=/tmp extra" the folder is accepted and the error is about the
    // surplus word. An empty folder gets the same message in both spellings.
    const struct {
        std::vector<std::string> args;
        const char* why;
        const char* error; // a part of what stderr says
    } cases[] = {
        {{"--colour"}, "an unknown option", "'colour'"},
        {{"--data"}, "the option without its folder", "'--data'"},
        {{"catalogue"}, "a folder named without the option", "morvane: unknown argument 'catalogue'\n"},
        {{"--data=/tmp", "extra"}, "an argument too many", "morvane: unknown argument 'extra'\n"},
        {{"--data="}, "an empty folder in the option", "morvane: the option --data names no folder\n"},
        {{"--data", ""}, "an empty folder after the option", "morvane: the option --data names no folder\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const testing::ProcessResult result = testing::runProgram("morvane", row.args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(row.error), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace morvane
