#include "shell/web/desktopopener.h"

#include "shell/web/networkisolation.h"
#include "tests/support/forkedchild.h"
#include "tests/support/tempcatalogue.h"

#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

using testkit::TempCatalogue;

TEST(DesktopOpener, takes_anAbsoluteAddressInPrintableAscii_andNothingThatCouldPassForAnOption)
{
    const struct {
        std::string address;
        bool taken;
    } cases[] = {
        {"http://band.example/tour.html", true},
        {"mailto:band@example.org", true},
        {"https://example.org/a%20b?c=d#e", true},
        {"x-scheme+1.2-3:rest", true},
        {"-e", false},
        {"--help", false},
        {"tour.html", false},
        {":nothing", false},
        {"1http://example.org/", false},
        {"ht tp://example.org/", false},
        {"http://example.org/a b", false},
        {"http://example.org/\x1b]0;title\x07", false},
        {"http://example.org/\xc3\xa9", false},
        {"", false},
        {"http://example.org/" + std::string(DesktopOpener::kLongestAddress, 'a'), false},
        {"http://example.org/" + std::string(DesktopOpener::kLongestAddress - 19, 'a'), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.substr(0, 40));
        EXPECT_EQ(DesktopOpener::takes(row.address), row.taken);
    }
}

// A launcher that notes each address it is started with, and the network namespace it runs in.
class RecordingLauncher final {
public:
    RecordingLauncher()
    {
        files_.write("launcher", "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$(readlink /proc/self/ns/net)\" >> "
                                     + files_.path("record") + "\n");
        ::chmod(files_.path("launcher").c_str(), 0700);
    }

    std::string path() const { return files_.path("launcher"); }

    // The lines of the record, in order, once it holds `lines` of them, or as it stands when it does
    // not come to that; the launchers run side by side and may write in any order.
    std::vector<std::string> recordOf(std::size_t lines) const
    {
        for (int tries = 0; tries < 400 && recorded().size() < lines; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::vector<std::string> record = recorded();
        std::sort(record.begin(), record.end());
        return record;
    }

private:
    std::vector<std::string> recorded() const
    {
        std::vector<std::string> lines;
        std::istringstream record(files_.exists("record") ? files_.read("record") : std::string());
        for (std::string line; std::getline(record, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TempCatalogue files_;
};

std::string ownNetworkNamespace()
{
    char target[64] = {};
    const ssize_t size = ::readlink("/proc/self/ns/net", target, sizeof target - 1);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

// The program as main() starts it: the opener first, then off the network, and the addresses
// handed to the desktop after that.
TEST(DesktopOpener, addressesHandedToTheDesktop_openInTheNetworkTheProgramLeft_andOnlyThoseItTakes)
{
    const RecordingLauncher launcher;
    const std::string left = testkit::runInChild([&] {
        ::unsetenv("DISPLAY");
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        const DesktopOpener opener(launcher.path());
        const std::string kept = NetworkIsolation::leaveTheNetwork();
        DesktopOpener::serveTheProgram(&opener);
        for (const char* address : {"http://band.example/tour.html", "-e", "tour.html", "mailto:band@example.org"}) {
            openOnDesktop(QUrl(QString::fromLatin1(address)));
        }
        return kept.empty() ? ownNetworkNamespace() : "kept the network: " + kept;
    });
    ASSERT_FALSE(left.empty());
    const std::string own = ownNetworkNamespace();
    EXPECT_NE(left, own) << "the program left the network";
    const std::vector<std::string> opened{"http://band.example/tour.html " + own, "mailto:band@example.org " + own};
    EXPECT_EQ(launcher.recordOf(opened.size()), opened);
}

} // namespace
} // namespace morvane
