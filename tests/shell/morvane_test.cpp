/*
 * Starts the built program as a process of its own and judges it by what a shell would see: the
 * exit code, standard output and standard error. Most tests loop over a table of command lines,
 * with SCOPED_TRACE naming the row that failed. Where kNoDesktop is passed, an answer proves that
 * the command line was dealt with before any connection to a display was needed. Answers asked for
 * end with 0 on standard output, while refusals end with 1 and explain themselves on standard
 * error.
 */
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// No display to connect to: the windowed application would end the program as it starts.
const testkit::EnvironmentChanges kNoDesktop{"QT_QPA_PLATFORM=xcb", "DISPLAY", "WAYLAND_DISPLAY"};

TEST(MorvaneProgram, version_namesTheProgramAndItsVersion)
{
    const testkit::ProcessResult result = testkit::runProgram("morvane", {"--version"});
    EXPECT_EQ(result.exitCode, 0);
    // The whole output is compared, line end included, so one more word or line on standard output
    // fails the test.
    EXPECT_EQ(result.out, "morvane 1.0.0\n");
}

TEST(MorvaneProgram, help_namesTheDataOption)
{
    const testkit::ProcessResult result = testkit::runProgram("morvane", {"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("--data <DIR>"), std::string::npos) << result.out;
}

TEST(MorvaneProgram, helpAndVersion_answerWithoutADesktop_inTheirShortFormsToo)
{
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
        const testkit::ProcessResult result = testkit::runProgram("morvane", {row.option}, kNoDesktop);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // Only the start is compared: for the version that is the whole text, while the help goes
        // on after "Usage: ".
        EXPECT_TRUE(result.out.starts_with(row.printedStart)) << result.out;
    }
    const testkit::ProcessResult help = testkit::runProgram("morvane", {"--help"}, kNoDesktop);
    // The two leading spaces and the space after each option are part of what is looked for, so
    // the layout of the list is checked along with the names.
    for (const char* line : {"morvane [options]\n", "  -h, --help ", "  -v, --version ", "  --data <DIR> "}) {
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " in " << help.out;
    }
}

TEST(MorvaneProgram, withoutADesktop_aWrongCommandLineIsNamed_inALineAndOneThatPointsAtTheHelp)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "morvane: Unknown option 'bogus'.\n"},
        {{"extra-arg"}, "morvane: unknown argument 'extra-arg'\n"},
        {{"--data"}, "morvane: Missing value after '--data'.\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.error);
        const testkit::ProcessResult result = testkit::runProgram("morvane", row.args, kNoDesktop);
        EXPECT_EQ(result.exitCode, 1);
        // Standard output stays empty on an error, so a script that reads it never takes a message
        // for an answer.
        EXPECT_EQ(result.out, "");
        // Both lines are compared whole. For `--bogus` standard error is "morvane: Unknown option
        // 'bogus'." and then the line that points at the help, with nothing from the toolkit
        // around them.
        EXPECT_EQ(result.err, std::string(row.error) + "Run 'morvane --help' for the options it takes.\n");
    }
}

TEST(MorvaneProgram, helpAll_answersWithoutADesktop_namingTheToolkitsOptionsToo)
{
    const testkit::ProcessResult help = testkit::runProgram("morvane", {"--help-all"}, kNoDesktop);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    for (const char* line : {"  --data <DIR> ", "  --platform <name> ", "  --style <style> ", "  --reverse "}) {
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " in " << help.out;
    }
    const testkit::ProcessResult shortHelp = testkit::runProgram("morvane", {"--help"}, kNoDesktop);
    EXPECT_EQ(shortHelp.out.find("--platform"), std::string::npos) << "only with --help-all";
    EXPECT_NE(shortHelp.out.find("  --help-all "), std::string::npos) << shortHelp.out;
}

TEST(MorvaneProgram, withoutADisplay_saysSoInOneLine_withTheWayToRunItInAVirtualOne)
{
    // The full path is needed here because the message repeats the program's path in the command
    // it proposes, so the same string starts the program and builds the expected text.
    const std::string program = std::string(MORVANE_BUILD_DIR) + "/morvane";
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{}, "no arguments"},
        {{"--data", "/nonexistent"}, "a catalogue"},
        {{"-platform", "xcb"}, "the X11 window system asked for with the toolkit's own option"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const testkit::ProcessResult result = testkit::runExecutable(program, row.args, kNoDesktop);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "morvane: there is no display to show the window on (DISPLAY is not set); without a "
                              "desktop, run it in a virtual one: xvfb-run -a "
                                  + program + "\n");
    }
}

TEST(MorvaneProgram, unknownArguments_endAtOnceWithAnError_thatNamesWhatWasNotUnderstood)
{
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
    // No changes to the environment are passed here, so the refusal has to come whether or not the
    // tests run on a desktop.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const testkit::ProcessResult result = testkit::runProgram("morvane", row.args);
        EXPECT_EQ(result.exitCode, 1);
        // A part is enough, as the first two rows check just the quoted name and leave the wording
        // around it open; the other rows hold a full line.
        EXPECT_NE(result.err.find(row.error), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace morvane
