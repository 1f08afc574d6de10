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

TEST(MorvaneProgram, unknownArguments_endAtOnceWithAnError)
{
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--colour"}, "an unknown option"},
        {{"--data"}, "the option without its folder"},
        {{"catalogue"}, "a folder named without the option"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        const testing::ProcessResult result = testing::runProgram("morvane", row.args);
        EXPECT_EQ(result.exitCode, 1);
    }
}

} // namespace
} // namespace morvane
