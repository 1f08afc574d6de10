// Times a search in the window against the same search on the command line: the whole program
// (browser window, web view and Search dialog) offscreen, unless QT_QPA_PLATFORM names another
// platform, on generated catalogues. For each search: from the press of "Start Search" until
// result.html is closed, and until it has loaded in the frame "mainFrame"; against morvane-search
// on the same folder, and against morvane-search plus the time the same view takes to load that
// result.html.
//
// window_bench [--build DIR] [--runs N] [--scales K,...] [--scopes SCOPE,...] [--texts KIND,...]
//              [--limit SECONDS] [--out FILE]

#include "bench/benchtools.h"
#include "bench/commandline.h"
#include "bench/watchdog.h"
#include "bench/windowsession.h"
#include "dialog/scopeoption.h"
#include "engine/scopes/scope.h"
#include "shell/web/webenginesetup.h"

#include <QApplication>
#include <QByteArray>
#include <QSet>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace morvane::bench;
using morvane::ScopeInfo;
using morvane::ScopeKind;

// A search in the window or on the command line may take at most this many times as long.
constexpr double kGoal = 1.1;

struct Options {
    std::string buildDir = "build";
    int runs = 5;
    std::vector<int> scales = {1, 10};
    std::vector<std::string> scopes; // scope commands; all when empty
    std::vector<std::string> texts = {"common", "rare"};
    int limitSeconds = 120;
    std::string out = "bench/results.md";
};

// Each scope, with a text that matches often in the cells the scope reads,
// one that matches nothing, and for two scopes one that writes the largest result pages, with over
// 100,000 rows at scale 10 (the search bench's common texts).
struct WindowCase {
    ScopeKind scope;
    const char* common;
    const char* rare;
    const char* large; // none where the common text's page is the largest
    bool sorts;        // its result page has a sort form
};

constexpr WindowCase kCases[] = {
    {ScopeKind::BandNames, "the", "qqxz", nullptr, false},
    {ScopeKind::PersonnelListings, "ell", "qqxz", nullptr, true},
    {ScopeKind::Discographies, "ell", "qqxz", "the", true},
    {ScopeKind::Compilations, "the", "qqxz", nullptr, false},
    {ScopeKind::AllText, "blue", "qqxz", "the", false},
};

const char* textOf(const WindowCase& windowCase, const std::string& kind)
{
    if (kind == "large") {
        return windowCase.large;
    }
    return kind == "rare" ? windowCase.rare : windowCase.common;
}

struct Row {
    int scale = 0;
    std::string scope;
    std::string kind;
    std::string text;
    long matches = 0;
    std::size_t pages = 0;
    std::uintmax_t pageBytes = 0; // result.html
    double search = 0;            // morvane-search, seconds
    double closed = 0;            // the window, from the press until result.html was closed
    double load = 0;              // the view loading result.html into "mainFrame"
    double shown = 0;             // the window, from the press until the result page had loaded
    double lit = 0;               // the window, from result.html closed until the page was laid out, lit and counted
    double sorted = -1;           // the page's sort form, from the click until the sorted page was lit; -1 for none
    std::uint64_t peakBytes = 0;  // the web view's drawing process at most, from the press until the page was lit
    std::uint64_t leftBytes = 0;  // the same process once the reader has left the page for a while
    std::string problem;
};

// The items of `value`, each one of `known`, for the option `name`.
std::vector<std::string> chosenOf(const std::string& name, const std::string& value,
                                  const std::vector<std::string>& known)
{
    std::vector<std::string> chosen = commaList(value);
    for (const std::string& item : chosen) {
        if (std::find(known.begin(), known.end(), item) == known.end()) {
            std::string names;
            for (const std::string& each : known) {
                names += (names.empty() ? "" : ",") + each;
            }
            throw UsageError(name + " takes " + names + ", not '" + item + "'");
        }
    }
    return chosen;
}

std::vector<std::string> scopeCommands()
{
    std::vector<std::string> commands;
    for (const WindowCase& windowCase : kCases) {
        commands.emplace_back(morvane::scopeInfo(windowCase.scope).command);
    }
    return commands;
}

