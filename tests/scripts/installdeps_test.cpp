#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testkit::ProcessResult;

// Who runs the script, and what the machine has.
struct Machine {
    bool root;
    bool sudo;
    std::vector<std::string> missing; // packages dpkg does not report installed
};

// scripts/install-deps run on a machine made of stand-ins: a dpkg-query that knows which packages
// are installed, an id that says who runs it, and an apt-get (and sudo, when the machine has one)
// that only note how they were called. The search path holds nothing else but bash's helpers.
class InstallDepsTest : public testing::Test {
protected:
    ProcessResult run(const Machine& machine, const std::vector<std::string>& groups = {})
    {
        tools.remove("bin");
        tools.remove("calls");
        const std::string bin = tools.path("bin");
        fs::create_directories(bin);
        std::string query = "#!/bin/sh\ncase \"$3\" in\n";
        for (const std::string& package : machine.missing) {
            query += "    " + package + ") exit 1 ;;\n";
        }
        query += "esac\nprintf 'install ok installed'\n";
        tool("dpkg-query", query);
        tool("id", machine.root ? "#!/bin/sh\necho 0\n" : "#!/bin/sh\necho 1000\n");
        tool("apt-get", "#!/bin/sh\necho \"apt-get $* (DEBIAN_FRONTEND=$DEBIAN_FRONTEND)\" >> " + calls() + "\n");
        if (machine.sudo) {
            // As sudo does, the command gets an environment of its own, not the caller's.
            tool("sudo", "#!/bin/sh\necho sudo >> " + calls() + "\nexec env -i PATH=\"$PATH\" \"$@\"\n");
        }
        for (const char* helper : {"grep", "env"}) {
            fs::create_symlink(fs::path("/usr/bin") / helper, fs::path(bin) / helper);
        }
        std::vector<std::string> args = {MORVANE_SOURCE_DIR "/scripts/install-deps"};
        args.insert(args.end(), groups.begin(), groups.end());
        return testkit::runExecutable("/bin/bash", args, {"PATH=" + bin, "DEBIAN_FRONTEND=teletype"});
    }

    // What apt-get and sudo were asked, one call a line.
    std::string calledTools() const { return tools.exists("calls") ? tools.read("calls") : ""; }

private:
    void tool(const std::string& name, const std::string& script)
    {
        tools.write("bin/" + name, script);
        fs::permissions(tools.path("bin/" + name), fs::perms::owner_all);
    }

    std::string calls() const { return tools.path("calls"); }

    testkit::TempCatalogue tools;
};

TEST_F(InstallDepsTest, asRoot_installsOnlyTheMissingPackagesWithAptGet)
{
    const ProcessResult result = run({.root = true, .sudo = false, .missing = {"cmake", "time"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Installing: cmake time\n");
    EXPECT_EQ(calledTools(), "apt-get update -q (DEBIAN_FRONTEND=teletype)\n"
                             "apt-get install -y -q cmake time (DEBIAN_FRONTEND=noninteractive)\n");
}

TEST_F(InstallDepsTest, asAReaderWithSudo_installsThroughSudoWithoutQuestions)
{
    const ProcessResult result = run({.root = false, .sudo = true, .missing = {"cmake", "time"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "Installing: cmake time\n");
    EXPECT_EQ(calledTools(), "sudo\napt-get update -q (DEBIAN_FRONTEND=)\n"
                             "sudo\napt-get install -y -q cmake time (DEBIAN_FRONTEND=noninteractive)\n");
}

struct NoSudoCase {
    std::vector<std::string> groups;
    const char* missing; // of cmake and lintian, those the groups ask for
    const char* asRoot;
};

TEST_F(InstallDepsTest, asAReaderWithoutSudo_saysInOneLineWhatToRunAsRootAndFails)
{
    const NoSudoCase cases[] = {
        {{}, "cmake", "make deps"},
        {{"fuzz"}, "cmake", "scripts/install-deps fuzz"},
        {{"clang", "package"}, "cmake lintian", "scripts/install-deps clang package"},
    };
    for (const NoSudoCase& c : cases) {
        SCOPED_TRACE(c.asRoot);
        const ProcessResult result = run({.root = false, .sudo = false, .missing = {"cmake", "lintian"}}, c.groups);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "Missing packages: " + std::string(c.missing) + ". Without sudo, run as root: su -c '"
                                  + std::string(c.asRoot) + "' (or " + c.asRoot + " in a root shell).\n");
        EXPECT_EQ(calledTools(), "");
    }
}

TEST_F(InstallDepsTest, nothingMissing_asksNobodyAndSucceedsWithoutAWord)
{
    for (const Machine& machine :
         {Machine{.root = true, .sudo = false, .missing = {}}, Machine{.root = false, .sudo = false, .missing = {}}}) {
        SCOPED_TRACE(machine.root ? "root" : "reader without sudo");
        const ProcessResult result = run(machine, {"fuzz", "package"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out + result.err, "");
        EXPECT_EQ(calledTools(), "");
    }
}

TEST_F(InstallDepsTest, unknownGroup_isRefusedBeforeAnythingIsAsked)
{
    const ProcessResult result = run({.root = true, .sudo = false, .missing = {"cmake"}}, {"fuzzz"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "install-deps: unknown group 'fuzzz' (known: clang, fuzz, package, format, bench)\n");
    EXPECT_EQ(calledTools(), "");
}

} // namespace
} // namespace morvane
