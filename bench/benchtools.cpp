/*
 * Starts and times other programs, describes the machine, and reads and rewrites files for the
 * benchmarks' reports. The functions share no state: each hands back a plain value, and a failure
 * to start a program or make a folder is thrown. The load averages, page lists and section
 * rewriting all parse the whole text readFile returns, which is empty for a file that cannot be
 * opened.
 */
#include "bench/benchtools.h"

#include "engine/text/linesplitter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace morvane::bench {

double runTimed(const std::vector<std::string>& command, const std::string& outputFile)
{
    // The pointers borrow the strings of `command`, and the null pointer at the end tells the
    // child where its arguments stop.
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Emptied at every start, so a file shared by several runs holds the output of the last.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so the cost of starting the process is part of the time.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + command[0]);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        throw std::runtime_error(command[0] + " failed");
    }
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values)
{
    // Sorts the function's own copy, so the caller's order stays. {4, 1, 3, 2} gives (2 + 3) / 2 =
    // 2.5.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string machineDescription()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown processor";
    while (std::getline(cpuinfo, line)) {
        if (line.starts_with("model name")) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return model + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores";
}

std::string loadAverage()
{
    std::string text = readFile("/proc/loadavg");
    // Cuts at the third space: "0.52 0.58 0.59 1/467 12345" gives "0.52 0.58 0.59".
    return text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
}

std::string todaysDate()
{
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    return date;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> listedPages(const std::string& dataFolder, const ScopeInfo& scope)
{
    const std::string list = readFile(dataFolder + "/" + std::string(scope.listFile));
    std::vector<std::string> pages;
    LineSplitter lines(list);
    while (!lines.atEnd()) {
        // No slash is put between the page folder and the line, so a page folder that is not empty
        // must end in its own.
        pages.push_back(dataFolder + "/" + std::string(scope.pageFolder) + std::string(lines.next()));
    }
    return pages;
}

std::string makeWorkFolder(const std::string& prefix)
{
    std::string folder = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the chosen letters over the six X in place, so `folder` then holds the real
    // name.
    if (mkdtemp(folder.data()) == nullptr) {
        throw std::runtime_error("cannot create a work folder");
    }
    return folder;
}

void writeSection(const std::string& path, const std::string& section)
{
    const std::string heading = section.substr(0, section.find('\n') + 1);
    std::string text = readFile(path);
    // Found at the start of a line only, and with its line end, so a longer heading that begins
    // alike does not match.
    std::size_t start = text.starts_with(heading) ? 0 : text.find("\n" + heading);
    if (start == std::string::npos) {
        // Leaves one blank line before an added section, whether the text ends in no line end or
        // in one.
        if (!text.empty() && !text.ends_with("\n\n")) {
            text += text.ends_with('\n') ? "\n" : "\n\n";
        }
        text += section;
    } else {
        // A match inside the text begins at the line end before the heading, which must stay.
        start += start == 0 ? 0 : 1;
        // The old section runs to the next "## " line; a "### " line within it does not end it.
        const std::size_t next = text.find("\n## ", start + heading.size());
        const std::size_t end = next == std::string::npos ? text.size() : next + 1;
        // Keeps a blank line before the section that follows, as the replaced part took the old
        // one with it.
        const std::string separator = end < text.size() && !section.ends_with("\n\n") ? "\n" : "";
        text.replace(start, end - start, section + separator);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace morvane::bench