CommandLine commandLineFor(Options& options)
{
    return CommandLine(
        "window_bench",
        "Times a search in the whole program's window, offscreen unless QT_QPA_PLATFORM names another\n"
        "platform, against the same search with morvane-search, on generated catalogues.",
        {
            {"--build", "DIR", "the build folder whose programs are timed (default build)",
             [&](const std::string& value) { options.buildDir = value; }},
            {"--runs", "N", "timed runs of each search (default 5)",
             [&](const std::string& value) { options.runs = wholeNumber("--runs", value, 1); }},
            {"--scales", "K,...", "the catalogue scales (default 1,10)",
             [&](const std::string& value) { options.scales = wholeNumbers("--scales", value, 1); }},
            {"--scopes", "SCOPE,...", "morvane-search's names of the scopes searched (default all)",
             [&](const std::string& value) { options.scopes = chosenOf("--scopes", value, scopeCommands()); }},
            {"--texts", "KIND,...", "common, rare or large (default common,rare)",
             [&](const std::string& value) {
                 options.texts = chosenOf("--texts", value, {"common", "rare", "large"});
             }},
            {"--limit", "SECONDS", "the longest a search may take before the run gives up (default 120)",
             [&](const std::string& value) { options.limitSeconds = wholeNumber("--limit", value, 1); }},
            {"--out", "FILE", "the results file whose section is written (default bench/results.md)",
             [&](const std::string& value) { options.out = value; }},
        });
}

bool wanted(const std::vector<std::string>& chosen, const std::string& item)
{
    return chosen.empty() || std::find(chosen.begin(), chosen.end(), item) != chosen.end();
}

// The program finds no desktop here unless one is named: offscreen, with the software drawing
// that needs no graphics driver, and a runtime folder of the benchmark's own.
void prepareEnvironment(const std::string& work)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    }
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", QByteArrayLiteral("software"));
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::string runtime = work + "/runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }
    morvane::prepareWebEngineEnvironment();
}

