// Times morvane-search on generated catalogues: on one thread (--jobs 1) against reading the same
// pages once with grep (every byte read once, letter case folded), and with its default threads
// against ripgrep with its own, which writes what it finds as the search does; against the time
// eight threads take to read the pages and nothing more, too; and measures the search's own peak
// memory.
//
// scope_bench [--build DIR] [--runs N] [--scales K,...] [--out FILE]

#include "bench/benchtools.h"
#include "bench/commandline.h"
#include "engine/scopes/scope.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace morvane::bench;
using morvane::ScopeInfo;
using morvane::ScopeKind;

struct Options {
    std::string buildDir = "build";
    int runs = 5;
    std::vector<int> scales = {1, 10, 50};
    std::string out = "bench/results.md";
};

// A search text that matches often in a scope (a common word of the cells that scope reads: names
// in the personnel tables, titles and labels in the discographies), and one that matches nothing.
struct ScopeTexts {
    ScopeKind scope;
    const char* common;
    const char* rare;
    double goal; // the engine/floor ratio to stay within at scale 10
    // Whether the scope writes its rows as it finds them, so that its memory should not grow with
    // the catalogue. The band-name scope keeps its rows, so only its rare search streams; the
    // personnel and discography scopes keep theirs for the page's script.
    bool streamsCommon;
    bool streamsRare;
};

constexpr ScopeTexts kTexts[] = {
    {ScopeKind::BandNames, "the", "qqxz", 1.5, false, true},
    {ScopeKind::PersonnelListings, "ell", "qqxz", 2.5, false, false},
    {ScopeKind::Discographies, "the", "qqxz", 2.5, false, false},
    {ScopeKind::Compilations, "the", "qqxz", 1.5, true, true},
    {ScopeKind::AllText, "the", "qqxz", 1.5, true, true},
};

struct Row {
    int scale;
    std::string scope;
    std::string kind;
    std::string text;
    double goal;
    bool streams;
    double engineSeconds; // on one thread
    double floorSeconds;
    double threadedSeconds; // with the default threads
    double ripgrepSeconds;
    double readSeconds; // eight threads reading the pages
    long engineKilobytes;
    long engineMatches;
    long floorLines;
};

// The threads of the read floor.
constexpr int kReadThreads = 8;

