/*
 * Runs the source tree's make run with no display to show a window on, and checks that it fails
 * with its advice before it creates the build folder it was given.
 */
#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(MakeRun, withoutADisplay_saysSoInOneLineWithTheWayToRunIt_beforeInstallingOrBuildingAnything)
{
    const testkit::TempCatalogue scratch;
    const std::string buildFolder = scratch.path("build");
    // An outer make hands its flags down in MAKEFLAGS and MFLAGS, which could change what this one
    // prints.
    const testkit::ProcessResult result =
        testkit::runExecutable("make", {"-s", "-C", MORVANE_SOURCE_DIR, "run", "BUILD_DIR=" + buildFolder},
                               {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "MAKEFLAGS", "MFLAGS"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("make run: there is no display to show the window on (DISPLAY is not set); "
                                       "without a desktop, run it in a virtual one: xvfb-run -a make run\n"))
        << result.err;
    EXPECT_FALSE(scratch.exists("build")) << "nothing was built";
}

} // namespace
} // namespace morvane
