// Times the answer to one keystroke in the browser window's "Find a band" field on a generated
// catalogue: the band names found for texts of 1 to 4 letters, against the 16 ms of one frame. The
// reading of the band index, done once and away from the window, is timed beside it.
//
// bandfinder_bench [--build DIR] [--scale K] [--rounds N] [--out FILE]

#include "bench/benchtools.h"
#include "bench/commandline.h"
#include "engine/bandindex/bandfinder.h"
#include "engine/bandindex/bandindex.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using morvane::BandFinder;
using morvane::BandIndexEntry;
using morvane::bench::CommandLine;
using morvane::bench::wholeNumber;

// One frame in microseconds, the unit of every time in `Timing`. The report's text says 16 ms in
// words of its own, so the two change together.
constexpr double kFrameMicroseconds = 16000;
constexpr std::size_t kLongestText = 4;
// Drawn for the lengths above 2 only; shorter texts are few enough to be listed in full.
constexpr std::size_t kRandomTextsPerLength = 2000;
// Every 37th entry gives its texts: of 100 entries, those at 0, 37 and 74.
constexpr std::size_t kNameSampleStep = 37;

// The defaults are repeated in the usage texts of commandLineFor, which must follow a change here.
struct Options {
    std::string buildDir = "build";
    int scale = 10;
    int rounds = 5;
    std::string out; // the report takes its section in this file; without it, it is only printed
};

// The handlers write straight into `options` by reference, so it must outlive the returned
// CommandLine.
CommandLine commandLineFor(Options& options)
{
    return CommandLine(
        "bandfinder_bench",
        "Times the \"Find a band\" field's answer to one keystroke of 1 to 4 letters on a generated catalogue.",
        {
            {"--build", "DIR", "the build folder whose make-catalogue is run (default build)",
             [&](const std::string& value) { options.buildDir = value; }},
            {"--scale", "K", "the catalogue scale (default 10)",
             [&](const std::string& value) { options.scale = wholeNumber("--scale", value, 1); }},
            {"--rounds", "N", "rounds over every text (default 5)",
             [&](const std::string& value) { options.rounds = wholeNumber("--rounds", value, 1); }},
            {"--out", "FILE", "the results file whose section is written (default: only printed)",
             [&](const std::string& value) { options.out = value; }},
        });
}

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// What readers type: the first letters of a name, of one of its later words, and from inside a word;
// then every letter and pair of letters, and random texts, which find nothing and pass every name.
std::vector<std::string> textsOfLength(const std::vector<BandIndexEntry>& entries, std::size_t length)
{
    // A set, so that a text reached in several ways is timed once per round and weighs once in the
    // spread.
    std::set<std::string> texts;
    for (std::size_t i = 0; i < entries.size(); i += kNameSampleStep) {
        const std::string& name = entries[i].name;
        // The cast matters where char is signed: a byte of 0x80 or more would be negative there
        // and pass as below 0x80.
        if (!std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            continue; // a text cut from inside a letter of two bytes is no text a reader types
        }
        // A name shorter than `length` goes in whole, so a text can have fewer letters than its
        // row says.
        texts.insert(name.substr(0, length));
        // Only the word after the first space is used: "Glass Orchard" at length 3 gives "Orc". A
        // name that ends in its first space has no such word.
        if (const std::size_t space = name.find(' '); space != std::string::npos && space + 1 < name.size()) {
            texts.insert(name.substr(space + 1, length));
        }
        // The name must reach past the cut text, so the text is full length and stops before the
        // name's end. At length 4 that takes 7 letters or more.
        if (name.size() > length + 2) {
            texts.insert(name.substr(2, length));
        }
    }
    if (length <= 2) {
        for (char first = 'a'; first <= 'z'; ++first) {
            for (char second = 'a'; second <= 'z'; ++second) {
                // At length 1 the inner loop offers each letter 26 times and the set keeps one: 26
                // texts, against 676 at length 2.
                texts.insert(length == 1 ? std::string(1, first) : std::string{first, second});
            }
        }
    }
    // Seeded with the length, so a rerun of the same build draws the same texts and its figures
    // can be compared.
    std::mt19937 random(static_cast<unsigned>(length));
    std::uniform_int_distribution<int> letter('a', 'z');
    for (std::size_t i = 0; i < kRandomTextsPerLength && length > 2; ++i) {
        std::string text;
        while (text.size() < length) {
            text += static_cast<char>(letter(random));
        }
        // Equal draws fall together in the set, so fewer than kRandomTextsPerLength may be added.
        texts.insert(text);
    }
    return {texts.begin(), texts.end()};
}

// One row of the report, its times in microseconds. timeKeystrokes fills it by position, so the
// order of the fields counts.
struct Timing {
    std::size_t length;
    std::size_t texts;
    double median;
    double percentile99;
    double slowest;
    std::string slowestText;
};

