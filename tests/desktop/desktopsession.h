#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace morvane::testing {

// A reader's desktop of the test's own, as the program meets it on a machine with a screen: a
// virtual X server (1600 x 1000) with a window manager, a session bus and the accessibility bus
// that screen readers listen on. Started before the application, so that the program's windows go
// to it; everything it started ends with it.
class DesktopSession final {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // The environment the application is to start with: the display, the buses, the platform.
    void enter() const;

    const std::string& display() const { return display_; }

private:
    int start(const std::vector<std::string>& command, int reportFd = -1);
    void waitForWindowManager() const;
    void waitForAccessibilityBus() const;

    std::string runtimeFolder_;
    std::vector<pid_t> started_; // each the leader of a process group of its own
    std::string display_;
    std::string sessionBus_;
};

} // namespace morvane::testing
