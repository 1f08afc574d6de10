/*
 * Checks how the program decides whether it can do without the network, and that leaving it really
 * cuts a process off. The first tests are tables over pure decisions: which socket a display name
 * stands for, whether a bus address goes through the file system, and what reason there is to keep
 * the network. The later ones leave the network in a child process, which tries to reach a
 * listener held by the test process and writes down what it sees as "key=value" lines. The parent
 * turns those lines into a map and compares them with its own view, so the child itself asserts
 * nothing.
 */
#include "shell/web/networkisolation.h"

#include "tests/support/forkedchild.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

using testkit::TempCatalogue;

// Taken on in the child when the tests run as the superuser, so that the ordinary user's case is
// tried there too. The same number serves as the group id.
constexpr uid_t kNobody = 65534;

TEST(NetworkIsolation, displaySocketOf_findsTheSocketOfALocalDisplay_andNoneForOneOverTheNetwork)
{
    const struct {
        const char* display;
        std::optional<std::string> socket;
    } cases[] = {
        {":0", "/tmp/.X11-unix/X0"},
        {":1.0", "/tmp/.X11-unix/X1"},
        {"unix:12", "/tmp/.X11-unix/X12"},
        {"/tmp/launch-x/org.display:0", "/tmp/launch-x/org.display"},
        {"localhost:10.0", std::nullopt},
        {"host.example:0", std::nullopt},
        {"[::1]:0", std::nullopt},
        {":x", std::nullopt},
        {"0", std::nullopt},
    };
    // A number after the colon picks the socket and a screen after the dot is dropped, so ":1.0"
    // gives X1. A path before the colon is the socket itself. A host name, a display that is no
    // number and a text without a colon all give none.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.display);
        EXPECT_EQ(NetworkIsolation::displaySocketOf(row.display), row.socket);
    }
}

TEST(NetworkIsolation, busReachedByPath_onlyWhenEveryAddressIsASocketInTheFileSystem)
{
    const struct {
        const char* addresses;
        bool byPath;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", true},
        {"unix:guid=0123,path=/tmp/dbus-a", true},
        {"unix:runtime=yes", true},
        {"unix:path=/tmp/a;unix:path=/tmp/b", true},
        {"unix:abstract=/tmp/dbus-a,guid=0123", false},
        {"unix:path=/tmp/a;unix:abstract=/tmp/b", false},
        {"tcp:host=localhost,port=4000", false},
        {"autolaunch:", false},
        {"unix:guid=0123", false},
    };
    // One address that is not a file is enough for a no, as
    // "unix:path=/tmp/a;unix:abstract=/tmp/b" shows. A unix address must also say where its socket
    // is: a guid alone does not count.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.addresses);
        EXPECT_EQ(NetworkIsolation::busReachedByPath(row.addresses), row.byPath);
    }
}

TEST(NetworkIsolation, whatNeedsTheNetwork_isADisplayOrABusReachedOtherwiseThanThroughAFile)
{
    const TempCatalogue files;
    // A real socket is made because the decision looks for it on the disk; `missingDisplay` has
    // the same form but nothing behind it, and gets a reason instead.
    files.makeSocket("display");
    const std::string localDisplay = files.path("display") + ":0";
    const std::string missingDisplay = files.path("nothing") + ":0";
    const std::string bus = "unix:path=/run/user/1000/bus";
    const struct {
        const char* why;
        std::optional<std::string> display;
        std::optional<std::string> bus;
        std::string reason;
    } cases[] = {
        {"no desktop named", std::nullopt, std::nullopt, ""},
        {"a local display and a bus by path", localDisplay, bus, ""},
        {"a display over the network", std::string("localhost:10.0"), bus,
         "the display localhost:10.0 is reached over the network"},
        {"a display without its socket", missingDisplay, bus,
         "the display " + missingDisplay + " has no socket " + files.path("nothing")},
        {"a bus on an abstract socket", localDisplay, std::string("unix:abstract=/tmp/dbus-a"),
         "the session bus unix:abstract=/tmp/dbus-a is not reached through a socket in the file system"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.why);
        // An empty reason means that nothing stands in the way of leaving the network.
        EXPECT_EQ(NetworkIsolation::whatNeedsTheNetwork(row.display, row.bus), row.reason);
    }
}

