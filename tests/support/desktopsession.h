#pragma once

#include <string>

namespace morvane::testing {

// Why the tests of the real desktop cannot run here ("" when they can): the X server or the window
// manager they start is missing or did not come up.
const std::string& desktopMissing();

} // namespace morvane::testing
