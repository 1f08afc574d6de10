#pragma once

namespace morvane::testkit {

// Runs every test of the executable under one QApplication, created before the first test and
// destroyed after the last, so that no web view outlives it; on the offscreen platform unless the
// environment names another. Answers the executable's exit status.
int runQtTests(int argc, char** argv);

} // namespace morvane::testkit
