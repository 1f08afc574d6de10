#pragma once

#include <string>
#include <vector>

namespace morvane::testing {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs a program of the build folder (e.g. "morvane-search") with `args` and waits for it.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args);

} // namespace morvane::testing
