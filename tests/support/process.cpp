/*
 * Starts programs for the tests and gathers their exit code, output and error text. runProgram and
 * runAsReader go through runExecutable, which makes a RunningProgram and waits for it at once; a
 * test that holds a RunningProgram itself can do other work before wait(). There the output lands
 * in temporary files that are read back once the program has ended. runReadingLines goes its own
 * way with a pipe, because it has to stop reading while the program may still be writing.
 */
#include "tests/support/process.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace morvane::testkit {
namespace {

// Without a "=" find gives npos and the whole text is the name, so "HOME=/tmp" and "HOME" both
// give "HOME".
std::string nameOf(const std::string& variable)
{
    return variable.substr(0, variable.find('='));
}

// This process's environment with the changes made.
std::vector<std::string> changedEnvironment(const EnvironmentChanges& changes)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const std::string& change) { return nameOf(change) == nameOf(entry); });
        // A variable that a change names is dropped even when the change sets it, so the old value
        // cannot stand beside the new one. With A=0, B=2 and C=3 here, the changes "A=1" and "B"
        // leave C=3, A=1.
        if (!changed) {
            environment.push_back(entry);
        }
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) {
            environment.push_back(change);
        }
    }
    return environment;
}

// The pointers lead into `path` and `args`, so both must outlive the result; spawning needs the
// closing null to find the end.
std::vector<char*> argumentVector(const std::string& path, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

ProcessResult waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Reads from `descriptor` up to the end of its `lines`-th line.
std::string readLines(int descriptor, std::size_t lines)
{
    std::string read;
    std::size_t ends = 0;
    char c = 0;
    // Byte by byte, so that nothing past the last wanted line is taken; end of output or an error
    // stops it early, and what was read so far is returned.
    while (ends < lines && ::read(descriptor, &c, 1) == 1) {
        read += c;
        ends += c == '\n' ? 1 : 0;
    }
    return read;
}

} // namespace

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const EnvironmentChanges& environment)
{
    return runExecutable(std::string(MORVANE_BUILD_DIR) + "/" + program, args, environment);
}

RunningProgram::RunningProgram(const std::string& path, const std::vector<std::string>& args,
                               const EnvironmentChanges& environment)
{
    std::vector<char*> argv = argumentVector(path, args);
    std::vector<std::string> variables = changedEnvironment(environment);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    // Output goes to files rather than pipes, so a chatty program cannot block on a full pipe.
    const std::string outPath = outputs_.path("out");
    const std::string errPath = outputs_.path("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawnp(&pid_, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + path);
    }
}

RunningProgram::~RunningProgram()
{
    // Waiting here also keeps the output folder in place until the program has ended, since
    // members are destroyed after this body.
    if (pid_ > 0) {
        (void)wait();
    }
}

ProcessResult RunningProgram::wait()
{
    ProcessResult result = waitFor(pid_);
    // The process is reaped and its id may be given to another; -1 tells the destructor that there
    // is nothing left to wait for.
    pid_ = -1;
    result.out = readBytes(outputs_.path("out"));
    result.err = readBytes(outputs_.path("err"));
    return result;
}

ProcessResult runExecutable(const std::string& path, const std::vector<std::string>& args,
                            const EnvironmentChanges& environment)
{
    return RunningProgram(path, args, environment).wait();
}

ProcessResult runReadingLines(const std::string& program, const std::vector<std::string>& args, std::size_t lines)
{
    const std::string path = std::string(MORVANE_BUILD_DIR) + "/" + program;
    std::vector<char*> argv = argumentVector(path, args);
    int pipeEnds[2];
    // Close-on-exec keeps the program from inheriting the read end, which would leave its own pipe
    // with a reader; the copy made on standard output below stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    if (lines == 0) {
        ::close(pipeEnds[0]);
    }
    const TempCatalogue outputs;
    const std::string errPath = outputs.path("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // An ignored SIGPIPE would be inherited through the spawn, and a write to the closed pipe
    // would then fail with an error instead of ending the program.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        if (lines > 0) {
            ::close(pipeEnds[0]);
        }
        throw std::runtime_error("cannot start " + path);
    }
    std::string read;
    // The read end is closed before the wait; otherwise a program with more to write could block
    // on a full pipe while this process waits for it.
    if (lines > 0) {
        read = readLines(pipeEnds[0], lines);
        ::close(pipeEnds[0]);
    }
    ProcessResult result = waitFor(pid);
    result.out = std::move(read);
    result.err = readBytes(errPath);
    return result;
}

ProcessResult runAsReader(const std::string& path, const std::vector<std::string>& args,
                          const EnvironmentChanges& environment)
{
    if (::geteuid() != 0) {
        return runExecutable(path, args, environment);
    }
    // Root's supplementary groups are dropped too, as they could still open files that "nobody"
    // may not.
    std::vector<std::string> asNobody = {"--reuid=nobody", "--regid=nogroup", "--clear-groups", path};
    asNobody.insert(asNobody.end(), args.begin(), args.end());
    return runExecutable("setpriv", asNobody, environment);
}

} // namespace morvane::testkit