// A listener on 127.0.0.1, on TCP and UDP, of the test's own process.
class LoopbackListener final {
public:
    LoopbackListener()
        : tcp_(bound(SOCK_STREAM)),
          udp_(bound(SOCK_DGRAM))
    {
        ::listen(tcp_, 4);
    }
    ~LoopbackListener()
    {
        ::close(tcp_);
        ::close(udp_);
    }
    // The destructor closes both descriptors, so a copy would close them a second time, perhaps
    // after the numbers had gone to other files.
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int tcpPort() const { return portOf(tcp_); }
    int udpPort() const { return portOf(udp_); }

    // Whether a connection or a datagram has come.
    bool reached() const
    {
        // Does not wait: with no connection pending the call fails at once and the datagram socket
        // is looked at next.
        const int connection = ::accept4(tcp_, nullptr, nullptr, SOCK_NONBLOCK);
        if (connection >= 0) {
            ::close(connection);
            // The connection has been taken off the queue, so a second call would not report it
            // again.
            return true;
        }
        char byte = 0;
        // Zero counts as reached too, since an empty datagram is received with the length 0.
        return ::recv(udp_, &byte, 1, MSG_DONTWAIT) >= 0;
    }

private:
    static int bound(int type)
    {
        // Close-on-exec does not act on a plain fork, so a forked child still holds copies of
        // these descriptors; that does not matter, as it tries to reach the ports through new
        // sockets.
        const int socket = ::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        // The port stays 0, which makes the kernel choose a free one; portOf() asks for it
        // afterwards. A fixed number could already be taken on the machine.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return socket;
    }

    static int portOf(int socket)
    {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
        return ntohs(address.sin_port);
    }

    int tcp_;
    int udp_;
};

std::string systemAnswer(bool succeeded)
{
    // The argument has been evaluated just before, so errno is still that of the call being
    // judged. It means nothing after a success and is not read then.
    return succeeded ? "done" : std::strerror(errno);
}

sockaddr_in loopbackPort(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Gives what follows `start` on the first line that begins with it, or an empty text when there is
// no such line or the file cannot be read.
std::string firstLineOf(const std::string& path, const std::string& start)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with(start)) {
            return line.substr(start.size());
        }
    }
    return {};
}

// The names of the interfaces /proc/self/net/dev lists, joined with spaces.
std::string interfaces()
{
    std::ifstream file("/proc/self/net/dev");
    std::string names;
    for (std::string line; std::getline(file, line);) {
        const std::size_t colon = line.find(':');
        // The two heading lines of the table have a '|' in them and are passed over. An
        // interface's line looks like "    lo: 0 0 ...": the part before the colon is kept, and
        // reading it as a word drops the spaces used for alignment.
        if (colon != std::string::npos && line.find('|') == std::string::npos) {
            std::istringstream name(line.substr(0, colon));
            std::string word;
            name >> word;
            names += (names.empty() ? "" : " ") + word;
        }
    }
    return names;
}

std::string networkNamespace()
{
    char target[64] = {};
    // The link reads like "net:[number]", with another number for each namespace, so comparing two
    // such texts tells whether two processes share a network. readlink() adds no closing zero,
    // hence the string is built from the length it returns.
    const ssize_t size = ::readlink("/proc/self/ns/net", target, sizeof target - 1);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : std::string();
}

// What a process of the program sees of the network and of itself once it has left the network, as
// "key=value" lines: every try to reach `listener` is made.
std::string leaveAndLookAround(const LoopbackListener& listener, const std::string& readOnlyFile)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    std::ostringstream seen;
    // Comes before the sockets below are made: a socket belongs to the network namespace it was
    // created in, so an earlier one would still reach the listener. An empty value stands for
    // success, otherwise it is the reason.
    seen << "left=" << NetworkIsolation::leaveTheNetwork() << '\n';
    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in tcpAddress = loopbackPort(listener.tcpPort());
    seen << "connect="
         << systemAnswer(::connect(tcp, reinterpret_cast<const sockaddr*>(&tcpAddress), sizeof tcpAddress) == 0)
         << '\n';
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in udpAddress = loopbackPort(listener.udpPort());
    seen << "send="
         << systemAnswer(::sendto(udp, "x", 1, 0, reinterpret_cast<const sockaddr*>(&udpAddress), sizeof udpAddress)
                         == 1)
         << '\n';
    seen << "interfaces=" << interfaces() << '\n';
    seen << "namespace=" << networkNamespace() << '\n';
    seen << "user=" << ::getuid() << ' ' << ::geteuid() << '\n';
    seen << "group=" << ::getgid() << ' ' << ::getegid() << '\n';
    // The tab belongs to the format of the status file; with a space in its place the line would
    // not be found and the value would be empty.
    seen << "capabilities=" << firstLineOf("/proc/self/status", "CapEff:\t") << '\n';
    // A process with the capability to override file modes could open a file of mode 0444 for
    // writing, so this shows by deed what the capability line shows by number.
    const int file = ::open(readOnlyFile.c_str(), O_WRONLY);
    seen << "write=" << systemAnswer(file >= 0) << '\n';
    return seen.str();
}

