#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <memory>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testkit::ProcessResult;
using testkit::TempCatalogue;

// A tool of the project that a developer runs by hand: a script of the source tree or a benchmark
// of the build.
struct Tool {
    const char* name;
    const char* script; // its path in the source tree, or nullptr for a benchmark of the build
    const char* usage;  // what --help begins its answer with
    int notUnderstood;  // the exit status for an argument it does not understand
};

const Tool kTools[] = {
    {"install-deps", "scripts/install-deps", "usage: scripts/install-deps", 2},
    {"check-package", "scripts/check-package", "usage: scripts/check-package", 2},
    {"take-screenshots", "scripts/take-screenshots", "usage: scripts/take-screenshots", 2},
    {"render-icons", "shell/resources/icons/render-icons", "usage: shell/resources/icons/render-icons", 2},
    {"draw-pictures", "catalogue/assets/draw-pictures.py", "usage: catalogue/assets/draw-pictures.py", 2},
    {"scope_bench", nullptr, "usage: scope_bench", 2},
    {"window_bench", nullptr, "usage: window_bench", 2},
    {"bandfinder_bench", nullptr, "usage: bandfinder_bench", 2},
    // Google Benchmark's own main reads its command line.
    {"matching_bench", nullptr, "benchmark [--benchmark_list_tests", 1},
};

bool built(const Tool& tool)
{
    if (tool.script != nullptr) {
        return true;
    }
    const std::string benchmarks = "," MORVANE_BENCHMARKS ",";
    return benchmarks.find("," + std::string(tool.name) + ",") != std::string::npos;
}

// Every path below `folder`.
std::set<std::string> contentsOf(const std::string& folder)
{
    std::set<std::string> contents;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        contents.insert(fs::relative(entry.path(), folder).string());
    }
    return contents;
}

// A tool run in a scratch tree of its own: a script copied into it at its place in the source
// tree, so that whatever it writes relative to itself lands there too; the tree is also the
// folder the tool starts in and its temporary folder.
class ToolUsageTest : public testing::Test {
protected:
    ProcessResult run(const Tool& tool, const std::vector<std::string>& args)
    {
        scratch = std::make_unique<TempCatalogue>();
        scratch->makeFolder("tmp");
        std::string program = std::string(MORVANE_BUILD_DIR) + "/bench/" + tool.name;
        if (tool.script != nullptr) {
            program = scratch->path(tool.script);
            fs::create_directories(fs::path(program).parent_path());
            fs::copy_file(std::string(MORVANE_SOURCE_DIR) + "/" + tool.script, program);
        }
        before = contentsOf(scratch->folder());
        std::vector<std::string> command = {"-C", scratch->folder(), program};
        command.insert(command.end(), args.begin(), args.end());
        return testkit::runExecutable("env", command, {"TMPDIR=" + scratch->path("tmp")});
    }

    // What the run left in the scratch tree that was not there before it.
    std::set<std::string> written() const
    {
        std::set<std::string> added;
        for (const std::string& path : contentsOf(scratch->folder())) {
            if (!before.contains(path)) {
                added.insert(path);
            }
        }
        return added;
    }

    std::unique_ptr<TempCatalogue> scratch;
    std::set<std::string> before;
};

TEST_F(ToolUsageTest, help_printsTheUsage_andRunsAndWritesNothing)
{
    for (const Tool& tool : kTools) {
        if (!built(tool)) {
            continue;
        }
        SCOPED_TRACE(tool.name);
        const ProcessResult result = run(tool, {"--help"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.out.starts_with(tool.usage)) << result.out;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(written(), std::set<std::string>{});
    }
}

TEST_F(ToolUsageTest, argumentNotUnderstood_isNamedOnStandardError_andNothingIsRunOrWritten)
{
    for (const Tool& tool : kTools) {
        if (!built(tool)) {
            continue;
        }
        SCOPED_TRACE(tool.name);
        const ProcessResult result = run(tool, {"--no-such-option"});
        EXPECT_EQ(result.exitCode, tool.notUnderstood) << result.err;
        EXPECT_NE(result.err.find("--no-such-option"), std::string::npos) << result.err;
        EXPECT_EQ(written(), std::set<std::string>{});
    }
}

// The benchmarks' own options, given what they cannot take.
struct BadValue {
    const char* tool;
    std::vector<std::string> args;
    const char* said;
};

const BadValue kBadValues[] = {
    {"scope_bench", {"--runs", "0"}, "--runs takes a whole number from 1, not '0'"},
    {"scope_bench", {"--scales", "1,ten"}, "--scales takes a whole number from 1, not 'ten'"},
    {"scope_bench", {"--out"}, "--out needs its FILE"},
    {"bandfinder_bench", {"--rounds", "-3"}, "--rounds takes a whole number from 1, not '-3'"},
    {"bandfinder_bench", {"--scale", "2x"}, "--scale takes a whole number from 1, not '2x'"},
    {"window_bench", {"--texts", "common,odd"}, "--texts takes common,rare,large, not 'odd'"},
    {"window_bench", {"--scopes", "everything"}, "--scopes takes band-names,"},
    {"window_bench", {"--limit", ""}, "--limit takes a whole number from 1, not ''"},
};

TEST_F(ToolUsageTest, benchmarkOptionGivenWhatItCannotTake_isSaidWithTheUsage_andNothingIsRunOrWritten)
{
    for (const BadValue& bad : kBadValues) {
        const Tool tool{bad.tool, nullptr, "", 2};
        if (!built(tool)) {
            continue;
        }
        SCOPED_TRACE(std::string(bad.tool) + " " + bad.said);
        const ProcessResult result = run(tool, bad.args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.starts_with(std::string(bad.tool) + ": " + bad.said)) << result.err;
        EXPECT_NE(result.err.find("\nusage: " + std::string(bad.tool)), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(written(), std::set<std::string>{});
    }
}

} // namespace
} // namespace morvane
