// Fuzzes every search scope over a small catalogue made from the input, and checks what must hold
// for any catalogue: a run ends one way only, and tells its host of its start, of each page within
// the page total and of each match in turn; a completed run leaves a whole page, head to end; a
// failed one names its kind; scopes that write one row per match count exactly their rows, and the
// compilation scope writes no row but a title or an item of a match; every script entry of a
// personnel or discography page is five well-formed string literals, and nothing ends the page's
// script before the template's own end; a rule shown only the lines that hold its triggers, with
// the markers found across the whole page (or, on a page without the search text, the few lines
// its quiet page asks for), ends exactly as one shown every line with the markers looked for in
// each line alone, on the run's own thread and read ahead on several; a second printer of JSON
// Lines, beside the page's, leaves the page as it is and prints one strict JSON object per match;
// and a run cancelled, closed or overtaken inside a turn ends that way, tells its host nothing
// more, writes nothing more, and frees the result page. The band index the "Find a band" field reads from the same
// pages gives names and links that are never empty, and the finder offers at most twelve of them for the search text,
// each holding it, those that begin with it first.
//
// Input: byte 0 varies the file lists; byte 1 the length of the search text that follows and how
// it was typed; byte 2 which turn of which scope the reader interrupts, and how; the rest is up to
// four pages, separated by NUL bytes. A dictionary of the markers and of texts that try the
// escapes (markers.dict) lets the fuzzer build markup.

#include "engine/bandindex/bandfinder.h"
#include "engine/bandindex/bandindex.h"
#include "engine/files/failure.h"
#include "engine/files/filetable.h"
#include "engine/run/jsonlinesprinter.h"
#include "engine/pages/printer.h"
#include "engine/pages/resultpage.h"
#include "engine/scopes/scope.h"
#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"
#include "engine/text/windows1252.h"

#include "tests/support/jsonlines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

// The result page the last run left in the work folder (below).
std::string resultPage();

// What the reader does inside one turn of a run, and how the window answers the turn.
enum class Interruption : std::uint8_t {
    None,
    Cancel,      // the button pressed: the run's files closed, the turn answered Cancelled
    AnswerOnly,  // answered Cancelled, the files left open: the run closes them itself
    CloseDialog, // the dialog closed, which closes the run's files: answered DialogClosed
    NewerSearch, // a Cancel and a new search in one turn: files closed, answered Superseded
    kCount,
};

// Checks what a run tells it as it goes, and plays the reader's part inside one turn when asked to.
class CheckingHost final : public SearchHost {
public:
    int starts = 0;
    int turns = 0;
    int pages = 0;
    std::int64_t counted = 0;
    std::string pageInTheTurn; // the result page as it stood in the interrupted turn

    // Plays `interruption` inside turn number `at` (from 1) of `run`.
    void interrupt(SearchRun& run, Interruption interruption, int at)
    {
        run_ = &run;
        interruption_ = interruption;
        interruptAt_ = at;
    }

    Turn takeTurn() override
    {
        heard();
        require(starts == 1 && pages == turns, "a turn comes after the start, one per page");
        if (++turns != interruptAt_) {
            return Turn::GoOn;
        }
        stopped_ = true;
        pageInTheTurn = resultPage();
        switch (interruption_) {
        case Interruption::Cancel:
            run_->closeAllFiles();
            return Turn::Cancelled;
        case Interruption::AnswerOnly:
            return Turn::Cancelled;
        case Interruption::CloseDialog:
            run_->closeAllFiles();
            return Turn::DialogClosed;
        case Interruption::NewerSearch:
            run_->closeAllFiles();
            return Turn::Superseded;
        case Interruption::None:
        case Interruption::kCount:
            break;
        }
        broken("an interruption");
    }
    void started() override
    {
        heard();
        require(starts == 0 && turns == 0 && counted == 0, "a run starts once, before anything else");
        ++starts;
    }
    void pageSearched(int step, int total) override
    {
        heard();
        require(step >= 1 && step <= total, "progress in range");
        ++pages;
        require(pages == turns, "a page searched after each turn");
    }
    void matchCounted(std::int64_t count) override
    {
        heard();
        require(starts == 1 && count == ++counted, "the matches are counted one by one, after the start");
    }

private:
    void heard() const { require(!stopped_, "a run tells its host nothing after a turn that does not go on"); }

