#include "tests/support/desktopsession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace morvane {
namespace {

// What Qt, the graphics driver and the program keep for the user goes where these name: inside
// the build folder, never into the home of whoever runs the tests.
TEST(TestFolders, homeAndEveryXdgFolderOfTheUser_lieInsideTheBuildFolder)
{
    for (const char* name : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        SCOPED_TRACE(name);
        const char* folder = std::getenv(name);
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(std::string(folder).starts_with(MORVANE_BUILD_DIR "/tests/")) << folder;
    }
}

// The window manager writes its log as it starts, into the cache folder of the home it was given.
TEST(TestFolders, theDesktopsWindowManager_writesItsLogIntoTheDesktopsOwnHome)
{
    if (!testkit::desktopMissing().empty()) {
        GTEST_SKIP() << testkit::desktopMissing();
    }
    const std::string home = testkit::desktopHome();
    ASSERT_FALSE(home.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(home + "/.cache/openbox/openbox.log"));
}

} // namespace
} // namespace morvane