std::map<std::string, std::string> pairsOf(const std::string& lines)
{
    std::map<std::string, std::string> pairs;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
        // Split at the first '=' so that a value may contain more of them.
        const std::size_t equals = line.find('=');
        pairs[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return pairs;
}

class LeavingTheNetwork : public testing::Test {
protected:
    // Leaves the network in a child process, as `user` unless it is the present one, and answers what
    // the child saw.
    std::map<std::string, std::string> leaveAs(uid_t user)
    {
        const std::string readOnly = files.path("read-only");
        files.write("read-only", "kept");
        ::chown(files.folder().c_str(), user, user);
        ::chown(readOnly.c_str(), user, user);
        ::chmod(readOnly.c_str(), 0444);
        // A child does it because the test process must keep its own network: its listener has to
        // stay reachable, and its namespace is the one the child's is compared with.
        const std::string seen = testkit::runInChild([&] {
            // The order matters: once the user id is given up, the process may no longer change
            // its groups. Nothing is changed when `user` is already the present one.
            if (user != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
                return std::string("left=the test could not become the user\n");
            }
            // As a program started by the user is: a process that changed its ids itself may not
            // write its own /proc files.
            ::prctl(PR_SET_DUMPABLE, 1);
            return leaveAndLookAround(listener, readOnly);
        });
        // A child that died still yields the key "left", so the test fails with a readable reason
        // instead of an exception from at().
        return pairsOf(seen.empty() ? std::string("left=the child ended without an answer\n") : seen);
    }

    void expectCutOff(const std::map<std::string, std::string>& seen, uid_t user)
    {
        EXPECT_EQ(seen.at("interfaces"), "lo");
        EXPECT_NE(seen.at("namespace"), networkNamespace());
        // The loopback interface is there but down, so there is no route even to 127.0.0.1. A
        // refused connection would mean that the address was still reachable.
        EXPECT_EQ(seen.at("connect"), std::strerror(ENETUNREACH));
        EXPECT_EQ(seen.at("send"), std::strerror(ENETUNREACH));
        // Asks the real listener as well, as the child's own error messages are just its side of
        // the story.
        EXPECT_FALSE(listener.reached());
        EXPECT_EQ(seen.at("user"), std::to_string(user) + ' ' + std::to_string(user));
    }

    TempCatalogue files;
    LoopbackListener listener;
};

TEST_F(LeavingTheNetwork, theSuperuser_isLeftWithADownLoopbackAlone_andNothingReachesThisMachine)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the tests do not run as the superuser";
    }
    const std::map<std::string, std::string> seen = leaveAs(0);
    // Checked before the rest, because the other keys are missing when the child gave up early.
    ASSERT_EQ(seen.at("left"), "");
    expectCutOff(seen, 0);
}

// In the user namespace an ordinary user needs, the user keeps the same ids and no capability, so
// that the system still refuses the user what it refused before, such as writing a file of the
// user's own of mode 0444.
TEST_F(LeavingTheNetwork, anOrdinaryUser_isLeftWithADownLoopbackAlone_keepingTheUsersIdsAndNoCapability)
{
    const uid_t user = ::geteuid() == 0 ? kNobody : ::geteuid();
    const std::map<std::string, std::string> seen = leaveAs(user);
    // Some systems forbid ordinary users to make user namespaces; that says nothing about the
    // program, so the test is skipped. Another reason still fails the assertion below.
    if (seen.at("left").starts_with("no user and network namespace")) {
        GTEST_SKIP() << "the system makes no user namespace here: " << seen.at("left");
    }
    ASSERT_EQ(seen.at("left"), "");
    expectCutOff(seen, user);
    // When the tests run as the superuser the child has taken kNobody for its group too, otherwise
    // it keeps the group of the test process.
    const std::string group = std::to_string(::geteuid() == 0 ? kNobody : ::getegid());
    EXPECT_EQ(seen.at("group"), group + ' ' + group);
    EXPECT_EQ(seen.at("capabilities"), "0000000000000000");
    EXPECT_EQ(seen.at("write"), std::strerror(EACCES));
    // Read by the test process after the child has ended: the refused opening must not have
    // changed the file either.
    EXPECT_EQ(files.read("read-only"), "kept");
}

} // namespace
} // namespace morvane