// The platform's and the web engine's warnings come once each, however often they are repeated;
// their notes not at all.
void printEachWarningOnce(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static QSet<QString> printed;
    if (type == QtDebugMsg || type == QtInfoMsg || printed.contains(message)) {
        return;
    }
    printed.insert(message);
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// One search, as the window and the command line each run it.
struct SearchCase {
    QString option;
    QString text;
    std::vector<std::string> command; // morvane-search
    std::string output;               // where morvane-search prints its count
    std::string resultPage;
    bool sorts = false; // the page has a sort form to time
};

// How long the reader stays on the page they went to from a result page before its drawing
// process is weighed.
constexpr std::chrono::seconds kAfterLeaving(2);
// How long the reader looks at the start page before the next step: long enough for the program to
// give a result page's memory back, which the drawing process does in a moment of its own.
constexpr std::chrono::milliseconds kOnTheStartPage(500);

void showStartPage(WindowSession& session)
{
    session.showWelcomePage();
    session.idle(kOnTheStartPage);
}

// One untimed run of each first, so that both find the pages in memory; the window must write the
// very page the command line does. Answers the number of matches.
long warmUp(WindowSession& session, const SearchCase& search)
{
    showStartPage(session);
    (void)session.search(search.option, search.text);
    const std::string windowPage = readFile(search.resultPage);
    (void)runTimed(search.command, search.output);
    if (readFile(search.resultPage) != windowPage) {
        throw std::runtime_error("the window's result page differs from morvane-search's");
    }
    showStartPage(session);
    (void)session.showResultPage(search.text);
    return std::stol(readFile(search.output));
}

// The runs of the window and of the command line take turns, so that a change in the machine's
// load meets both; every result page load starts from the frameset's first document.
void timeRuns(WindowSession& session, const SearchCase& search, int runs, Row& row)
{
    std::vector<double> closed;
    std::vector<double> shown;
    std::vector<double> lit;
    std::vector<double> onCommandLine;
    std::vector<double> load;
    std::vector<double> sorted;
    for (int run = 0; run < runs; ++run) {
        showStartPage(session);
        session.resetDrawingProcessPeak();
        const WindowSession::SearchTimes window = session.search(search.option, search.text);
        row.peakBytes = std::max(row.peakBytes, session.drawingProcessPeakBytes());
        closed.push_back(window.closed);
        shown.push_back(window.shown);
        lit.push_back(window.lit - window.closed);
        if (search.sorts) {
            sorted.push_back(session.sortResultPage());
        }
        onCommandLine.push_back(runTimed(search.command, search.output));
        showStartPage(session);
        load.push_back(session.showResultPage(search.text));
    }
    session.showWelcomePage();
    session.idle(kAfterLeaving);
    row.leftBytes = session.drawingProcessBytes();
    row.closed = median(closed);
    row.shown = median(shown);
    row.lit = median(lit);
    row.search = median(onCommandLine);
    row.load = median(load);
    if (!sorted.empty()) {
        row.sorted = median(sorted);
    }
}

Row measure(WindowSession& session, const Options& options, int scale, const std::string& dataFolder,
            const std::string& work, const WindowCase& windowCase, const std::string& kind)
{
    const ScopeInfo& scope = morvane::scopeInfo(windowCase.scope);
    Row row;
    row.scale = scale;
    row.scope = std::string(scope.command);
    row.kind = kind;
    row.text = textOf(windowCase, kind);
    row.pages = listedPages(dataFolder, scope).size();
    const SearchCase search{
        .option = morvane::scopeOption(windowCase.scope).name,
        .text = QString::fromStdString(row.text),
        .command = {options.buildDir + "/morvane-search", "--data", dataFolder, row.scope, row.text},
        .output = work + "/search-output.txt",
        .resultPage = dataFolder + "/result.html",
        .sorts = windowCase.sorts && kind != "rare",
    };
    try {
        row.matches = warmUp(session, search);
        row.pageBytes = std::filesystem::file_size(search.resultPage);
        timeRuns(session, search, options.runs, row);
    } catch (const std::exception& error) {
        row.problem = error.what();
    }
    return row;
}

std::string verdict(double ratio)
{
    return ratio <= kGoal ? "met" : "missed";
}

std::string rowLine(const Row& row)
{
    char line[512];
    if (!row.problem.empty()) {
        std::snprintf(line, sizeof line, "| %d | %s | %s \"%s\" | %s ||||||||||||||||\n", row.scale, row.scope.c_str(),
                      row.kind.c_str(), row.text.c_str(), row.problem.c_str());
        return line;
    }
    const double closedRatio = row.closed / row.search;
    const double shownRatio = row.shown / (row.search + row.load);
    const double ownPerPage = (row.closed - row.search) / static_cast<double>(row.pages) * 1e6;
    std::snprintf(line, sizeof line,
                  "| %d | %s | %s \"%s\" | %ld | %zu | %.1f | %.1f | %.1f | %.2f | %s | %.1f | %.1f | %.2f | %s | %.0f "
                  "| %.0f | %s | %.0f | %.0f |\n",
                  row.scale, row.scope.c_str(), row.kind.c_str(), row.text.c_str(), row.matches, row.pages,
                  static_cast<double>(row.pageBytes) / 1e6, row.search * 1000, row.closed * 1000, closedRatio,
                  verdict(closedRatio).c_str(), row.load * 1000, row.shown * 1000, shownRatio,
                  verdict(shownRatio).c_str(), ownPerPage, row.lit * 1000,
                  row.sorted < 0 ? "" : std::to_string(std::lround(row.sorted * 1000)).c_str(),
                  static_cast<double>(row.peakBytes) / 1e6, static_cast<double>(row.leftBytes) / 1e6);
    return line;
}

std::string table(const std::vector<Row>& rows)
{
    std::string out = "| scale | scope | text | matches | pages | result.html MB | morvane-search ms "
                      "| window to closed ms | closed / search | goal | result load ms | window to shown ms "
                      "| shown / (search + load) | goal | window's own µs per page "
                      "| to the page shown, laid out and lit ms | sorted and lit ms | drawing process peak MB "
                      "| drawing process after leaving MB |\n"
                      "|---:|---|---|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|---|---:|---:|---:|---:|---:|\n";
    for (const Row& row : rows) {
        out += rowLine(row);
    }
    return out;
}

std::string section(const Options& options, const std::string& loadBefore, const std::string& loadAfter,
                    const std::vector<Row>& rows)
{
    std::ostringstream out;
    char goal[16];
    std::snprintf(goal, sizeof goal, "%.2f", kGoal);
    // One section a platform, so that the tables offscreen and on a desktop stand side by side.
    const std::string platform = qgetenv("QT_QPA_PLATFORM").toStdString();
    // The largest pages have a table of their own, to read their times against their sizes.
    const bool largeOnly = options.texts == std::vector<std::string>{"large"};
    out << "## Search in the window" << (largeOnly ? ", largest result pages" : "") << ", Qt platform " << platform
        << "\n\n"
        << "Measured " << todaysDate() << " on " << machineDescription() << ", Qt platform " << platform
        << "; load average " << loadBefore << " before, " << loadAfter << " after.\n"
        << "The whole program (browser window, web view, Search dialog) on each catalogue: the dialog's option "
        << "clicked, its text set, \"Start Search\" pressed. *Window to closed* runs from the press until "
        << "result.html is closed after writing (as the kernel reports it), *window to shown* until that page's "
        << "load event in the frame \"mainFrame\" reaches the program; *to the page shown, laid out and lit* runs "
        << "from result.html closed until the find bar shows the count of the page's marks (which the program "
        << "lights once the page is laid out) with the web view idle; *sorted and lit* from a click on the sort "
        << "form's button (by its second order) until the sorted page is lit and counted; the *drawing process* is "
        << "the web view's renderer, its resident memory at most from the press until the page is lit (the largest "
        << "of the runs), and " << kAfterLeaving.count() << " s after the last run's page was left for the "
        << "frameset's first document; every run starts from that document, shown " << kOnTheStartPage.count()
        << " ms before. morvane-search is the same "
           "search on the "
        << "same folder, from its start to its exit; *result load* is the time the same view takes to show that "
        << "result.html in \"mainFrame\" when asked to directly. The window's own time per page is *window to "
        << "closed* less morvane-search, per listed page. Median of " << options.runs
        << " interleaved runs each, after one untimed run of each (which also checks that the window writes the "
        << "same result page). Goal: both ratios at most " << goal << ".\n\n"
        << table(rows);
    return out.str();
}

// Every chosen scope and text on a catalogue of `scale`, in one run of the program.
std::vector<Row> measureScale(const Options& options, int scale, const std::string& work, Watchdog& watchdog)
{
    const std::string dataFolder = work + "/scale-" + std::to_string(scale);
    (void)runTimed({options.buildDir + "/make-catalogue", "--scale", std::to_string(scale), dataFolder},
                   work + "/make-catalogue-output.txt");
    // The new catalogue goes to the disk now, not while the searches are timed.
    ::sync();
    WindowSession session(QString::fromStdString(dataFolder), std::chrono::seconds(options.limitSeconds), watchdog);
    session.start();
    std::vector<Row> rows;
    for (const WindowCase& windowCase : kCases) {
        if (!wanted(options.scopes, std::string(morvane::scopeInfo(windowCase.scope).command))) {
            continue;
        }
        for (const std::string& kind : options.texts) {
            if (textOf(windowCase, kind) == nullptr) {
                continue;
            }
            rows.push_back(measure(session, options, scale, dataFolder, work, windowCase, kind));
            std::fputs(rowLine(rows.back()).c_str(), stderr);
        }
    }
    return rows;
}

// Every scale's searches in one windowed application; answers the results section.
std::string measureAll(const Options& options, const std::string& work, char** argv)
{
    prepareEnvironment(work);
    qInstallMessageHandler(printEachWarningOnce);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The program keeps its window places; the reader's own settings stay untouched.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(work + "/settings"));

    Watchdog watchdog;
    const std::string loadBefore = loadAverage();
    std::vector<Row> rows;
    for (const int scale : options.scales) {
        const std::vector<Row> measured = measureScale(options, scale, work, watchdog);
        rows.insert(rows.end(), measured.begin(), measured.end());
    }
    return section(options, loadBefore, loadAverage(), rows);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const std::optional<int> status = commandLineFor(options).read(argc, argv)) {
        return *status;
    }
    std::string work;
    try {
        setenv("LC_ALL", "C", 1);
        work = makeWorkFolder("morvane-window-bench");
        const std::string report = measureAll(options, work, argv);
        std::filesystem::remove_all(work);
        std::fputs(report.c_str(), stdout);
        writeSection(options.out, report);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_bench: %s\n", error.what());
        if (!work.empty()) {
            std::filesystem::remove_all(work);
        }
        return 1;
    }
}
