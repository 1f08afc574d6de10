// Fuzzes every search scope over a small catalogue made from the input, and checks what must hold
// for any catalogue: a run ends one way only, and tells its host of its start, of each page within
// the page total and of each match in turn; a completed run leaves a whole page, head to end; a
// failed one names its kind; scopes that write one row per match count exactly their rows; and a
// rule shown only the lines that hold its triggers, with the markers found across the whole page,
// ends exactly as one shown every line with the markers looked for in each line alone.
//
// Input: byte 0 varies the file lists, byte 1 the length of the search text that follows it; the
// rest is up to four pages, separated by NUL bytes. A dictionary of the markers (markers.dict)
// lets the fuzzer build markup.

#include "engine/failure.h"
#include "engine/resultpage.h"
#include "engine/scope.h"
#include "engine/searchrun.h"
#include "engine/searchtext.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace morvane;

constexpr std::size_t kMaxPages = 4;

enum ListFlags : std::uint8_t {
    kBlankLine = 1 << 0,        // a blank line after the pages
    kNamesResultPage = 1 << 1,  // a line naming the result page
    kNoFinalLineEnd = 1 << 2,   // the last line without CR LF
    kLineFeedsOnly = 1 << 3,    // lone LFs between the lines: one line naming no page
    kNamesMissingPage = 1 << 4, // a line naming a page that does not exist
};

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void require(bool holds, const char* what)
{
    if (!holds) {
        broken(what);
    }
}

// Checks what a run tells it as it goes. No reader is there to cancel or close anything.
class CheckingHost final : public SearchHost {
public:
    int starts = 0;
    int turns = 0;
    int pages = 0;
    std::int64_t counted = 0;

    Turn takeTurn() override
    {
        require(starts == 1 && pages == turns, "a turn comes after the start, one per page");
        ++turns;
        return Turn::GoOn;
    }
    void started() override
    {
        require(starts == 0 && turns == 0 && counted == 0, "a run starts once, before anything else");
        ++starts;
    }
    void pageSearched(int step, int total) override
    {
        require(step >= 1 && step <= total, "progress in range");
        ++pages;
        require(pages == turns, "a page searched after each turn");
    }
    void matchCounted(std::int64_t count) override
    {
        require(starts == 1 && count == ++counted, "the matches are counted one by one, after the start");
    }
};

const std::string& workFolder()
{
    static const std::string folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "morvane-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            broken("a work folder");
        }
        fs::create_directories(pattern + "/comps");
        return pattern;
    }();
    return folder;
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The result page the last run left in the work folder.
std::string resultPage()
{
    std::ifstream in(workFolder() + "/" + std::string(SearchRun::kResultPage), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `resultPage` is the result page's name as seen from the list's page folder.
std::string listOf(const std::vector<std::string>& names, std::uint8_t flags, const std::string& resultPage)
{
    std::vector<std::string> lines = names;
    if (flags & kNamesMissingPage) {
        lines.push_back("missing.html");
    }
    if (flags & kNamesResultPage) {
        lines.push_back(resultPage);
    }
    if (flags & kBlankLine) {
        lines.emplace_back("");
    }
    const std::string lineEnd = flags & kLineFeedsOnly ? "\n" : "\r\n";
    std::string list;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        list += lines[i];
        if (i + 1 < lines.size() || !(flags & kNoFinalLineEnd)) {
            list += lineEnd;
        }
    }
    return list;
}

void writeCatalogue(std::string_view pagesText, std::uint8_t flags)
{
    std::vector<std::string> mainPages;
    std::vector<std::string> compPages;
    std::size_t start = 0;
    while (mainPages.size() < kMaxPages && start <= pagesText.size()) {
        std::size_t end = pagesText.find('\0', start);
        if (end == std::string_view::npos || mainPages.size() + 1 == kMaxPages) {
            end = pagesText.size();
        }
        const std::string_view page = pagesText.substr(start, end - start);
        const std::string number = std::to_string(mainPages.size());
        mainPages.push_back("p" + number + ".html");
        compPages.push_back("c" + number + ".html");
        writeFile(workFolder() + "/" + mainPages.back(), page);
        writeFile(workFolder() + "/comps/" + compPages.back(), page);
        start = end + 1;
    }
    writeFile(workFolder() + "/bandfilelist.txt", listOf(mainPages, flags, "result.html"));
    writeFile(workFolder() + "/mainfilelist.txt", listOf(mainPages, flags, "result.html"));
    writeFile(workFolder() + "/compfilelist.txt", listOf(compPages, flags, "../result.html"));
}

std::vector<std::string> linesOf(const std::string& page)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = page.find("\r\n"); end != std::string::npos; end = page.find("\r\n", start)) {
        lines.push_back(page.substr(start, end - start));
        start = end + 2;
    }
    require(start == page.size(), "every line of the page ends with CR LF");
    return lines;
}

