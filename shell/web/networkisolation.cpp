#include "shell/web/networkisolation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace morvane {
namespace {

constexpr std::string_view kX11SocketFolder = "/tmp/.X11-unix/X";

std::optional<std::string> environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

bool isSocket(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string systemReason(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes `text` into the file `path` of the process's own (/proc/self/...), in one write as the
// kernel wants its maps.
bool writeProcessFile(const char* path, const std::string& text)
{
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    const bool written = ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(file);
    return written;
}

// In a user namespace of its own the process would otherwise keep every capability there, and with
// them pass over the permissions of its own files (a result page of mode 0444 would be written).
bool dropCapabilities()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capset, &header, none) == 0 && ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) == 0;
}

// An ordinary user may make a network namespace only inside a user namespace of the user's own, in
// which the user keeps the same ids: files, permissions and the desktop see the same user.
std::string leaveInOwnUserNamespace()
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        return systemReason("no user and network namespace could be made");
    }
    const std::string ownUser = std::to_string(user) + ' ' + std::to_string(user) + " 1\n";
    const std::string ownGroup = std::to_string(group) + ' ' + std::to_string(group) + " 1\n";
    if (!writeProcessFile("/proc/self/setgroups", "deny\n") || !writeProcessFile("/proc/self/uid_map", ownUser)
        || !writeProcessFile("/proc/self/gid_map", ownGroup)) {
        return systemReason("the user namespace could not keep the user's ids");
    }
    if (!dropCapabilities()) {
        return systemReason("the user namespace's capabilities could not be given up");
    }
    return {};
}

// Whether the key-value pairs of a "unix:" address name a socket in the file system: by its path,
// or as the bus in the reader's runtime folder.
bool namesAPath(std::string_view pairs)
{
    while (!pairs.empty()) {
        const std::size_t end = pairs.find(',');
        const std::string_view pair = pairs.substr(0, end);
        if (pair.starts_with("path=") || pair == "runtime=yes") {
            return true;
        }
        pairs = end == std::string_view::npos ? std::string_view() : pairs.substr(end + 1);
    }
    return false;
}

} // namespace

std::string NetworkIsolation::leaveTheNetwork(const std::string& display)
{
    if (std::string reason = whatNeedsTheNetwork(display.empty() ? environmentValue("DISPLAY") : display,
                                                 environmentValue("DBUS_SESSION_BUS_ADDRESS"));
        !reason.empty()) {
        return reason;
    }
    // The superuser needs no user namespace, unless the system has withheld the right to make one
    // (as a container may).
    if (::geteuid() == 0 && ::unshare(CLONE_NEWNET) == 0) {
        return {};
    }
    return leaveInOwnUserNamespace();
}

std::string NetworkIsolation::whatNeedsTheNetwork(const std::optional<std::string>& display,
                                                  const std::optional<std::string>& sessionBus)
{
    if (display && !display->empty()) {
        const std::optional<std::string> socket = displaySocketOf(*display);
        if (!socket) {
            return "the display " + *display + " is reached over the network";
        }
        if (!isSocket(*socket)) {
            return "the display " + *display + " has no socket " + *socket;
        }
    }
    if (sessionBus && !sessionBus->empty() && !busReachedByPath(*sessionBus)) {
        return "the session bus " + *sessionBus + " is not reached through a socket in the file system";
    }
    return {};
}

std::optional<std::string> NetworkIsolation::displaySocketOf(std::string_view display)
{
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view host = display.substr(0, colon);
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // A path before the colon names the socket itself, as some X servers are started.
    if (host.starts_with('/')) {
        return std::string(host);
    }
    if (!host.empty() && host != "unix") {
        return std::nullopt;
    }
    return std::string(kX11SocketFolder) + std::string(number);
}

bool NetworkIsolation::busReachedByPath(std::string_view addresses)
{
    while (!addresses.empty()) {
        const std::size_t end = addresses.find(';');
        const std::string_view address = addresses.substr(0, end);
        if (!address.empty()) {
            if (!address.starts_with("unix:") || !namesAPath(address.substr(5))) {
                return false;
            }
        }
        addresses = end == std::string_view::npos ? std::string_view() : addresses.substr(end + 1);
    }
    return true;
}

} // namespace morvane
