// Times morvane-search on generated catalogues against the cost of reading the same pages once
// with grep (every byte read once, letter case folded), and records the search's peak memory.
//
// scope_bench [--build DIR] [--runs N] [--scales 1,10] [--out FILE]

#include "engine/linesplitter.h"
#include "engine/scope.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using morvane::ScopeInfo;

struct Options {
    std::string buildDir = "build";
    int runs = 5;
    std::vector<int> scales = {1, 10};
    std::string out = "bench/results.md";
};

struct Measurement {
    double seconds;
    long peakKilobytes;
};

// A search text that occurs often in a scope's pages, and one that occurs nowhere.
struct ScopeTexts {
    morvane::ScopeKind scope;
    const char* common;
    const char* rare;
};

constexpr ScopeTexts kTexts[] = {
    {morvane::ScopeKind::BandNames, "the", "qqxz"},
    {morvane::ScopeKind::PersonnelListings, "guitar", "qqxz"},
    {morvane::ScopeKind::Discographies, "records", "qqxz"},
    {morvane::ScopeKind::Compilations, "the", "qqxz"},
    {morvane::ScopeKind::AllText, "the", "qqxz"},
};

struct Row {
    int scale;
    std::string scope;
    std::string kind;
    std::string text;
    double engineSeconds;
    double floorSeconds;
    long engineKilobytes;
};

Measurement runCommand(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("cannot start " + command[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
    }
    const auto end = std::chrono::steady_clock::now();
    // grep exits 1 when nothing matched; anything else is a broken benchmark.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        throw std::runtime_error(command[0] + " failed");
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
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
    morvane::LineSplitter lines(list);
    while (!lines.atEnd()) {
        pages.push_back(dataFolder + "/" + std::string(scope.pageFolder) + std::string(lines.next()));
    }
    return pages;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Row measure(const Options& options, int scale, const std::string& dataFolder, const ScopeInfo& scope,
            const std::string& kind, const std::string& text)
{
    const std::vector<std::string> engine = {options.buildDir + "/morvane-search", "--data", dataFolder,
                                             std::string(scope.command), text};
    std::vector<std::string> floor = {"grep", "-c", "-F", "-i", "--", text};
    const std::vector<std::string> pages = listedPages(dataFolder, scope);
    floor.insert(floor.end(), pages.begin(), pages.end());

    std::vector<double> engineTimes;
    std::vector<double> floorTimes;
    long peak = 0;
    for (int run = 0; run < options.runs; ++run) {
        const Measurement searched = runCommand(engine);
        const Measurement read = runCommand(floor);
        engineTimes.push_back(searched.seconds);
        floorTimes.push_back(read.seconds);
        peak = std::max(peak, searched.peakKilobytes);
    }
    return {scale, std::string(scope.command), kind, text, median(engineTimes), median(floorTimes), peak};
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

std::string table(const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "| scale | scope | text | engine ms | floor ms | engine/floor | peak RSS KiB |\n";
    out << "|---:|---|---|---:|---:|---:|---:|\n";
    char line[256];
    for (const Row& row : rows) {
        std::snprintf(line, sizeof line, "| %d | %s | %s \"%s\" | %.1f | %.1f | %.2f | %ld |\n", row.scale,
                      row.scope.c_str(), row.kind.c_str(), row.text.c_str(), row.engineSeconds * 1000,
                      row.floorSeconds * 1000, row.engineSeconds / row.floorSeconds, row.engineKilobytes);
        out << line;
    }
    return out.str();
}

std::string memoryGrowth(const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "| scope | text | peak RSS scale 1 KiB | peak RSS scale 10 KiB | growth |\n|---|---|---:|---:|---:|\n";
    for (const Row& small : rows) {
        if (small.scale != 1) {
            continue;
        }
        for (const Row& large : rows) {
            if (large.scale == 10 && large.scope == small.scope && large.text == small.text) {
                char line[256];
                std::snprintf(line, sizeof line, "| %s | %s | %ld | %ld | %+.1f %% |\n", small.scope.c_str(),
                              small.text.c_str(), small.engineKilobytes, large.engineKilobytes,
                              100.0 * (static_cast<double>(large.engineKilobytes) / small.engineKilobytes - 1));
                out << line;
            }
        }
    }
    return out.str();
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--build") {
            options.buildDir = value;
        } else if (name == "--runs") {
            options.runs = std::stoi(value);
        } else if (name == "--out") {
            options.out = value;
        } else if (name == "--scales") {
            options.scales.clear();
            std::stringstream list(value);
            for (std::string scale; std::getline(list, scale, ',');) {
                options.scales.push_back(std::stoi(scale));
            }
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parseOptions(argc, argv);
        setenv("LC_ALL", "C", 1);
        std::string work = (fs::temp_directory_path() / "morvane-bench-XXXXXX").string();
        if (mkdtemp(work.data()) == nullptr) {
            throw std::runtime_error("cannot create a work folder");
        }
        std::vector<Row> rows;
        for (const int scale : options.scales) {
            const std::string dataFolder = work + "/scale-" + std::to_string(scale);
            runCommand({options.buildDir + "/make-catalogue", "--scale", std::to_string(scale), dataFolder});
            for (const ScopeTexts& texts : kTexts) {
                const ScopeInfo& scope = morvane::scopeInfo(texts.scope);
                for (const auto& [kind, text] : {std::pair{"common", texts.common}, std::pair{"rare", texts.rare}}) {
                    rows.push_back(measure(options, scale, dataFolder, scope, kind, text));
                    std::fprintf(stderr, "scale %d %s %s done\n", scale, std::string(scope.command).c_str(), kind);
                }
            }
        }
        fs::remove_all(work);

        std::time_t now = std::time(nullptr);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
        std::ostringstream report;
        report << "# Search speed and memory\n\n"
               << "Measured " << date << " on " << machineDescription() << ".\n"
               << "Median of " << options.runs << " interleaved runs each. The floor is `LC_ALL=C grep -c -F -i TEXT`"
               << " over the scope's pages in list order: every byte read once, letter case folded.\n\n"
               << table(rows) << "\n## Peak memory from scale 1 to scale 10\n\n"
               << memoryGrowth(rows);
        std::fputs(report.str().c_str(), stdout);
        std::ofstream(options.out) << report.str();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scope_bench: %s\n", error.what());
        return 1;
    }
}
