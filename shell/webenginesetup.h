#pragma once

namespace morvane {

// Prepares the process for Qt WebEngine; call before the application object exists. Chromium
// refuses its sandbox to the superuser, so the sandbox is turned off then, and only then. The
// catalogue's URL scheme is made known here too, since the web engine takes no new scheme once it
// has started.
void prepareWebEngineEnvironment();

} // namespace morvane
