#pragma once

namespace morvane {

// Prepares the process for Qt WebEngine; call before the application object exists. Chromium
// refuses its sandbox to the superuser, so the sandbox is turned off then, and only then. The
// catalogue's URL scheme is made known here too, since the web engine takes no new scheme once it
// has started, and WebRTC is kept from sending UDP other than through a proxy, which only the
// engine's command line can ask.
void prepareWebEngineEnvironment();

} // namespace morvane
