/*
 * Gives a test run its own X desktop and takes it down again. The constructor makes a temporary
 * runtime folder, then starts the X server, the session bus, the window manager and the
 * accessibility launcher in that order, putting each address into this process's environment
 * before the next program is spawned, because children inherit it. The first two report their
 * address through a pipe; the last two are polled for until they answer. The pids gather in one
 * list, which the destructor walks backwards. A program that cannot be started or does not come up
 * in time ends in a std::runtime_error.
 */
#include "tests/desktop/desktopsession.h"

#include "tests/support/process.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace morvane::testing {
namespace {

using namespace std::chrono_literals;

// How long each part of the desktop may take to come up on a loaded machine.
constexpr std::chrono::seconds kStartLimit{20};
constexpr std::chrono::milliseconds kPollStep{20};

// The descriptor a started program writes its report to (display number, bus address).
constexpr int kReportFd = 3;

// One line a program writes to `fd`, within the limit; `fd` is closed afterwards.
std::string readLine(int fd, const std::string& what)
{
    // Closes the descriptor on the normal return and on both throws below; by passing `fd` the
    // caller gives it up.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } const closer{fd};
    std::string line;
    // Fixed once before the loop, so text that trickles in shares a single limit instead of
    // renewing it with each read.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // A line may arrive in pieces: "9" and then "9\n" take two rounds and give "99".
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{.fd = fd, .events = POLLIN, .revents = 0};
        // The time left is checked first because a negative timeout would make poll wait without
        // end. A result of 0 is a timeout and -1 an error; both end the wait.
        if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            throw std::runtime_error(what + " did not say where it is");
        }
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read of 0 bytes means that no writing end is open any more. This works because start()
        // closes the parent's copy of it.
        if (got <= 0) {
            throw std::runtime_error(what + " ended before it said where it is");
        }
        line.append(buffer, static_cast<std::size_t>(got));
    }
    line.pop_back();
    return line;
}

void waitUntil(const auto& condition, const std::string& what)
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // The condition is tried before the clock is read, so one that already holds costs no sleep.
    // The limit is checked between calls and does not interrupt a slow one.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("timed out waiting for " + what);
        }
        std::this_thread::sleep_for(kPollStep);
    }
}

// Whether the root window of `display` names a window manager's check window.
bool windowManagerRuns(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect gives an object even when it fails, and that object has to be released with
    // xcb_disconnect too.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks for the atom only if it exists, so the question does not create it. Until some
    // client has made it, the answer is XCB_ATOM_NONE and there is no property to read.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    bool runs = false;
    if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // A property that is absent, or not of type WINDOW, comes back with a value length of 0.
        runs = property != nullptr && xcb_get_property_value_length(property) > 0;
        std::free(property);
    }
    std::free(atom);
    xcb_disconnect(connection);
    return runs;
}

} // namespace

DesktopSession::DesktopSession()
{
    char folder[] = "/tmp/morvane-desktop-XXXXXX";
    // mkdtemp writes the chosen name over the X's, which is why `folder` is a writable array and
    // holds the final path afterwards.
    if (::mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a runtime folder for the desktop");
    }
    runtimeFolder_ = folder;
    ::setenv("XDG_RUNTIME_DIR", folder, 1);

    // With -displayfd the server picks a free display and writes its bare number, so "99" becomes
    // ":99".
    display_ = ":" + readLine(start({MORVANE_XVFB, "-displayfd", std::to_string(kReportFd), "-screen", "0",
                                     "1600x1000x24", "-nolisten", "tcp"},
                                    kReportFd),
                              "Xvfb");
    ::setenv("DISPLAY", display_.c_str(), 1);
    // --nofork keeps the daemon in the process that was spawned, so the pid in started_ remains
    // the one to signal and wait for.
    sessionBus_ = readLine(start({MORVANE_DBUS_DAEMON, "--session", "--nofork",
                                  "--print-address=" + std::to_string(kReportFd)},
                                 kReportFd),
                           "the session bus");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", sessionBus_.c_str(), 1);
    start({MORVANE_OPENBOX});
    waitForWindowManager();
    start({MORVANE_ATSPI_BUS_LAUNCHER, "--launch-immediately"});
    waitForAccessibilityBus();
}

DesktopSession::~DesktopSession()
{
    // Last started goes first, so clients end before the bus and the X server they are connected
    // to. The negative pid signals the whole process group, which reaches helpers that a program
    // started within it.
    for (auto pid = started_.rbegin(); pid != started_.rend(); ++pid) {
        ::kill(-*pid, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // With WNOHANG the answer is 0 while the process still runs. Each program gets its own 5
        // seconds, then SIGKILL and a blocking wait, so that it does not stay behind as a zombie.
        while (::waitpid(*pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(-*pid, SIGKILL);
                ::waitpid(*pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(kPollStep);
        }
    }
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(runtimeFolder_, ignored);
}

void DesktopSession::enter() const
{
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The accessibility bridge speaks on the bus whether or not a screen reader has said it listens.
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
}

// Starts `command` in a process group of its own, its output discarded; with `reportFd`, what it
// writes to that descriptor comes back through the descriptor answered.
int DesktopSession::start(const std::vector<std::string>& command, int reportFd)
{
    int report[2] = {-1, -1};
    if (reportFd >= 0 && ::pipe(report) != 0) {
        throw std::runtime_error("cannot make a pipe for " + command.front());
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (reportFd >= 0) {
        // The reading end may hold the very number the report goes to: it goes first.
        posix_spawn_file_actions_addclose(&files, report[0]);
        // If the pipe got 3 and 4, the child closes 3, copies 4 to 3 and closes 4, which leaves it
        // one writing end at the agreed number.
        posix_spawn_file_actions_adddup2(&files, report[1], reportFd);
        posix_spawn_file_actions_addclose(&files, report[1]);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own pid; the destructor relies on this
    // when it signals -pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv;
    for (const std::string& word : command) {
        // The pointers lead into the strings of `command`, which outlive the spawn call.
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, and it returns the error number itself, hence
    // strerror(failed) below. `environ` is read at this moment, with the variables the constructor
    // has set so far.
    const int failed = ::posix_spawn(&pid, argv.front(), &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // While the parent held this end open, readLine would not see the end of the pipe when the
    // program dies.
    if (reportFd >= 0) {
        ::close(report[1]);
    }
    if (failed != 0) {
        throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(failed));
    }
    started_.push_back(pid);
    // The caller now owns the reading end and has to close it, as readLine does.
    return reportFd >= 0 ? report[0] : -1;
}

void DesktopSession::waitForWindowManager() const
{
    waitUntil([this] { return windowManagerRuns(display_); }, "the window manager");
}

void DesktopSession::waitForAccessibilityBus() const
{
    // Asks the bus itself whether the name org.a11y.Bus has an owner; a printed reply without
    // "boolean true" counts as not yet.
    waitUntil(
        [] {
            const ProcessResult asked =
                runExecutable(MORVANE_DBUS_SEND, {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                                  "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                                  "string:org.a11y.Bus"});
            return asked.out.find("boolean true") != std::string::npos;
        },
        "the accessibility bus");
}

} // namespace morvane::testing
