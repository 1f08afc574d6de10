/*
 * Forks, runs the body in the child and carries its answer back through a pipe.
 */
#include "tests/support/forkedchild.h"

#include <sys/wait.h>
#include <unistd.h>

namespace morvane::testkit {

std::string runInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        const std::string answer = body();
        // The exit code tells the parent whether the whole answer was written. _exit skips the
        // exit handlers and stdio buffers copied from the parent.
        const bool written = ::write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    // Reading comes before waitpid, because a child whose answer overfills the pipe blocks until
    // it is read. It ends only once no write end is open, hence the close above.
    std::string answer;
    char buffer[4096];
    for (ssize_t n = 0; pid > 0 && (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    const bool ended = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ended ? answer : std::string();
}

} // namespace morvane::testkit
