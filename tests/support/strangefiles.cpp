/*
 * Makes the file inside the test's own folder when running as root, and otherwise answers the path
 * of one the system already has.
 */
#include "tests/support/strangefiles.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace morvane::testkit {

std::string zeroDevice(const TempCatalogue& place, const std::string& name)
{
    if (::geteuid() != 0) {
        return "/dev/zero";
    }
    const std::string device = place.path(name);
    // On Linux, character device 1, 5 is the zero device.
    EXPECT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0) << device;
    return device;
}

std::string othersFile(const TempCatalogue& place, const std::string& name, const std::string& bytes)
{
    if (::geteuid() != 0) {
        return "/etc/passwd";
    }
    place.write(name, bytes);
    const passwd* nobody = ::getpwnam("nobody");
    EXPECT_NE(nobody, nullptr);
    // EXPECT_NE lets the function go on, so a null entry must be kept from the chown.
    if (nobody != nullptr) {
        EXPECT_EQ(::chown(place.path(name).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    return place.path(name);
}

} // namespace morvane::testkit
