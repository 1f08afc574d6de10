// The main of the tests that need what the offscreen platform hides: a real X server with a window
// manager that frames, places and maximizes windows. It starts a virtual X server of its own (Xvfb,
// on a display the server picks itself) and the openbox window manager on it, runs the tests there
// and ends both. Without them every test is skipped, saying what is missing.

#include "shell/webenginesetup.h"
#include "tests/support/desktopsession.h"
#include "tests/support/process.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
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

namespace morvane::testing {
namespace {

std::string& missingReason()
{
    static std::string reason;
    return reason;
}

// Failure limits for the programs to come up, not timings.
constexpr int kStartLimitMs = 20000;

// Starts `command` with its output dropped, and `unused` (a descriptor of this process's own) closed.
// The program is ended with this process however this one ends, so that no X server outlives a
// test run that crashed.
pid_t spawn(const std::vector<std::string>& command, int unused = -1)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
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
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

void end(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

// The X server and the window manager of this run.
class Desktop final {
public:
    Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    ~Desktop()
    {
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
        const std::string display = startServer();
        if (display.empty()) {
            return "the X server Xvfb did not start";
        }
        ::setenv("DISPLAY", display.c_str(), 1);
        windowManager_ = spawn({"openbox", "--sm-disable"});
        if (windowManager_ <= 0 || !windowManagerRuns()) {
            return "the window manager openbox did not start";
        }
        return {};
    }

private:
    // The server writes the number of the display it chose to the descriptor it is given.
    std::string startServer()
    {
        int channel[2];
        if (::pipe(channel) != 0) {
            return {};
        }
        server_ = spawn({"Xvfb", "-displayfd", std::to_string(channel[1]), "-screen", "0", "1600x1000x24", "-nolisten",
                         "tcp"},
                        channel[0]);
        ::close(channel[1]);
        std::string number;
        char c = 0;
        while (server_ > 0 && ::read(channel[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(channel[0]);
        return number.empty() ? std::string() : ":" + number;
    }

    // The window manager has taken the screen once it names itself on the root window.
    static bool windowManagerRuns()
    {
        const QDeadlineTimer deadline(kStartLimitMs);
        while (!deadline.hasExpired()) {
            if (runExecutable("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id")
                != std::string::npos) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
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

} // namespace morvane::testing

int main(int argc, char** argv)
{
    // Asked before GoogleTest takes its own flags out of the arguments: listing the tests needs
    // neither a desktop nor an application.
    const bool listing = morvane::testing::onlyListing(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (listing) {
        return RUN_ALL_TESTS();
    }
    morvane::testing::Desktop desktop;
    morvane::testing::missingReason() = desktop.start();
    qputenv("QT_QPA_PLATFORM", morvane::testing::desktopMissing().empty() ? "xcb" : "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::geteuid());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
    }
    morvane::prepareWebEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int code = 0;
    {
        QApplication app(argc, argv);
        morvane::testing::keepLoadedLibrariesToTheEnd();
        code = RUN_ALL_TESTS();
    }
    return code;
}
