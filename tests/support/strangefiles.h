#pragma once

#include "tests/support/tempcatalogue.h"

#include <string>

namespace morvane::testkit {

// Files that may stand where a reader's file should, each made where a test may make it.

// A zero device, like /dev/zero: one of the test's own, `name` in `place`, where the test may make
// one (as root), so that a write through a link to it could never reach the machine's; else the
// machine's, which the test cannot change.
std::string zeroDevice(const TempCatalogue& place, const std::string& name = "zero");

// A plain file that another user owns: `name` in `place`, holding `bytes`, given to the user
// "nobody" where the test may (as root); else one of the system's, which the test cannot change.
std::string othersFile(const TempCatalogue& place, const std::string& name, const std::string& bytes);

} // namespace morvane::testkit
