#pragma once

namespace morvane {

// Prepares the process for Qt WebEngine; call before the application object exists. Chromium
// refuses its sandbox to the superuser, so the sandbox is turned off then, and only then.
void prepareWebEngineEnvironment();

} // namespace morvane