// Each text's fastest of the rounds, so that the machine's other work does not count; then the
// spread over the texts.
Timing timeKeystrokes(const BandFinder& finder, const std::vector<std::string>& texts, std::size_t length, int rounds)
{
    // Higher than any time measured, so the first round replaces it; the command line sees to it
    // that there is at least one round.
    std::vector<double> fastest(texts.size(), 1e300);
    std::size_t found = 0;
    for (int round = 0; round < rounds; ++round) {
        // A whole pass over the texts lies between two tries of the same text, so a short
        // disturbance seldom spoils all of its rounds.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Clock::time_point start = Clock::now();
            // The sum is needed after the loop, which keeps the compiler from dropping the find as
            // unused.
            found += finder.find(texts[i]).size();
            fastest[i] = std::min(fastest[i], microsecondsSince(start));
        }
    }
    // An empty list of texts ends here as well, so order.size() - 1 and order.back() below have an
    // element to name.
    if (found == 0) {
        throw std::runtime_error("no text found any band: the index was not read");
    }
    // Positions are sorted instead of times, so that the slowest time still leads to its text.
    std::vector<std::size_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return fastest[a] < fastest[b]; });
    // Rounds down to a position: with 26 texts the median is at 12 (0.5 * 25 = 12.5) and the 99th
    // percentile at 24 (24.75). An even count takes the lower middle value, not a mean.
    const auto at = [&](double share) { return fastest[order[static_cast<std::size_t>(share * (order.size() - 1))]]; };
    return {length, texts.size(), at(0.5), at(0.99), fastest[order.back()], texts[order.back()]};
}

std::string report(const Options& options, std::size_t entries, std::size_t names, double readMs, double foldMs,
                   const std::vector<Timing>& timings)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << "## Find a band as you type\n\n"
        << "Measured " << morvane::bench::todaysDate() << " on " << morvane::bench::machineDescription()
        << ", `bandfinder_bench` at catalogue scale " << options.scale << ": " << entries << " index entries, " << names
        << " names once a band listed twice is kept once. Reading the band index took " << readMs
        << " ms and folding and ordering the names " << foldMs
        << " ms, once, away from the window. Each text's time is the fastest of " << options.rounds
        << " rounds of one find; a frame is 16 ms.\n\n"
        << "| letters | texts | median µs | 99th percentile µs | slowest µs | slowest text | within a frame |\n"
        << "|---:|---:|---:|---:|---:|---|---|\n";
    // Room enough for a row, as its one text is at most kLongestText bytes long.
    char line[256];
    for (const Timing& timing : timings) {
        // The slowest text decides the verdict: 400 µs gives "yes, 40× margin", from 16000 / 400.
        std::snprintf(line, sizeof line, "| %zu | %zu | %.1f | %.1f | %.1f | \"%s\" | %s, %.0f× margin |\n",
                      timing.length, timing.texts, timing.median, timing.percentile99, timing.slowest,
                      timing.slowestText.c_str(), timing.slowest <= kFrameMicroseconds ? "yes" : "NO",
                      kFrameMicroseconds / timing.slowest);
        out << line;
    }
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    // A status means that --help was asked for or an argument was refused; the run ends before any
    // folder is made.
    if (const std::optional<int> status = commandLineFor(options).read(argc, argv)) {
        return *status;
    }
    try {
        const std::string work = morvane::bench::makeWorkFolder("morvane-bandfinder");
        // A folder inside the work folder, so that one remove_all clears everything. The time
        // make-catalogue takes is not reported.
        const std::string dataFolder = work + "/catalogue";
        (void)morvane::bench::runTimed(
            {options.buildDir + "/make-catalogue", "--scale", std::to_string(options.scale), dataFolder}, "/dev/null");

        Clock::time_point start = Clock::now();
        auto entries = morvane::readBandIndex(dataFolder);
        const double readMs = microsecondsSince(start) / 1000;
        if (!entries) {
            throw std::runtime_error(morvane::describeFailure(entries.failure()));
        }
        // Counted before the finder drops repeated bands; the report sets it beside finder.size().
        const std::size_t entryCount = entries->size();
        // Started anew, so that the check of the reading above is not counted as folding.
        start = Clock::now();
        const BandFinder finder(*entries);
        const double foldMs = microsecondsSince(start) / 1000;

        std::vector<Timing> timings;
        for (std::size_t length = 1; length <= kLongestText; ++length) {
            // The texts are made before timeKeystrokes starts its clock, so making them costs no
            // measured time.
            timings.push_back(timeKeystrokes(finder, textsOfLength(*entries, length), length, options.rounds));
        }
        fs::remove_all(work);

        const std::string section = report(options, entryCount, finder.size(), readMs, foldMs, timings);
        std::fputs(section.c_str(), stdout);
        // The section is printed in any case; writeSection then replaces just this benchmark's
        // part of the file.
        if (!options.out.empty()) {
            morvane::bench::writeSection(options.out, section);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bandfinder_bench: %s\n", error.what());
        // A failed run ends with 1, apart from the 2 of a command line not understood.
        return 1;
    }
}