// The time `threads` threads take to read every page once, each page opened, read whole into a
// buffer of the thread's own and closed, the pages shared out in turn: the least any reader of them
// on that many threads pays.
double readFloorSeconds(const std::vector<std::string>& pages, int threads)
{
    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < threads; ++i) {
        readers.emplace_back([&] {
            std::vector<char> buffer(1 << 20);
            for (std::size_t page = next++; page < pages.size(); page = next++) {
                const int fd = ::open(pages[page].c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) {
                    continue;
                }
                while (::read(fd, buffer.data(), buffer.size()) > 0) {
                }
                ::close(fd);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The count morvane-search prints: "N Matches Found".
long engineMatchCount(const std::string& output)
{
    return std::stol(output);
}

// grep -c prints "FILE:COUNT" for each file.
long floorLineCount(const std::string& output)
{
    long total = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        total += std::stol(line.substr(line.rfind(':') + 1));
    }
    return total;
}

// The largest resident set of `command` alone, in KiB, as GNU time reports it, the median of a few
// runs (it moves by a few hundred KiB from run to run, with when the threads start): measured apart
// from the timed runs, because time itself stands between the bench and the search.
long peakKilobytes(const std::vector<std::string>& command, const std::string& work)
{
    constexpr int kPeakRuns = 5;
    const std::string report = work + "/peak-rss.txt";
    std::vector<std::string> timed = {"/usr/bin/time", "-f", "%M", "-o", report};
    timed.insert(timed.end(), command.begin(), command.end());
    std::vector<double> peaks;
    for (int run = 0; run < kPeakRuns; ++run) {
        (void)runTimed(timed, work + "/peak-rss-output.txt");
        peaks.push_back(static_cast<double>(std::stol(readFile(report))));
    }
    return static_cast<long>(median(peaks));
}

Row measure(const Options& options, int scale, const std::string& dataFolder, const std::string& work,
            const ScopeTexts& texts, const std::string& kind, const std::string& text)
{
    const ScopeInfo& scope = morvane::scopeInfo(texts.scope);
    const std::vector<std::string> threaded = {options.buildDir + "/morvane-search", "--data", dataFolder,
                                               std::string(scope.command), text};
    std::vector<std::string> engine = threaded;
    engine.insert(engine.begin() + 1, "--jobs=1");
    std::vector<std::string> floor = {"grep", "-c", "-F", "-i", "--", text};
    std::vector<std::string> ripgrep = {"rg", "-F", "-i", "--no-heading", "--", text};
    const std::vector<std::string> pages = listedPages(dataFolder, scope);
    floor.insert(floor.end(), pages.begin(), pages.end());
    ripgrep.insert(ripgrep.end(), pages.begin(), pages.end());

    const std::string engineOutput = work + "/engine-output.txt";
    const std::string floorOutput = work + "/floor-output.txt";
    const std::string ripgrepOutput = work + "/ripgrep-output.txt";
    // One untimed run of each first, so that all find the pages in memory and the result page in
    // place; then each in turn, so that the load of a shared machine falls on all alike.
    (void)runTimed(engine, engineOutput);
    (void)runTimed(threaded, engineOutput);
    (void)runTimed(floor, floorOutput);
    (void)runTimed(ripgrep, ripgrepOutput);
    std::vector<double> engineTimes;
    std::vector<double> floorTimes;
    std::vector<double> threadedTimes;
    std::vector<double> ripgrepTimes;
    std::vector<double> readTimes;
    for (int run = 0; run < options.runs; ++run) {
        engineTimes.push_back(runTimed(engine, engineOutput));
        floorTimes.push_back(runTimed(floor, floorOutput));
        threadedTimes.push_back(runTimed(threaded, engineOutput));
        ripgrepTimes.push_back(runTimed(ripgrep, ripgrepOutput));
        readTimes.push_back(readFloorSeconds(pages, kReadThreads));
    }
    return {scale,
            std::string(scope.command),
            kind,
            text,
            texts.goal,
            kind == "rare" ? texts.streamsRare : texts.streamsCommon,
            median(engineTimes),
            median(floorTimes),
            median(threadedTimes),
            median(ripgrepTimes),
            median(readTimes),
            peakKilobytes(threaded, work),
            engineMatchCount(readFile(engineOutput)),
            floorLineCount(readFile(floorOutput))};
}

// "met" or "missed" against `goal`, where the row's scale has one.
std::string goalMark(const Row& row, double ratio, double goal)
{
    if (row.scale < 10) {
        return "";
    }
    return ratio <= goal ? "met" : "missed";
}

std::string table(const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "| scale | scope | text | matches | floor lines | engine 1 thread ms | grep ms | 1 thread / grep | goal 1.0 "
           "| engine ms | ripgrep ms | engine / ripgrep | goal 1.0 | 8-thread read ms | engine / read | goal 2.0 "
           "| peak RSS KiB |\n";
    out << "|---:|---|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---|---:|---:|---|---:|\n";
    char line[480];
    for (const Row& row : rows) {
        const double againstGrep = row.engineSeconds / row.floorSeconds;
        const double againstRipgrep = row.threadedSeconds / row.ripgrepSeconds;
        const double againstRead = row.threadedSeconds / row.readSeconds;
        const std::string readGoal = row.kind == "rare" && row.scale == 50 ? goalMark(row, againstRead, 2.0) : "";
        std::snprintf(line, sizeof line,
                      "| %d | %s | %s \"%s\" | %ld | %ld | %.1f | %.1f | %.2f | %s | %.1f | %.1f | %.2f | %s | %.1f "
                      "| %.2f | %s | %ld |\n",
                      row.scale, row.scope.c_str(), row.kind.c_str(), row.text.c_str(), row.engineMatches,
                      row.floorLines, row.engineSeconds * 1000, row.floorSeconds * 1000, againstGrep,
                      goalMark(row, againstGrep, 1.0).c_str(), row.threadedSeconds * 1000, row.ripgrepSeconds * 1000,
                      againstRipgrep, goalMark(row, againstRipgrep, 1.0).c_str(), row.readSeconds * 1000, againstRead,
                      readGoal.c_str(), row.engineKilobytes);
        out << line;
    }
    return out.str();
}

std::optional<Row> sameCaseAtScale(const std::vector<Row>& rows, const Row& row, int scale)
{
    for (const Row& other : rows) {
        if (other.scale == scale && other.scope == row.scope && other.kind == row.kind) {
            return other;
        }
    }
    return std::nullopt;
}

std::string memoryGrowth(const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "| scope | text | streams | peak RSS scale 1 KiB | peak RSS scale 10 KiB | growth |\n"
        << "|---|---|---|---:|---:|---:|\n";
    for (const Row& small : rows) {
        const std::optional<Row> large = small.scale == 1 ? sameCaseAtScale(rows, small, 10) : std::nullopt;
        if (!large) {
            continue;
        }
        char line[320];
        const double growth = 100.0 * (static_cast<double>(large->engineKilobytes) / small.engineKilobytes - 1);
        std::snprintf(line, sizeof line, "| %s | %s \"%s\" | %s | %ld | %ld | %+.1f %% |\n", small.scope.c_str(),
                      small.kind.c_str(), small.text.c_str(), small.streams ? "yes (goal: at most +10 %)" : "no",
                      small.engineKilobytes, large->engineKilobytes, growth);
        out << line;
    }
    return out.str();
}

CommandLine commandLineFor(Options& options)
{
    return CommandLine(
        "scope_bench",
        "Times morvane-search on generated catalogues against grep reading the same pages, with its peak memory.",
        {
            {"--build", "DIR", "the build folder whose programs are timed (default build)",
             [&](const std::string& value) { options.buildDir = value; }},
            {"--runs", "N", "timed runs of each search (default 5)",
             [&](const std::string& value) { options.runs = wholeNumber("--runs", value, 1); }},
            {"--scales", "K,...", "the catalogue scales (default 1,10,50)",
             [&](const std::string& value) { options.scales = wholeNumbers("--scales", value, 1); }},
            {"--out", "FILE", "the results file written (default bench/results.md)",
             [&](const std::string& value) { options.out = value; }},
        });
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const std::optional<int> status = commandLineFor(options).read(argc, argv)) {
        return *status;
    }
    try {
        setenv("LC_ALL", "C", 1);
        const std::string work = makeWorkFolder("morvane-bench");
        const std::string loadBefore = loadAverage();
        std::vector<Row> rows;
        for (const int scale : options.scales) {
            const std::string dataFolder = work + "/scale-" + std::to_string(scale);
            (void)runTimed({options.buildDir + "/make-catalogue", "--scale", std::to_string(scale), dataFolder},
                           work + "/make-catalogue-output.txt");
            // The new catalogue goes to the disk now, not while the searches are timed.
            ::sync();
            for (const ScopeTexts& texts : kTexts) {
                for (const auto& [kind, text] : {std::pair{"common", texts.common}, std::pair{"rare", texts.rare}}) {
                    rows.push_back(measure(options, scale, dataFolder, work, texts, kind, text));
                    std::fprintf(stderr, "scale %d %s %s done\n", scale,
                                 std::string(morvane::scopeInfo(texts.scope).command).c_str(), kind);
                }
            }
        }
        fs::remove_all(work);

        std::ostringstream report;
        report << "# Search speed and memory\n\n"
               << "Measured " << todaysDate() << " on " << machineDescription() << "; load average " << loadBefore
               << " before, " << loadAverage() << " after.\n"
               << "Median of " << options.runs << " interleaved runs each, after one untimed run of each. "
               << "On one thread (`morvane-search --jobs=1`) against `LC_ALL=C grep -c -F -i TEXT`"
               << " over the scope's pages in list order: every byte read once, letter case folded. "
               << "With its default threads against ripgrep with its own, "
               << "`rg -F -i --no-heading TEXT PAGES > FILE`, which writes the lines it finds as the "
               << "search writes its page, and against eight threads that only open, read and close "
               << "each page (the read floor; goal for rare texts at scale 50). "
               << "Matches are the count morvane-search reports; floor lines are the lines grep counts. "
               << "Peak RSS is morvane-search's own maximum resident set with its default threads "
               << "(`/usr/bin/time -f %M`), the median of 5 runs apart from the timed ones.\n\n"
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