    SearchRun* run_ = nullptr;
    Interruption interruption_ = Interruption::None;
    int interruptAt_ = 0;
    bool stopped_ = false;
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

class LineList final : public LineSink {
public:
    std::vector<std::string> lines;
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
};

// One JSON object per match, whatever the catalogue holds: strict JSON in UTF-8, its kind and scope
// first, then texts, nulls and flags only.
void checkJsonLines(const ScopeInfo& scope, const std::vector<std::string>& lines, std::int64_t matches)
{
    require(static_cast<std::int64_t>(lines.size()) == matches, "one JSON line per match");
    for (const std::string& line : lines) {
        std::string why;
        const std::optional<morvane::testkit::JsonValue> object = morvane::testkit::readJson(line, why);
        require(object.has_value(), "every JSON line is strict JSON in UTF-8");
        using Kind = morvane::testkit::JsonValue::Kind;
        require(object->kind == Kind::Object && object->members.size() >= 3, "a match is an object of its fields");
        const morvane::testkit::JsonValue* kind = object->member("kind");
        const morvane::testkit::JsonValue* named = object->member("scope");
        require(kind != nullptr && kind->text == "match" && named != nullptr && named->text == scope.command
                    && object->members[0].name == "kind" && object->members[1].name == "scope",
                "a match names its kind and scope first");
        for (const morvane::testkit::JsonMember& member : object->members) {
            require(member.value.kind == Kind::String || member.value.kind == Kind::Null
                        || member.value.kind == Kind::Boolean,
                    "a match's fields are texts, nulls and flags");
        }
    }
}

// A string literal of the page script from `at`, moving past it: quoted, with nothing raw that
// would end it, end its line or, through "<", end the script; only the page's own escapes.
bool readScriptString(std::string_view line, std::size_t& at)
{
    if (at >= line.size() || line[at] != '"') {
        return false;
    }
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c == '<' || c == '\n' || c == '\r') {
            return false;
        }
        if (c == '\\') {
            const std::string_view rest = line.substr(at + 1);
            if (rest.starts_with("\\") || rest.starts_with("\"") || rest.starts_with("n")) {
                ++at;
            } else if (rest.starts_with("x3C")) {
                at += 3;
            } else {
                return false;
            }
        }
    }
    return false;
}

// "results[N] = new result(" and five string literals separated by ", ", then ")".
bool isScriptEntry(std::string_view line, std::int64_t number)
{
    const std::string start = "results[" + std::to_string(number) + "] = new result(";
    if (!line.starts_with(start)) {
        return false;
    }
    std::size_t at = start.size();
    for (std::size_t field = 0; field < kScriptFields; ++field) {
        if (field > 0) {
            if (line.substr(at, 2) != ", ") {
                return false;
            }
            at += 2;
        }
        if (!readScriptString(line, at)) {
            return false;
        }
    }
    return line.substr(at) == ")";
}

bool sameLetters(std::string_view lower, std::string_view text)
{
    return lower.size() == text.size() && std::equal(lower.begin(), lower.end(), text.begin(), [](char l, char c) {
               return l == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
           });
}

// Whether `line` holds "</script" in any letter case, which ends a script wherever it stands.
bool holdsScriptEnd(std::string_view line)
{
    constexpr std::string_view kScriptEnd = "</script";
    for (std::size_t at = line.find("</"); at != std::string_view::npos; at = line.find("</", at + 1)) {
        if (sameLetters(kScriptEnd, line.substr(at, kScriptEnd.size()))) {
            return true;
        }
    }
    return false;
}

// The script of a personnel or discography page: its constructor, then one entry per match and
// nothing else up to the sort function, and no "</script" in any case before the template's own.
void checkScript(const std::vector<std::string>& lines, std::int64_t matches)
{
    const auto open = std::find(lines.begin(), lines.end(), R"(<script language="JavaScript">)");
    require(open != lines.end(), "the page has its script");
    const auto entries = std::find(open, lines.end(), "results = new Array(2)");
    require(entries != lines.end() && entries - open == 8, "the script's constructor comes first");
    const auto sortFunction = std::find(entries, lines.end(), "function sortIt(form){");
    require(sortFunction != lines.end(), "the script has its sort function");
    require(sortFunction - entries - 1 == matches, "one script entry per match");
    for (auto line = entries + 1; line != sortFunction; ++line) {
        require(isScriptEntry(*line, line - entries - 1), "every script entry is five well-formed string literals");
    }
    auto scriptEnd = open + 1;
    while (scriptEnd != lines.end() && !holdsScriptEnd(*scriptEnd)) {
        ++scriptEnd;
    }
    require(scriptEnd != lines.end() && *scriptEnd == "</script>" && scriptEnd > sortFunction
                && *(scriptEnd - 2) == "document.close()",
            "\"</script\" comes first where the page's template writes it");
}

