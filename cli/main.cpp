// morvane-search: the catalogue search from the command line. Writes DIR/result.html exactly as
// the Search dialog does (into a folder of the reader's own when DIR cannot be written to) and
// prints the final match count, or with --json every match and a summary.

#include "cli/consolehost.h"
#include "cli/standardoutput.h"
#include "engine/files/datafolder.h"
#include "engine/files/failure.h"
#include "engine/run/jsonlinesprinter.h"
#include "engine/run/matchtally.h"
#include "engine/run/pagereadahead.h"
#include "engine/scopes/scope.h"
#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"
#include "engine/version.h"
#include "engine/text/windows1252.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using namespace morvane;

// Turns a command line into one catalogue search and the search's outcome into an exit status.
// main passes the arguments to parseArguments, which either fills an Arguments or sets the exit
// code itself, for help, version and errors. search then checks the scope and the text, runs the
// engine with a console host for progress, and prints the match count or the JSON summary.
// Messages go to standard error, so that standard output carries only results, help or version
// text. The numbers below are repeated under "Exit status" in the help text and must change
// together with it.
enum ExitCode {
    kSuccess = 0,
    kUsage = 1,
    kFileNotFound = 2,
    kFileAlreadyOpen = 3,
    kOtherFileFailure = 4,
    kMalformedLine = 5,
    kOutputNotWritten = 6,
};

// The scopes' names on the command line, as the scope table gives them.
std::string scopeNames()
{
    // The conversion to std::string gives the + a string to join the separator to. The separator
    // goes before every name but the first, so the names a and b give "a, b".
    std::string names;
    for (const ScopeInfo& scope : kScopes) {
        names += (names.empty() ? "" : ", ") + std::string(scope.command);
    }
    return names;
}

// Built before main runs, since it calls scopeNames(). The scope list and the default thread limit
// follow the code's own values; the exit codes, the 3-character minimum and the field lists are
// typed out and have to be kept in step by hand.
const std::string kUsageText = "Usage: morvane-search [--data DIR] [--json] [--jobs N] SCOPE TEXT\n"
                               "Searches the catalogue in DIR (default: the folder 'orlentis' beside the program,\n"
                               "else the catalogue installed with it) and writes the result page DIR/result.html.\n"
                               "When DIR cannot be written to, the page goes to\n"
                               "~/.cache/morvane/results/NAME/result.html (NAME made from DIR's real path;\n"
                               "$XDG_CACHE_HOME in place of ~/.cache when set), named on stderr.\n"
                               "\n"
                               "SCOPE is one of: "
                             + scopeNames()
                             + "\n"
                               "TEXT needs at least 3 characters.\n"
                               "\n"
                               "Options:\n"
                               "  --data DIR   search the catalogue in DIR\n"
                               "  --json       print every match and a summary as JSON Lines, not the count\n"
                               "  --jobs N     read the pages on N threads (default: one per core, at most "
                             + std::to_string(PageReadahead::kMostThreads)
                             + ");\n"
                               "               1 reads them on the search's own thread\n"
                               "  -h, --help   show this help and exit\n"
                               "  --version    show the version and exit\n"
                               "\n"
                               "With --json, standard output has one JSON object a line, in UTF-8: one for each\n"
                               "match as it is found, then a summary once the result page is written. Every\n"
                               "object has \"kind\" (\"match\" or \"summary\") and \"scope\", then these fields:\n"
                               "  band-names     band, link, entry\n"
                               "  personnel      band, link, name, first_name, last_name, instrument\n"
                               "  discographies  band, link, title, label, year, record_type\n"
                               "  compilations   compilation, link, track_link, track_text\n"
                               "  all-text       heading, link, in_heading\n"
                               "  summary        matches, label\n"
                               "Texts are the catalogue's, markup and all; links are relative to DIR; a field\n"
                               "the match lacks is null. Without the summary line the output was cut short.\n"
                               "The bands of everyone named John, for example:\n"
                               "  morvane-search --json personnel john | jq -r 'select(.kind == \"match\").band'\n"
                               "\n"
                               "Exit status: 0 done, 1 bad arguments, 2 file not found, 3 file already open,\n"
                               "4 other file failure, 5 damaged page line, 6 standard output not written whole\n"
                               "(the result page is written all the same).\n";

// The values given in the options themselves.
constexpr std::string_view kDataPrefix = "--data=";
// The "=" is part of the prefix, so "--jobs=4" leaves "4" as the value, while "--jobs4" matches
// neither form and is an unknown option.
constexpr std::string_view kJobsPrefix = "--jobs=";

