#pragma once

#include <string>

namespace morvane::testkit {

// Why the tests of the real desktop cannot run here ("" when they can): the X server or the window
// manager they start is missing or did not come up.
const std::string& desktopMissing();

// Why the tests of what a screen reader hears cannot run here ("" when they can): the session bus
// or the accessibility bus they start is missing or did not come up. On it the program's
// accessibility bridge is on, as with a screen reader running.
const std::string& screenReaderBusMissing();

// The home of the programs the desktop runs, a folder of the desktop's own that holds their HOME
// and XDG folders ("" when there is no desktop).
const std::string& desktopHome();

} // namespace morvane::testkit
