// The program itself, started as the reader starts it on a desktop of its own, with a hostile
// start page: it says nothing on standard error, runs in a network of its own that nothing leaves,
// and still opens a link the reader clicks in the desktop's browser, which keeps the network.

#include "tests/support/desktopsession.h"
#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

using testkit::TempCatalogue;

// Failure limits, not timings: the splash alone stays five seconds.
constexpr int kWindowLimitMs = 40000;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply)
{
    return {reply, &std::free};
}

// The program's windows as the X server has them, and what the window manager does to them.
class ProgramWindows final {
public:
    ProgramWindows()
        : connection_(xcb_connect(nullptr, nullptr))
    {
    }
    ~ProgramWindows() { xcb_disconnect(connection_); }
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The windows the window manager manages for the process `pid`.
    std::vector<xcb_window_t> of(pid_t pid)
    {
        std::vector<xcb_window_t> found;
        for (const xcb_window_t window : numbersOf(root(), "_NET_CLIENT_LIST")) {
            const std::vector<std::uint32_t> owner = numbersOf(window, "_NET_WM_PID");
            if (!owner.empty() && owner.front() == static_cast<std::uint32_t>(pid)) {
                found.push_back(window);
            }
        }
        return found;
    }

    // The window's middle, on the screen.
    std::pair<int, int> middleOf(xcb_window_t window)
    {
        const auto geometry =
            owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        const auto place = owned(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root(), 0, 0), nullptr));
        if (!geometry || !place) {
            return {0, 0};
        }
        return {place->dst_x + geometry->width / 2, place->dst_y + geometry->height / 2};
    }

    // Asks the window to close, as the window manager's close button does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

    xcb_atom_t atom(const char* name)
    {
        const auto reply = owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    std::vector<std::uint32_t> numbersOf(xcb_window_t window, const char* property)
    {
        const auto reply = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (!reply || reply->format != 32) {
            return {};
        }
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    xcb_connection_t* connection_;
};

// A catalogue whose start page tries to reach this machine and to have names looked up, as soon as
// it loads, and is one link to the web everywhere the reader clicks.
void writeHostileCatalogue(const TempCatalogue& catalogue, quint16 tcpPort, quint16 udpPort)
{
    const std::string tcp = "127.0.0.1:" + std::to_string(tcpPort);
    const std::string udp = "127.0.0.1:" + std::to_string(udpPort);
    catalogue.write("morvane.html",
                    "<HTML><HEAD><TITLE>Morvane</TITLE>"
                    "<META http-equiv=\"x-dns-prefetch-control\" content=\"on\">"
                    "<LINK rel=\"preconnect\" href=\"http://"
                        + tcp
                        + "/\"></HEAD><BODY style=\"margin: 0\">"
                          "<A href=\"http://band.example/tour.html\" style=\"display: block; height: 100vh\">Tour</A>"
                          "<SCRIPT>"
                          "var out = [fetch('http://"
                        + tcp + "/fetch'), new Image().src = 'http://" + tcp
                        + "/p.gif'];"
                          "try { new WebSocket('ws://"
                        + tcp
                        + "/'); } catch (e) {}"
                          "if (typeof WebTransport !== 'undefined') {"
                          "  try { new WebTransport('https://"
                        + udp
                        + "/'); } catch (e) {}"
                          "  try { new WebTransport('https://4d6f7276616e65.wt.x.test/'); } catch (e) {}"
                          "}"
                          "</SCRIPT></BODY></HTML>\r\n");
    for (const char* list : {"bandfilelist.txt", "mainfilelist.txt", "compfilelist.txt"}) {
        catalogue.write(list, "");
    }
}

std::string networkNamespaceOf(const std::string& process)
{
    char target[64] = {};
    const std::string link = "/proc/" + process + "/ns/net";
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

// The names of the interfaces a process sees, one a line as /proc lists them, without the header.
std::string interfacesOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/net/dev");
    std::string names;
    for (std::string line; std::getline(file, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && line.find('|') == std::string::npos) {
            names += line.substr(line.find_first_not_of(' '), colon - line.find_first_not_of(' ')) + ' ';
        }
    }
    return names;
}

bool waitFor(const std::function<bool()>& condition)
{
    for (QElapsedTimer since; !since.isValid() || !since.hasExpired(kWindowLimitMs);) {
        if (!since.isValid()) {
            since.start();
        }
        if (condition()) {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

class DesktopProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::desktopMissing().empty()) {
            GTEST_SKIP() << testkit::desktopMissing();
        }
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            GTEST_SKIP() << "no xdotool on this machine (the test clicks in the program's window with it)";
        }
        ASSERT_TRUE(tcp.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(udp.bind(QHostAddress::LocalHost));
        writeHostileCatalogue(catalogue, tcp.serverPort(), udp.localPort());
        // The desktop's browser, as far as the program can tell: it notes what it is asked to open, and
        // in which network.
        home.write("bin/xdg-open", "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$(readlink /proc/self/ns/net)\" >> "
                                       + home.path("opened") + "\n");
        ::chmod(home.path("bin/xdg-open").c_str(), 0700);
        home.makeFolder("runtime");
        ::chmod(home.path("runtime").c_str(), 0700);
    }

    // The program as the reader starts it, in a home of the test's own. Built with the address
    // sanitizer, it does not look for leaks at its end: on a desktop the graphics library draws with
    // code it makes as it runs, whose allocations the sanitizer cannot tell from the program's own
    // (the program's code is searched for leaks in the tests that run it in their own process).
    testkit::EnvironmentChanges readersEnvironment() const
    {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        return {"ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0",
                "QT_QPA_PLATFORM=xcb",
                "HOME=" + home.folder(),
                "XDG_CONFIG_HOME=" + home.path("config"),
                "XDG_DATA_HOME=" + home.path("data"),
                "XDG_CACHE_HOME=" + home.path("cache"),
                "XDG_RUNTIME_DIR=" + home.path("runtime"),
                "PATH=" + home.path("bin") + ":" + std::getenv("PATH")};
    }

    bool nothingReached()
    {
        bool ignored = false;
        return !tcp.waitForNewConnection(0, &ignored) && !tcp.hasPendingConnections() && !udp.hasPendingDatagrams();
    }

    TempCatalogue catalogue;
    TempCatalogue home;
    QTcpServer tcp;
    QUdpSocket udp;
    ProgramWindows windows;
};

TEST_F(DesktopProgramTest, aStart_saysNothing_leavesTheNetwork_andOpensAClickedLinkInTheDesktopsBrowser)
{
    testkit::RunningProgram program(std::string(MORVANE_BUILD_DIR) + "/morvane", {"--data", catalogue.folder()},
                                    readersEnvironment());
    const pid_t pid = program.pid();
    // Ended however the test ends, so that a failure leaves no program behind; once waited for, its
    // id is no longer its own.
    const std::unique_ptr<testkit::RunningProgram, void (*)(testkit::RunningProgram*)> ender(
        &program, [](testkit::RunningProgram* running) {
            if (running->pid() > 0) {
                ::kill(running->pid(), SIGKILL);
            }
        });

    // Started: the browser window and the splash over it, which goes once the start page has loaded.
    ASSERT_TRUE(waitFor([&] { return windows.of(pid).size() == 2; })) << "the browser window and the splash";
    ASSERT_TRUE(waitFor([&] { return windows.of(pid).size() == 1; })) << "the splash's end";
    EXPECT_NE(networkNamespaceOf(std::to_string(pid)), networkNamespaceOf("self"));
    EXPECT_EQ(interfacesOf(pid), "lo ");

    const xcb_window_t browser = windows.of(pid).front();
    const auto [x, y] = windows.middleOf(browser);
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                                  QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(waitFor([&] { return home.exists("opened"); })) << "the link handed to the desktop";
    EXPECT_EQ(home.read("opened"), "http://band.example/tour.html " + networkNamespaceOf("self") + "\n");

    windows.close(browser);
    const testkit::ProcessResult ended = program.wait();
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.err, "");
    EXPECT_TRUE(nothingReached());
}

} // namespace
} // namespace morvane