// Every row of a compilation page is the title of a compilation or an item of a matching line,
// and a match brings out at most one of each.
void checkCompilationRows(const std::vector<std::string>& rows, std::int64_t matches)
{
    std::int64_t titles = 0;
    std::int64_t items = 0;
    for (const std::string& row : rows) {
        require(row.ends_with("<BR>"), "a compilation row ends with its line break");
        if (row.starts_with(R"(<P><a href="comps/c)")) {
            ++titles;
        } else {
            require(row.starts_with(R"(<a href=")") || sameLetters("<b>", std::string_view(row).substr(0, 3)),
                    "a compilation row is a title, a linked item or a bold item");
            ++items;
        }
    }
    require(titles <= matches && items <= matches, "a match brings out at most one title and one item");
}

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
    case ScopeKind::Discographies:
        checkScript(lines, matches);
        break;
    case ScopeKind::Compilations:
        require(count >= 19 + apology + 4, "the compilation page holds its head and closing lines");
        checkCompilationRows(std::vector<std::string>(lines.begin() + 19, lines.end() - apology - 4), matches);
        require(matches > 0 || count == 19 + apology + 4, "no compilation row without a match");
        break;
    }
}

struct Ending {
    RunOutcome outcome;
    std::string page;
};

// The threads that read ahead of a run that is not the plain one.
constexpr int kReadingThreads = 3;

// The rule shown its lines by `walk` on the run's own thread: with EveryLine every line, its markers
// looked for in each line alone.
Ending runOnItsOwnThread(const ScopeInfo& scope, const SearchText& text, LineWalk walk)
{
    CheckingHost host;
    SearchRun run(scope, workFolder(), text, host);
    run.setLineWalk(walk);
    run.setReadahead(readaheadWith(1));
    Ending ending{run.execute(), {}};
    ending.page = resultPage();
    return ending;
}

struct Interrupt {
    Interruption what;
    int atTurn;
};

// The reader's part inside the turns: which turn of a run, and what happens there.
Interrupt interruptOf(std::uint8_t byte)
{
    constexpr auto kKinds = static_cast<std::uint8_t>(Interruption::kCount);
    return {static_cast<Interruption>(byte % kKinds), 1 + byte / kKinds % 8};
}

// No file of the run is left open: the result page can be opened, and locked, again.
bool resultPageIsFree()
{
    FileTable files(workFolder());
    return static_cast<bool>(files.openForWriting(std::string(SearchRun::kResultPage)));
}

// The run interrupted inside one of its turns, against the same run left alone.
void fuzzInterrupted(const ScopeInfo& scope, const SearchText& text, Interrupt interrupt, const Ending& alone,
                     int turns)
{
    CheckingHost host;
    SearchRun run(scope, workFolder(), text, host);
    run.setReadahead(readaheadWith(kReadingThreads));
    host.interrupt(run, interrupt.what, interrupt.atTurn);
    const RunOutcome outcome = run.execute();
    const std::string page = resultPage();
    if (interrupt.atTurn > turns) {
        require(outcome.end == alone.outcome.end && outcome.failure == alone.outcome.failure && page == alone.page,
                "a run that never reaches the turn ends as alone");
        return;
    }
    require(host.turns == interrupt.atTurn && host.pages == host.turns - 1,
            "an interrupted run searches no page after its turn");
    require(!outcome.failure && outcome.matches == host.counted && outcome.matches <= alone.outcome.matches,
            "an interrupted run found no more than the whole run, and counted each to the host");
    require(page == host.pageInTheTurn, "an interrupted run writes nothing after its turn");
    require(alone.page.starts_with(page) && (page.empty() || page.ends_with("\r\n")),
            "an interrupted run leaves whole lines of what the whole run writes");
    switch (interrupt.what) {
    case Interruption::Cancel:
    case Interruption::AnswerOnly:
        require(outcome.end == RunEnd::Cancelled, "a cancelled run ends cancelled, for the reset path");
        break;
    case Interruption::CloseDialog:
        require(outcome.end == RunEnd::DialogClosed, "a run of a closed dialog ends as closed");
        break;
    case Interruption::NewerSearch:
        require(outcome.end == RunEnd::Superseded, "a run a newer search overtook ends superseded, quietly");
        break;
    case Interruption::None:
    case Interruption::kCount:
        broken("an interruption");
    }
    require(resultPageIsFree(), "an interrupted run leaves the result page free");
}

