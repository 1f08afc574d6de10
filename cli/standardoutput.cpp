/*
 * Passes lines to the buffered stdout until a write fails, then drops the rest and gives that
 * first failure to the caller of finish(), which must come after the last line.
 */
#include "cli/standardoutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace morvane {

StandardOutput::StandardOutput()
{
    std::signal(SIGPIPE, SIG_IGN);
}

void StandardOutput::writeLine(std::string_view line)
{
    if (failure_) {
        return;
    }
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF) {
        keepFailure();
    }
}

std::error_code StandardOutput::finish()
{
    if (!failure_ && std::fflush(stdout) == EOF) {
        keepFailure();
    }
    return failure_;
}

void StandardOutput::keepFailure()
{
    // Read straight after the failed call, before another can change errno.
    failure_ = std::error_code(errno, std::generic_category());
}

} // namespace morvane
