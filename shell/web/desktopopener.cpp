/*
 * Keeps a forked child that receives addresses over a socket pair, one to a message, and forks
 * again to run the launcher for each. Closing the program's end of the pair is what ends the
 * child, so the destructor closes it before waiting; the other way round it would wait forever.
 * openOnDesktop() reaches the opener through a plain pointer, which the destructor clears if it is
 * its own.
 */
#include "shell/web/desktopopener.h"

#include <QByteArray>
#include <QDesktopServices>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane {
namespace {

const DesktopOpener* programOpener = nullptr;

bool isSchemeCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

constexpr int kOpenerChannel = STDERR_FILENO + 1;

// The opener holds nothing of the program's but the standard streams and the channel, which it puts
// beside them; the programs it starts do not inherit the channel.
int keepOnlyTheChannel(int channel)
{
    // dup3() refuses equal descriptors, hence the test. The move must come before close_range(),
    // which closes everything above the channel's new place.
    if (channel != kOpenerChannel) {
        ::dup3(channel, kOpenerChannel, O_CLOEXEC);
    }
    ::close_range(kOpenerChannel + 1, ~0U, 0);
    return kOpenerChannel;
}

} // namespace

DesktopOpener::DesktopOpener(std::string launcher)
{
    int ends[2];
    // SOCK_SEQPACKET keeps message boundaries, so one send() arrives as one address without any
    // framing.
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ends[0]);
        serve(ends[1], launcher);
    }
    ::close(ends[1]);
    if (pid_ < 0) {
        ::close(ends[0]);
        return;
    }
    channel_ = ends[0];
}

DesktopOpener::~DesktopOpener()
{
    if (programOpener == this) {
        programOpener = nullptr;
    }
    if (channel_ >= 0) {
        ::close(channel_);
    }
    if (pid_ > 0) {
        ::waitpid(pid_, nullptr, 0);
    }
}

bool DesktopOpener::open(const QUrl& url) const
{
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    // True means the address was sent whole, not that anything opened: the child checks it with
    // takes() and reports nothing back.
    return channel_ >= 0
        && ::send(channel_, address.constData(), static_cast<std::size_t>(address.size()), MSG_NOSIGNAL)
               == address.size();
}

bool DesktopOpener::takes(std::string_view address)
{
    // Bytes above 127 fail too: as signed char they are negative, as unsigned they exceed '~'.
    if (address.empty() || address.size() > kLongestAddress
        || std::any_of(address.begin(), address.end(), [](char c) { return c <= ' ' || c > '~'; })) {
        return false;
    }
    // A scheme first, so that the launcher never takes the address for an option of its own.
    const std::size_t colon = address.find(':');
    return colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(address[0])) != 0
        && std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeCharacter);
}

void DesktopOpener::serveTheProgram(const DesktopOpener* opener)
{
    programOpener = opener;
}

void DesktopOpener::serve(int channel, const std::string& launcher)
{
    channel = keepOnlyTheChannel(channel);
    // The programs it starts are nobody's to wait for.
    std::signal(SIGCHLD, SIG_IGN);
    // One byte over the limit, because recv() cuts longer messages to the buffer: 9000 bytes
    // arrive as 8193, which takes() refuses, where 8192 would pass as a whole address.
    std::vector<char> message(kLongestAddress + 1);
    for (;;) {
        const ssize_t size = ::recv(channel, message.data(), message.size(), 0);
        if (size == 0 || (size < 0 && errno != EINTR)) {
            ::_exit(0);
        }
        if (size > 0) {
            const std::string address(message.data(), static_cast<std::size_t>(size));
            if (takes(address)) {
                launch(launcher, address);
            }
        }
    }
}

void DesktopOpener::launch(const std::string& launcher, const std::string& address)
{
    // The opener returns to its loop, also when fork() fails; only the new child goes on.
    if (::fork() != 0) {
        return;
    }
    ::setsid();
    // An ignored SIGCHLD would survive exec and keep the launcher from waiting for its own
    // children.
    std::signal(SIGCHLD, SIG_DFL);
    std::vector<char*> arguments{const_cast<char*>(launcher.c_str()), const_cast<char*>(address.c_str()), nullptr};
    ::execvp(arguments[0], arguments.data());
    ::_exit(127);
}

void openOnDesktop(const QUrl& url)
{
    if (programOpener != nullptr) {
        programOpener->open(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace morvane
