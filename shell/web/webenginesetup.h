#pragma once

namespace morvane {

// What the web engine tells on standard error: nothing of its own unless the reader asks for it
// (`morvane --verbose`). Quiet, it keeps its start-up notes, its log lines below a fatal error and
// the pages' console messages off standard error; verbose, it says them, the pages' messages a few
// lines at a time (CataloguePage).
enum class EngineLogs { Quiet, Verbose };

// Prepares the process for Qt WebEngine; call before the application object exists, since the web
// engine takes its switches and a new URL scheme only before it starts. The catalogue's scheme is
// made known here, and the engine is given the switches that keep every page off the network
// whatever feature it uses, so that this holds where the program could not leave the network as a
// whole (NetworkIsolation) as well: every host name the engine would resolve is resolved to nothing
// (IP addresses too), so that no name is looked up and no connection is made, a prefetched name, a
// QUIC session or a peer connection's server included; every connection that goes through a proxy
// (requests, web sockets, WebTransport, a peer connection's TCP) is sent to a proxy that is named
// nowhere, loopback addresses included; WebTransport is not offered to pages at all; and WebRTC
// sends no UDP but through that proxy. Chromium refuses its sandbox to the superuser, so the
// sandbox is turned off then, and only then.
void prepareWebEngineEnvironment(EngineLogs logs = EngineLogs::Quiet);

} // namespace morvane
