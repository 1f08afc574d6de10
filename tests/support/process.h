#pragma once

#include "tests/support/tempcatalogue.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace morvane::testkit {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Changes to the environment a program starts with: "NAME=value" sets a variable, "NAME" removes it.
using EnvironmentChanges = std::vector<std::string>;

// A program started and not yet waited for, so that several can run at once.
class RunningProgram final {
public:
    // Starts the program at `path` (or, without a slash, the one of that name on the search path).
    RunningProgram(const std::string& path, const std::vector<std::string>& args,
                   const EnvironmentChanges& environment = {});
    // Waits for the program if no one has.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    ProcessResult wait();

    // The program's process id, until it has been waited for.
    pid_t pid() const { return pid_; }

private:
    TempCatalogue outputs_;
    pid_t pid_ = -1;
};

// Runs a program of the build folder (e.g. "morvane-search") with `args` and waits for it.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const EnvironmentChanges& environment = {});

// Runs the program at `path` (or, without a slash, the one of that name on the search path).
ProcessResult runExecutable(const std::string& path, const std::vector<std::string>& args,
                            const EnvironmentChanges& environment = {});

// Runs a program of the build folder with its standard output into a pipe, reads `lines` lines of
// it and closes the pipe, as `| head -n LINES` does, then waits for it; `out` holds the lines read.
// With 0 lines the pipe has no reader from the start, so every write to it fails. The program
// starts with SIGPIPE at its default, as from a shell, which would end it at such a write.
ProcessResult runReadingLines(const std::string& program, const std::vector<std::string>& args, std::size_t lines);

// Runs the program at `path` as a reader who owns none of the files: run as root, whom permissions
// do not stop, as the user "nobody"; otherwise as the present user.
ProcessResult runAsReader(const std::string& path, const std::vector<std::string>& args,
                          const EnvironmentChanges& environment = {});

} // namespace morvane::testkit
