#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// Takes the program off the network for good. A catalogue may come from anyone, and the web engine
// resolves names and sends packets for many features of a page (a request, a prefetched name, a
// QUIC session, a peer connection) that no filter of the program sees one by one; in a network
// namespace of its own, which holds only a loopback interface that is left down, the process and
// every process the web engine starts has no network to resolve a name on or to send a packet to,
// whatever a page uses.
//
// What the program must still reach outside is reached through sockets in the file system, which a
// network namespace leaves alone: the X server (its socket in /tmp/.X11-unix, which the X library
// tries after the abstract one), a Wayland compositor, the session bus and the accessibility bus,
// the print server. Where one of these is reached otherwise (an X display or a bus over TCP, a bus
// on an abstract socket, which belongs to the network namespace), the program keeps the network,
// and so it does where the system makes no namespace for it (user namespaces turned off); the web
// engine's own switches then keep pages off it (see prepareWebEngineEnvironment()).
//
// This pair is Linux's, as the system's files are systemfile's.
class NetworkIsolation final {
public:
    // Moves the process into the namespace; "" when done, otherwise why not, and the process is as
    // it was. `display` is the X display the windows are to be shown on, "" for the environment's
    // (DISPLAY). Call while the process has one thread only: the user namespace an ordinary user
    // needs for it is refused to a process with more. The process keeps its own user and group ids
    // and holds no capability it did not hold before.
    static std::string leaveTheNetwork(const std::string& display = {});

    // Why the program must keep the network to reach the desktop described by these environment
    // values (empty or missing values describe nothing), or "" when it need not.
    static std::string whatNeedsTheNetwork(const std::optional<std::string>& display,
                                           const std::optional<std::string>& sessionBus);

    // The socket in the file system of the local X display `display` (":0", "unix:1.0"), or nothing
    // when the display is reached over the network ("host:0", "localhost:10.0").
    static std::optional<std::string> displaySocketOf(std::string_view display);

    // Whether every address of the D-Bus address list `addresses` is a socket in the file system
    // ("unix:path=..."), which the namespace does not part the program from.
    static bool busReachedByPath(std::string_view addresses);
};

} // namespace morvane
