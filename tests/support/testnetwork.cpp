#include "tests/support/testnetwork.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::testkit {
namespace {

std::string& missingReason()
{
    static std::string reason = "the tests' network was not made";
    return reason;
}

std::string systemReason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeFile(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(file);
    return written;
}

// The namespaces; an ordinary user makes them in a user namespace where the user is its root, as
// `unshare -rn` does, so that the mount, the name server's port and the programs that set up the
// interfaces (which would lose the capabilities of any other user there) are allowed.
std::string unshareNamespaces()
{
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNET | CLONE_NEWNS) == 0) {
        return {};
    }
    const std::string user = std::to_string(::geteuid());
    const std::string group = std::to_string(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) != 0) {
        return systemReason("no network namespace could be made");
    }
    if (!writeFile("/proc/self/setgroups", "deny\n") || !writeFile("/proc/self/uid_map", "0 " + user + " 1\n")
        || !writeFile("/proc/self/gid_map", "0 " + group + " 1\n")) {
        return systemReason("the user namespace could not be set up");
    }
    return {};
}

// Runs `ip` with `arguments`, in the namespace; true when it succeeded.
bool runIp(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "ip");
    arguments.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp("ip", const_cast<char* const*>(arguments.data()));
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An interface with an address besides the loopback: with none, WebRTC finds no network to gather
// its candidates on and would send nothing, whatever the program allowed it. A pair of virtual
// Ethernet ends, both in the namespace, leads nowhere else.
std::string addAnInterface()
{
    const bool added = runIp({"link", "add", "morvane0", "type", "veth", "peer", "name", "morvane1"})
                    && runIp({"address", "add", "192.0.2.1/24", "dev", "morvane0"})
                    && runIp({"link", "set", "morvane0", "up"}) && runIp({"link", "set", "morvane1", "up"});
    return added ? std::string() : "no interface could be added to the tests' network with ip (iproute2)";
}

std::string bringUpLoopback()
{
    const int control = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    request.ifr_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    const bool up = control >= 0 && ::ioctl(control, SIOCSIFFLAGS, &request) == 0;
    if (control >= 0) {
        ::close(control);
    }
    return up ? std::string() : systemReason("the loopback interface could not be brought up");
}

// A file of the namespace's own over /etc/resolv.conf; the mount holds it once its name is gone.
std::string nameTheLocalNameServer()
{
    // Mounts made here must not reach the machine's own mount namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return systemReason("the namespace's mounts could not be made its own");
    }
    char path[] = "/tmp/morvane-test-resolv-XXXXXX";
    const int file = ::mkstemp(path);
    if (file < 0) {
        return systemReason("no file for the name server could be made");
    }
    const std::string text = "nameserver 127.0.0.1\noptions timeout:1 attempts:1\n";
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(file);
    const bool mounted = written && ::mount(path, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) == 0;
    const std::string reason = mounted ? std::string() : systemReason("/etc/resolv.conf could not be replaced");
    ::unlink(path);
    return reason;
}

} // namespace

void enterTestNetwork()
{
    for (std::string (*step)() : {unshareNamespaces, bringUpLoopback, addAnInterface, nameTheLocalNameServer}) {
        if (std::string reason = step(); !reason.empty()) {
            missingReason() = reason;
            return;
        }
    }
    missingReason().clear();
}

const std::string& testNetworkMissing()
{
    return missingReason();
}

} // namespace morvane::testkit