// More reading threads than this are refused: each holds pages in memory, and none reads faster.
constexpr int kMostJobs = 64;

// What parseArguments hands to search. During parsing an empty dataFolder means that no folder was
// given; an empty jobs leaves the run's own choice of reading threads in place. The scope is still
// the word as typed, looked up only in search.
struct Arguments {
    std::string dataFolder;
    std::string scope;
    std::string text;
    bool json = false;
    std::optional<int> jobs;
};

// A count of reading threads, from 1 to kMostJobs, in decimal digits.
std::optional<int> jobsOf(std::string_view value)
{
    int jobs = 0;
    // At most two digits, so the sum below cannot overflow. This also refuses "008", while "08"
    // passes as 8.
    if (value.empty() || value.size() > 2) {
        return std::nullopt;
    }
    for (const char digit : value) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        // For "64" this gives 6, then 6 * 10 + 4 = 64, the largest value the range check lets
        // through; "65" and "0" fail it.
        jobs = jobs * 10 + (digit - '0');
    }
    if (jobs < 1 || jobs > kMostJobs) {
        return std::nullopt;
    }
    return jobs;
}

// One line that names what was not understood, and one that tells where to learn what would be.
int usageError(const std::string& message)
{
    std::fprintf(stderr, "morvane-search: %s\nRun 'morvane-search --help' for the scopes and the options.\n",
                 message.c_str());
    return kUsage;
}

// Parses the command line; on --help, --version or an error, `exitCode` is set and the result empty.
std::optional<Arguments> parseArguments(const std::vector<std::string_view>& args, int& exitCode)
{
    Arguments parsed;
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    // Counted by index because "--data" and "--jobs" may take the following argument as their
    // value and step over it.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // The test for an empty argument must come before arg[0] is read. A search text that
        // begins with a hyphen has to follow "--", as in "-- all-text -ing"; otherwise it is taken
        // for an option.
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Acts at once: arguments after it are not looked at, but a mistake before it has
            // already ended the parsing with an error.
            std::fputs(kUsageText.c_str(), stdout);
            exitCode = kSuccess;
            return std::nullopt;
        } else if (arg == "--version") {
            std::printf("morvane-search %s\n", kVersionText);
            exitCode = kSuccess;
            return std::nullopt;
        } else if (arg == "--json") {
            parsed.json = true;
        } else if (arg == "--data" || arg.starts_with(kDataPrefix)) {
            const bool separate = arg == "--data";
            if (separate && i + 1 == args.size()) {
                exitCode = usageError("option '--data' needs a folder");
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--data --json" names a folder
            // called "--json". When the option is repeated, the last folder counts.
            parsed.dataFolder = separate ? args[++i] : arg.substr(kDataPrefix.size());
            // An empty folder is refused here because further down it would pass for "not given"
            // and the default catalogue would be searched instead.
            if (parsed.dataFolder.empty()) {
                exitCode = usageError("option '" + std::string(arg) + "' names no folder");
                return std::nullopt;
            }
        } else if (arg == "--jobs" || arg.starts_with(kJobsPrefix)) {
            const bool separate = arg == "--jobs";
            if (separate && i + 1 == args.size()) {
                exitCode = usageError("option '--jobs' needs a number");
                return std::nullopt;
            }
            const std::string_view value = separate ? args[++i] : arg.substr(kJobsPrefix.size());
            parsed.jobs = jobsOf(value);
            if (!parsed.jobs) {
                exitCode = usageError("option '--jobs' takes a number from 1 to " + std::to_string(kMostJobs)
                                      + ", not '" + std::string(value) + "'");
                return std::nullopt;
            }
        } else {
            exitCode = usageError("unknown option '" + std::string(arg) + "'");
            return std::nullopt;
        }
    }
    // Checked apart from the count below so that the message can name the first surplus word: for
    // "personnel john smith" without quotes it names "smith".
    if (positional.size() > 2) {
        exitCode = usageError("unknown argument '" + std::string(positional[2]) + "'");
        return std::nullopt;
    }
    if (positional.size() != 2) {
        exitCode = usageError("expected SCOPE and TEXT");
        return std::nullopt;
    }
    parsed.scope = positional[0];
    parsed.text = positional[1];
    // Looked up only once the whole command line has proved valid and has named no folder.
    if (parsed.dataFolder.empty()) {
        parsed.dataFolder = defaultDataFolder();
    }
    return parsed;
}

