// The main of the tests that need what the offscreen platform hides: a real X server with a window
// manager that frames, places and maximizes windows, and the buses a screen reader listens on. It
// starts a virtual X server of its own (Xvfb, on a display the server picks itself), the openbox
// window manager on it, a session bus and the accessibility bus, runs the tests there and ends them
// all. Without the first two every test is skipped, without the buses every test of what a screen
// reader hears, each saying what is missing. The programs it starts keep what they write for the
// user (the window manager's log, the buses' sockets) in a home of the desktop's own, removed
// with it.

#include "shell/web/webenginesetup.h"
#include "tests/support/desktopsession.h"
#include "tests/support/process.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <functional>
#include <dlfcn.h>
#include <link.h>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace morvane::testkit {
namespace {

std::string& missingReason()
{
    static std::string reason;
    return reason;
}

std::string& busMissingReason()
{
    static std::string reason = "no desktop to run the buses on";
    return reason;
}

std::string& homeFolder()
{
    static std::string folder;
    return folder;
}

// Failure limits for the programs to come up, not timings.
constexpr int kStartLimitMs = 20000;

std::vector<char*> pointersTo(const std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (const std::string& word : words) {
        pointers.push_back(const_cast<char*>(word.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `command` in `environment`, with its output dropped, and `unused` (a descriptor of this
// process's own) closed, in a process group of its own, so that what it starts itself ends with it.
// The program is ended with this process however this one ends, so that no X server outlives a
// test run that crashed.
pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment, int unused = -1)
{
    // Made before the fork: the child only calls what is safe after it.
    const std::vector<char*> argv = pointersTo(command);
    const std::vector<char*> envp = pointersTo(environment);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) {
        ::_exit(1);
    }
    if (unused >= 0) {
        ::close(unused);
    }
    const int nowhere = ::open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        ::dup2(nowhere, stream);
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

void end(pid_t pid)
{
    if (pid > 0) {
        // The group, with what the program started; the program alone if it has none of its own yet.
        if (::kill(-pid, SIGTERM) != 0) {
            ::kill(pid, SIGTERM);
        }
        ::waitpid(pid, nullptr, 0);
    }
}

// Starts `command`, in which "{fd}" stands for the number of a descriptor the program writes one
// line to once it is ready (the X server its display, the bus its address); answers that line, ""
// when the program ended first.
std::string startReporting(std::vector<std::string> command, const std::vector<std::string>& environment, pid_t& pid)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    for (std::string& word : command) {
        if (const std::size_t at = word.find("{fd}"); at != std::string::npos) {
            word.replace(at, 4, std::to_string(channel[1]));
        }
    }
    pid = spawn(command, environment, channel[0]);
    ::close(channel[1]);
    std::string line;
    char c = 0;
    while (pid > 0 && ::read(channel[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    ::close(channel[0]);
    return line;
}

bool waitFor(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(kStartLimitMs);
    while (!deadline.hasExpired()) {
        if (condition()) {
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// The accessibility bus's launcher is no program of the search path.
QString accessibilityBusLauncher()
{
    return QStandardPaths::findExecutable(QStringLiteral("at-spi-bus-launcher"),
                                          {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
}

// This process's environment, with HOME and the XDG folders of the user in `home`.
std::vector<std::string> environmentWithHome(const std::string& home)
{
    const std::vector<std::pair<const char*, std::string>> folders = {
        {"HOME", home},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_RUNTIME_DIR", home + "/runtime"},
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(folders.begin(), folders.end(), [&](const auto& folder) { return name == folder.first; })) {
            environment.push_back(entry);
        }
    }
    for (const auto& [name, folder] : folders) {
        environment.push_back(std::string(name) + "=" + folder);
    }
    return environment;
}

// The X server and the window manager of this run.
class Desktop final {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop()
    {
        end(accessibilityBus_);
        end(sessionBus_);
        end(windowManager_);
        end(server_);
    }

    // Starts both, and answers why not when it cannot.
    std::string start()
    {
        for (const char* program : {"Xvfb", "openbox", "xprop"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
                return std::string("no ") + program + " on this machine (the desktop tests need Xvfb and openbox)";
            }
        }
        // The runtime folder is the user's alone, as the buses want it; a temporary folder is.
        const QString runtime = home_.filePath(QStringLiteral("runtime"));
        if (!home_.isValid() || !QDir().mkdir(runtime)
            || !QFile::setPermissions(runtime,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            return "no home could be made for the desktop's programs in " + QDir::tempPath().toStdString();
        }
        homeFolder() = QFile::encodeName(home_.path()).toStdString();
        const std::string display = startServer();
        if (display.empty()) {
            return "the X server Xvfb did not start";
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        windowManager_ = spawn({"openbox", "--sm-disable"}, programsEnvironment());
        if (windowManager_ <= 0 || !windowManagerRuns()) {
            return "the window manager openbox did not start";
        }
        return {};
    }

    // Starts a session bus of this run's own and the accessibility bus on it, and answers why not
    // when it cannot. The program's accessibility bridge is then on, as for a screen reader.
    std::string startBuses()
    {
        const QString launcher = accessibilityBusLauncher();
        for (const char* program : {"dbus-daemon", "dbus-send"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
                return std::string("no ") + program + " on this machine (the screen-reader tests need a session bus)";
            }
        }
        if (launcher.isEmpty()) {
            return "no at-spi-bus-launcher on this machine (the screen-reader tests need the accessibility bus)";
        }
        const std::string address = startReporting({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"},
                                                   programsEnvironment(), sessionBus_);
        if (address.empty()) {
            return "the session bus dbus-daemon did not start";
        }
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        accessibilityBus_ = spawn({launcher.toStdString(), "--launch-immediately"}, programsEnvironment());
        if (accessibilityBus_ <= 0 || !waitFor(accessibilityBusRuns)) {
            return "the accessibility bus at-spi-bus-launcher did not start";
        }
        ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        return {};
    }

private:
    // Asked at each start, so that it holds what this process has set for its programs so far.
    static std::vector<std::string> programsEnvironment() { return environmentWithHome(homeFolder()); }

    // The server writes the number of the display it chose to the descriptor it is given.
    std::string startServer()
    {
        const std::string number =
            startReporting({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                           programsEnvironment(), server_);
        return number.empty() ? std::string() : ":" + number;
    }

    // The window manager has taken the screen once it names itself on the root window.
    static bool windowManagerRuns()
    {
        return waitFor([] {
            return runExecutable("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id")
                != std::string::npos;
        });
    }

    // The launcher takes its name on the session bus once the accessibility bus is up.
    static bool accessibilityBusRuns()
    {
        return runExecutable("dbus-send",
                             {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"})
                   .out.find("boolean true")
            != std::string::npos;
    }

    // Removed once the destructor has ended the programs.
    QTemporaryDir home_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    pid_t sessionBus_ = -1;
    pid_t accessibilityBus_ = -1;
};

bool onlyListing(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]).starts_with("--gtest_list_tests")) {
            return true;
        }
    }
    return false;
}

// The graphics driver the application loads for the X server holds allocations to the end and is
// unloaded before the leak checker looks, which then takes them for leaks of no known library. Kept
// loaded, what it holds is still reachable at the end.
int keepLoaded(dl_phdr_info* info, std::size_t, void*)
{
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        ::dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

void keepLoadedLibrariesToTheEnd()
{
    ::dl_iterate_phdr(keepLoaded, nullptr);
}

} // namespace

const std::string& desktopMissing()
{
    return missingReason();
}

const std::string& screenReaderBusMissing()
{
    return busMissingReason();
}

const std::string& desktopHome()
{
    return homeFolder();
}

} // namespace morvane::testkit

int main(int argc, char** argv)
{
    // Asked before GoogleTest takes its own flags out of the arguments: listing the tests needs
    // neither a desktop nor an application.
    const bool listing = morvane::testkit::onlyListing(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (listing) {
        return RUN_ALL_TESTS();
    }
    // The accessibility bus puts its socket there, as the application its own files.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::geteuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    morvane::testkit::Desktop desktop;
    morvane::testkit::missingReason() = desktop.start();
    if (morvane::testkit::desktopMissing().empty()) {
        morvane::testkit::busMissingReason() = desktop.startBuses();
    }
    qputenv("QT_QPA_PLATFORM", morvane::testkit::desktopMissing().empty() ? "xcb" : "offscreen");
    morvane::prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int code = 0;
    {
        QApplication app(argc, argv);
        morvane::testkit::keepLoadedLibrariesToTheEnd();
        code = RUN_ALL_TESTS();
    }
    return code;
}