void fuzzScope(const ScopeInfo& scope, const SearchText& text, std::optional<Interrupt> interrupt)
{
    const Ending everyLine = runOnItsOwnThread(scope, text, LineWalk::EveryLine);
    const Ending triggerLines = runOnItsOwnThread(scope, text, LineWalk::TriggerLines);
    require(triggerLines.outcome.end == everyLine.outcome.end
                && triggerLines.outcome.matches == everyLine.outcome.matches
                && triggerLines.outcome.failure == everyLine.outcome.failure && triggerLines.page == everyLine.page,
            "the triggers' lines, on the run's own thread, end the run and write the page as every line does");

    CheckingHost host;
    SearchRun run(scope, workFolder(), text, host);
    run.setReadahead(readaheadWith(kReadingThreads));
    LineList jsonLines;
    JsonLinesPrinter json(scope, jsonLines);
    run.alsoPrintTo(json);
    const RunOutcome outcome = run.execute();
    require(outcome.end == everyLine.outcome.end && outcome.matches == everyLine.outcome.matches
                && outcome.failure == everyLine.outcome.failure,
            "the triggers' lines, read ahead, end the run as every line does on one thread");
    require(resultPage() == everyLine.page,
            "the triggers' lines write the page every line writes, a second printer or none");
    checkJsonLines(scope, jsonLines.lines, outcome.matches);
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
    if (interrupt) {
        fuzzInterrupted(scope, text, *interrupt, everyLine, host.turns);
    }
}

// How the reader typed the text, as the window or the command line hands it to the engine: in the
// code page, in UTF-8 with characters the code page lacks (which become references), or shown
// as it stands, markup and all, for the page's own escapes to deal with.
SearchText searchTextOf(std::string typed, std::uint8_t form)
{
    // The checks count the page's lines by their CR LF ends; a carriage return in the search text
    // would end the summary line early and tell nothing about the scopes.
    std::replace(typed.begin(), typed.end(), '\r', ' ');
    switch (form % 3) {
    case 0:
        return *encodeSearchText(decodeWindows1252(typed));
    case 1:
        if (std::optional<SearchText> text = encodeSearchText(typed)) {
            return *text;
        }
        return *encodeSearchText(decodeWindows1252(typed));
    default:
        return SearchText{typed, typed};
    }
}

} // namespace

void fuzzBandFinder(const std::string& typed)
{
    const auto entries = readBandIndex(workFolder());
    if (!entries) {
        return;
    }
    for (const BandIndexEntry& entry : *entries) {
        require(!entry.name.empty() && !entry.link.empty(), "a band entry without a name or a link");
    }
    const std::string text = BandFinder::comparedForm(decodeWindows1252(typed));
    const BandFinder finder(*entries);
    const std::vector<const BandIndexEntry*> found = finder.find(decodeWindows1252(typed));
    require(found.size() <= BandFinder::kMostNames, "more than twelve band names offered");
    bool pastBeginnings = false;
    for (const BandIndexEntry* entry : found) {
        const std::string name = BandFinder::comparedForm(entry->name);
        require(name.find(text) != std::string::npos, "a band name offered that does not hold the text");
        const bool begins = name.starts_with(text);
        require(!(begins && pastBeginnings), "a name that begins with the text after one that does not");
        pastBeginnings = pastBeginnings || !begins;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kHeader = 3;
    if (size < kHeader) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    const std::size_t textLength = kMinimumSearchLength + data[1] % 6;
    const std::uint8_t textForm = data[1] / 6;
    const Interrupt interrupt = interruptOf(data[2]);
    if (size < kHeader + textLength) {
        return 0;
    }
    const std::string typed(reinterpret_cast<const char*>(data + kHeader), textLength);
    const std::string_view pages(reinterpret_cast<const char*>(data + kHeader + textLength),
                                 size - kHeader - textLength);

    writeCatalogue(pages, flags);
    const SearchText text = searchTextOf(typed, textForm);
    // One scope an input is interrupted, so that the interruptions cost one run more, not five.
    const std::size_t interrupted = data[2] / (static_cast<std::uint8_t>(Interruption::kCount) * 8) % kScopes.size();
    for (std::size_t i = 0; i < kScopes.size(); ++i) {
        const bool interrupts = i == interrupted && interrupt.what != Interruption::None;
        fuzzScope(kScopes[i], text, interrupts ? std::optional<Interrupt>(interrupt) : std::nullopt);
    }
    fuzzBandFinder(typed);
    return 0;
}