int exitCodeFor(FailureKind kind)
{
    // Without a default case, a compiler that warns about unhandled enumerators can point here
    // when a FailureKind is added. The return after the switch covers values outside the named
    // ones.
    switch (kind) {
    case FailureKind::FileNotFound:
        return kFileNotFound;
    case FailureKind::FileAlreadyOpen:
        return kFileAlreadyOpen;
    case FailureKind::MalformedLine:
        return kMalformedLine;
    case FailureKind::BadFileMode:
    case FailureKind::ReadPastEnd:
    case FailureKind::OtherFileFailure:
        return kOtherFileFailure;
    }
    return kOtherFileFailure;
}

// The engine's words are Windows-1252 bytes, like the file names in them; the terminal reads UTF-8.
void printFailure(const Failure& failure, const std::string& dataFolder)
{
    std::fprintf(stderr, "%s\n", decodeWindows1252(describeFailure(failure, dataFolder)).c_str());
}

// A reader that stopped reading has what it wanted, and is not told so; any other failure is named.
int finishOutput(StandardOutput& output)
{
    const std::error_code failure = output.finish();
    if (!failure) {
        return kSuccess;
    }
    if (failure != std::errc::broken_pipe) {
        std::fprintf(stderr, "morvane-search: cannot write to standard output: %s\n", failure.message().c_str());
    }
    // A broken pipe gives this status too, only without a message, so a script can still tell that
    // the output was cut short.
    return kOutputNotWritten;
}

int search(const Arguments& arguments)
{
    const ScopeInfo* scope = scopeNamed(arguments.scope);
    if (scope == nullptr) {
        return usageError("unknown scope '" + arguments.scope + "' (the scopes are " + scopeNames() + ")");
    }
    // Encoded before the length is checked, so that badly encoded text is reported as such and not
    // as too short.
    std::optional<SearchText> text = encodeSearchText(arguments.text);
    if (!text) {
        std::fputs("morvane-search: TEXT is not valid UTF-8\n", stderr);
        return kUsage;
    }
    if (countCharacters(arguments.text) < kMinimumSearchLength) {
        std::fprintf(stderr, "%s\n", kTooShortMessage.data());
        return kUsage;
    }

    // The printer writes to output, and the run uses both the printer and the host. Declared in
    // this order, they are destroyed in reverse, and nothing outlives what it refers to.
    StandardOutput output;
    JsonLinesPrinter json(*scope, output);
    // Progress is drawn only when standard error is a terminal; redirected to a file, it would
    // fill the file with carriage returns. Standard output may be piped without affecting this.
    ConsoleHost host(isatty(STDERR_FILENO) == 1);
    SearchRun run(*scope, arguments.dataFolder, std::move(*text), host);
    if (arguments.json) {
        run.alsoPrintTo(json);
    }
    // Without --jobs the run keeps its own default, which the help text describes.
    if (arguments.jobs) {
        run.setReadahead(readaheadWith(*arguments.jobs));
    }
    const RunOutcome outcome = run.execute();
    // Has to come before anything else is printed, or the next message would continue on the
    // progress line, which has no line feed yet.
    host.endProgressLine();
    // A failed run returns its own status before any summary or count is written. With --json, the
    // absent summary line tells the reader that the matches are incomplete.
    if (outcome.end == RunEnd::Failed) {
        printFailure(*outcome.failure, arguments.dataFolder);
        return exitCodeFor(outcome.failure->kind);
    }
    if (outcome.resultPageIsReadersOwn) {
        std::fprintf(stderr, "The catalogue folder cannot be written to; the result page is %s\n",
                     outcome.resultPage.c_str());
    }
    // Exactly one closing line is written, in the form asked for, so a JSON reader never meets the
    // plain count.
    if (arguments.json) {
        json.printSummary(outcome.matches);
    } else {
        output.writeLine(MatchCountText(outcome.matches).view());
    }
    // Comes last because only here does a failed write to standard output turn into an exit
    // status; the search itself has succeeded by then.
    return finishOutput(output);
}

} // namespace

int main(int argc, char** argv)
{
    // Leaves out the program's name. The views point into argv, which lasts as long as main does,
    // so nothing is copied until parseArguments fills its strings.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    int exitCode = kSuccess;
    const std::optional<Arguments> arguments = parseArguments(args, exitCode);
    if (!arguments) {
        return exitCode;
    }
    return search(*arguments);
}