class StringSink final : public LineSink {
public:
    std::string text;
    void writeLine(std::string_view line) override
    {
        text += line;
        text += "\r\n";
    }
};

void checkCompletedPage(const ScopeInfo& scope, const SearchText& text, std::int64_t matches)
{
    const std::string page = resultPage();
    const std::vector<std::string> lines = linesOf(page);

    StringSink head;
    ResultPage expected(head, scope.page, scope.summaryCaption, text.display);
    expected.writeTitle();
    expected.writeStyleSheet();
    require(page.starts_with(head.text), "the page starts with its head");

    StringSink end;
    ResultPage(end, scope.page, scope.summaryCaption, text.display).writeClosing();
    require(page.ends_with(end.text), "the page ends with its closing lines");

    const auto count = static_cast<std::int64_t>(lines.size());
    const std::int64_t apology = matches == 0 ? 1 : 0;
    switch (scope.kind) {
    case ScopeKind::BandNames:
        require(count == 20 + matches + apology + 4, "one band row per match");
        break;
    case ScopeKind::AllText:
        require(count == 19 + matches + apology + 4, "one section row per match");
        break;
    case ScopeKind::PersonnelListings:
    case ScopeKind::Discographies: {
        // Entries are numbered from 0; the search text can itself begin a line with "results[".
        std::int64_t scriptEntries = 0;
        for (const std::string& line : lines) {
            const std::string entry = "results[" + std::to_string(scriptEntries) + "] = new result(";
            scriptEntries += line.starts_with(entry) ? 1 : 0;
        }
        require(scriptEntries == matches, "one script entry per match");
        break;
    }
    case ScopeKind::Compilations:
        break;
    }
}

struct Ending {
    RunOutcome outcome;
    std::string page;
};

// The rule shown every line, its markers looked for in each line alone.
Ending runEveryLine(const ScopeInfo& scope, const SearchText& text)
{
    CheckingHost host;
    SearchRun run(scope, workFolder(), text, host);
    run.setLineWalk(LineWalk::EveryLine);
    Ending ending{run.execute(), {}};
    ending.page = resultPage();
    return ending;
}

void fuzzScope(const ScopeInfo& scope, const SearchText& text)
{
    const Ending everyLine = runEveryLine(scope, text);

    CheckingHost host;
    SearchRun run(scope, workFolder(), text, host);
    const RunOutcome outcome = run.execute();
    require(outcome.end == everyLine.outcome.end && outcome.matches == everyLine.outcome.matches
                && outcome.failure == everyLine.outcome.failure,
            "the triggers' lines end the run as every line does");
    require(resultPage() == everyLine.page,
            "the triggers' lines write the page every line writes");
    require(host.counted == outcome.matches, "every match recorded is counted to the host");
    switch (outcome.end) {
    case RunEnd::Completed:
        require(host.starts == 1 && host.pages == host.turns && !outcome.failure,
                "a completed run starts once and searches a page after every turn");
        checkCompletedPage(scope, text, outcome.matches);
        break;
    case RunEnd::Failed:
        require(outcome.failure.has_value(), "a failed run says why");
        require(!describeFailure(*outcome.failure).empty(), "a failure has words");
        if (outcome.failure->kind == FailureKind::MalformedLine) {
            require(outcome.failure->line >= 1 && !outcome.failure->file.empty()
                        && !outcome.failure->missingText.empty(),
                    "a malformed line names its page, line and closing text");
        }
        break;
    case RunEnd::Cancelled:
    case RunEnd::DialogClosed:
    case RunEnd::Superseded:
        broken("a run ends only completed or failed here: nothing cancels or closes");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::size_t textLength = kMinimumSearchLength + data[1] % 6;
    if (size < 2 + textLength) {
        return 0;
    }
    std::string typed(reinterpret_cast<const char*>(data + 2), textLength);
    // The checks count the page's lines by their CR LF ends; a carriage return in the search text
    // would end the summary line early and tell nothing about the scopes.
    std::replace(typed.begin(), typed.end(), '\r', ' ');
    const std::string_view pages(reinterpret_cast<const char*>(data + 2 + textLength), size - 2 - textLength);

    writeCatalogue(pages, flags);
    const SearchText text{typed, typed};
    for (const ScopeInfo& scope : kScopes) {
        fuzzScope(scope, text);
    }
    return 0;
}
