/*
 * Runs whole searches over temporary catalogues and checks what they leave: the outcome, the calls
 * the host heard and the bytes of the result page. Many tests use a small scope whose rule reacts
 * to marker words in a line, and compare the page with one built by shortPage; others run built-in
 * scopes against golden pages. The fixture shares the catalogue, the host and a pointer to the
 * search in progress, through which a turn callback can close its files. The last tests take away
 * write access to see where the page goes.
 */
#include "engine/run/searchrun.h"

#include "engine/run/matchtally.h"
#include "engine/pages/printer.h"
#include "engine/files/resultfolder.h"
#include "engine/pages/resultpage.h"
#include "engine/pages/rowwriter.h"
#include "engine/scopes/scoperule.h"

#include "tests/support/filesizelimit.h"
#include "tests/support/golden.h"
#include "tests/support/readercache.h"
#include "tests/support/readerfileaccess.h"
#include "tests/support/readonlyfolder.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>

namespace morvane {
namespace {

using testkit::FileSizeLimit;
using testkit::golden;
using testkit::ReaderCache;
using testkit::ReaderFileAccess;
using testkit::ReadOnlyFolder;
using testkit::RecordingHost;
using testkit::sameBytes;
using testkit::TempCatalogue;

// A line holding "hit", listed as "row <list line> <page line>".
struct HitMatch {
    // Both views borrow their text from the rule and the page line at hand, so a printer that
    // wants to keep a match has to copy it, as FieldRecorder does.
    std::string_view listLine;
    std::string_view line;

    // The four pieces form one row: list line "one.html" and page line "a hit" give "row one.html
    // a hit".
    void writeRows(RowWriter& rows) const { rows.write("row ", listLine, " ", line); }
    void listFields(FieldSink& fields) const
    {
        fields.text("list_line", listLine);
        fields.text("line", line);
    }
};

// A scope that reports every line holding "hit" as a match, and a malformed-line fault for every
// line holding "bad".
class RowPerHitRule final : public ScopeRule {
public:
    // The search text is ignored, so the text a test searches for has no influence on which lines
    // match.
    RowPerHitRule(const SearchText&, Printer& printer)
        : printer_(printer)
    {
    }

    // The list line is copied because examine needs it for each line of the page, long after this
    // call has returned.
    void startPage(std::string_view listLine) override { listLine_ = listLine; }
    LineVerdict examine(const PageLine& line) override
    {
        // This comes before the check for "hit", so a line holding both words is a fault and not a
        // match. The text in the fault is what the run later reports as missingText.
        if (contains(line, bad_)) {
            return LineFault{"</closing>"};
        }
        // The tests expect "HIT again" to be listed too, so the needle has to be found whatever
        // its case.
        if (contains(line, hit_)) {
            printer_.matchFound(HitMatch{.listLine = listLine_, .line = line.raw()});
        }
        return std::nullopt;
    }

private:
    Printer& printer_;
    Needle hit_{"hit"};
    Needle bad_{"bad"};
    std::string listLine_;
};

// A line of list.txt is appended to pageFolder as it stands: "one.html" is read from
// pages/one.html, and "../result.html" leads back to the result page. Rows are streamed, which is
// why a run that stops early still shows the rows found until then.
constexpr ScopeInfo kShortScope{
    .kind = ScopeKind::BandNames,
    .command = "short",
    .summaryCaption = "Short",
    .listFile = "list.txt",
    .pageFolder = "pages/",
    .listOrder = ListOrder::YieldThenRead,
    .page = {.head = HeadStyle::JoinedHeadEnd, .summary = SummaryLayout::OneLine, .endLine = "</body></html>"},
    .rows = Rows::Streamed,
    .makeRule = [](const SearchText& text, Printer& printer) -> std::unique_ptr<ScopeRule> {
        return std::make_unique<RowPerHitRule>(text, printer);
    },
};

// Takes the place of the result file in shortPage. It ends each line with CR LF, so its text can
// be compared byte for byte with the page on disk.
class PageText final : public LineSink {
public:
    std::string text;
    void writeLine(std::string_view line) override
    {
        text += line;
        text += "\r\n";
    }
};

// What a run of the short scope leaves: the page's head and `rows`, and the rest of the page when
// the run got to its end.
std::string shortPage(std::initializer_list<std::string_view> rows, bool ended)
{
    PageText page;
    // The text must be the one SearchRunTest::run searches for, so that the writer gets the same
    // input as in the real run.
    ResultPage writer(page, kShortScope.page, kShortScope.summaryCaption, "anything");
    writer.writeHead();
    for (const std::string_view row : rows) {
        writer.writeLine(row);
    }
    if (ended) {
        // The flag tells the writer whether the page has rows. With no rows and ended set, the
        // expected page is the one with the apology.
        writer.writeEnd(rows.size() > 0);
    }
    return page.text;
}

class SearchRunTest : public testing::Test {
protected:
    RunOutcome run(const ScopeInfo& scope = kShortScope)
    {
        SearchRun search(scope, catalogue.folder(), *encodeSearchText("anything"), host);
        // The pointer is valid only while execute runs, which is when the host's turn callback
        // needs it. It is cleared before the local search goes away.
        run_ = &search;
        const RunOutcome outcome = search.execute();
        run_ = nullptr;
        return outcome;
    }

    // Plays a Cancel press during the given turn: the files are closed and the turn is cancelled.
    void cancelAtTurn(int cancelAt)
    {
        // cancelAt is captured by value because the host keeps the callback after this function
        // returns. run_ is read when the turn comes, so a test can call this before run() has
        // created the search.
        host.onTurn = [this, cancelAt](int turnNumber) {
            if (turnNumber != cancelAt) {
                return Turn::GoOn;
            }
            run_->closeAllFiles();
            return Turn::Cancelled;
        };
    }

    std::string result() const { return catalogue.read("result.html"); }

    TempCatalogue catalogue;
    RecordingHost host;
    SearchRun* run_ = nullptr;
};

TEST_F(SearchRunTest, completedRun_reportsToTheHostInOrder)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "a hit\r\nnothing\r\nHIT again\r\n");
    catalogue.write("pages/two.html", "nothing here");
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.failure, std::nullopt);
    EXPECT_EQ(outcome.matches, 2);
    // Progress names the next page, held at the total: after page one it says 2 of 2, and after
    // page two, where 3 would be past the end, 2 of 2 again.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"started", "turn 1: go on", "match 1", "match 2", "page 2 of 2",
                                                    "turn 2: go on", "page 2 of 2"}));
    EXPECT_EQ(result(), shortPage({"row one.html a hit", "row one.html HIT again"}, true));
}

// Keeps what it hears: a line for each match, its fields by name after what the host had heard by
// then, and one for each time the text is seen.
class FieldRecorder final : public Printer, private FieldSink {
public:
    explicit FieldRecorder(const RecordingHost& host)
        : host_(host)
    {
    }

    std::vector<std::string> heard;

    void textSeen() override { heard.emplace_back("text seen"); }

private:
    void print(const Match& match) override
    {
        // The host's latest call is put in front of the fields, which makes the order visible:
        // "after match 1:" shows that the host was told of the match before this printer got it. A
        // match comes after "started", so calls is not empty here.
        line_ = "after " + host_.calls.back() + ":";
        // listFields calls back into text and flag below, and each of them appends one field to
        // line_. The line is complete when it returns.
        match.listFields(*this);
        heard.push_back(line_);
    }
    void text(std::string_view name, std::optional<std::string_view> value) override
    {
        line_ += " " + std::string(name) + "=" + std::string(value.value_or("none"));
    }
    void flag(std::string_view name, bool value) override
    {
        line_ += " " + std::string(name) + (value ? " set" : " clear");
    }

    // Only a reference is kept, so the host must outlive the recorder.
    const RecordingHost& host_;
    std::string line_;
};

TEST_F(SearchRunTest, aSecondPrinterHearsEachMatchAfterThePagesPrinter_andThePageStaysAsItIs)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "a hit\r\nnothing\r\nHIT again\r\n");
    catalogue.write("pages/two.html", "one more hit");
    FieldRecorder second(host);
    SearchRun search(kShortScope, catalogue.folder(), *encodeSearchText("anything"), host);
    // The printer has to be added before execute to hear the whole run. It is declared ahead of
    // the search and so is destroyed after it.
    search.alsoPrintTo(second);
    const RunOutcome outcome = search.execute();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.matches, 3);
    EXPECT_EQ(second.heard, (std::vector<std::string>{"after match 1: list_line=one.html line=a hit",
                                                      "after match 2: list_line=one.html line=HIT again",
                                                      "after match 3: list_line=two.html line=one more hit"}));
    EXPECT_EQ(result(), shortPage({"row one.html a hit", "row one.html HIT again", "row two.html one more hit"}, true));
    EXPECT_EQ(host.callsStartingWith("match ").size(), 3u) << "each match is counted once";
}

TEST(SearchRunPrinters, theTextSeenReachesBothPrinters_andSparesThePageItsApology)
{
    TempCatalogue catalogue("personnel");
    RecordingHost host;
    FieldRecorder second(host);
    SearchRun search(ScopeKind::PersonnelListings, catalogue.folder(), *encodeSearchText("instruments"), host);
    search.alsoPrintTo(second);
    const RunOutcome outcome = search.execute();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.matches, 0);
    // Needed for the next comparison to mean anything: an empty list would equal a vector of size
    // zero.
    EXPECT_FALSE(second.heard.empty());
    // Every entry must be "text seen", with no match among them. How often the text was seen is
    // left open.
    EXPECT_EQ(second.heard, std::vector<std::string>(second.heard.size(), "text seen"));
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("personnel-instruments.html")));
}

TEST_F(SearchRunTest, progressRunsOnePageAheadAndStopsAtTheTotal)
{
    std::string list;
    for (int i = 0; i < 26; ++i) {
        list += "page.html\r\n";
    }
    // This run uses the built-in scope, which has its own list name and takes the page from the
    // catalogue folder itself, not from pages/.
    catalogue.write("bandfilelist.txt", list);
    catalogue.write("page.html", "text\r\n");
    const RunOutcome outcome = run(scopeInfo(ScopeKind::BandNames));
    ASSERT_EQ(outcome.end, RunEnd::Completed);

    std::vector<std::string> expected;
    // After page n the host hears n + 1, so the first 25 pages give steps 2 to 26. Page 26 cannot
    // go further and repeats 26, which makes 26 calls for 26 pages.
    for (int step = 2; step <= 26; ++step) {
        expected.push_back("page " + std::to_string(step) + " of 26");
    }
    expected.emplace_back("page 26 of 26");
    EXPECT_EQ(host.callsStartingWith("page "), expected);
}

struct ListCase {
    const char* name;
    std::string list;
    std::vector<std::string> pages; // what the host hears after each page
};

std::string repeatedLine(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// Progress is measured against the lines of the list, whatever their number, counted by the rule
// the lines are read with.
const ListCase kListCases[] = {
    {"one line", "one.html\r\n", {"page 1 of 1"}},
    {"a last line without its end", "one.html\r\none.html\r\none.html", {"page 2 of 3", "page 3 of 3", "page 3 of 3"}},
    {"lines ended by a lone CR", "one.html\rone.html\r", {"page 2 of 2", "page 2 of 2"}},
    {"a lone LF inside a line", "o\nne.html\r\none.html\r\n", {"page 2 of 2", "page 2 of 2"}},
    {"a list twice the bundled band list", repeatedLine("one.html\r\n", 52),
     [] {
         // The lambda is called on the spot. Steps 2 to 52 give 51 entries and the repeated last
         // step one more, as many as the list has lines.
         std::vector<std::string> pages;
         for (int step = 2; step <= 52; ++step) {
             pages.push_back("page " + std::to_string(step) + " of 52");
         }
         pages.emplace_back("page 52 of 52");
         return pages;
     }()},
};

TEST_F(SearchRunTest, progressRunsAgainstTheLinesOfTheList)
{
    catalogue.write("pages/one.html", "text\r\n");
    // A lone LF belongs to the line, so the list case with one asks for a file whose name really
    // contains it. Without this file the run would fail.
    catalogue.write("pages/o\nne.html", "text\r\n");
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.name);
        // The host is shared by the cases and adds to its calls, so the previous case has to be
        // cleared away.
        host.calls.clear();
        catalogue.write("list.txt", c.list);
        ASSERT_EQ(run().end, RunEnd::Completed);
        EXPECT_EQ(host.callsStartingWith("page "), c.pages);
    }
}

struct PercentCase {
    int step;
    int total;
    int percent;
};

// The fraction is dropped, not rounded: 374 of 375 is 99.7 and gives 99, so 100 appears only at
// the last step. In the rows near one hundred million, 100 times the step is about ten thousand
// million, too large for a 32-bit int, so the product needs a wider type.
const PercentCase kPercentCases[] = {
    {1, 26, 3},
    {2, 26, 7},
    {3, 26, 11},
    {25, 26, 96},
    {26, 26, 100},
    {2, 375, 0},
    {374, 375, 99},
    {328, 329, 99},
    {1, 1, 100},
    {99'999'999, 100'000'000, 99},
    {100'000'000, 100'000'000, 100},
};

TEST(Progress, percentIsTheWholePartOfTheStepsShare)
{
    for (const PercentCase& c : kPercentCases) {
        SCOPED_TRACE(std::to_string(c.step) + " of " + std::to_string(c.total));
        EXPECT_EQ(percentOf(c.step, c.total), c.percent);
    }
}

struct CountTextCase {
    std::int64_t count;
    std::string_view text;
};

// Only a count of exactly one takes the singular; zero is plural. The last row is the largest
// count the type can hold, with 19 digits, so the text must have room for it.
const CountTextCase kCountTextCases[] = {
    {0, "0 Matches Found"},
    {1, "1 Match Found"},
    {2, "2 Matches Found"},
    {40000, "40000 Matches Found"},
    {std::numeric_limits<std::int64_t>::max(), "9223372036854775807 Matches Found"},
};

TEST(Progress, matchCountTextNamesOneMatchAndMany)
{
    for (const CountTextCase& c : kCountTextCases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(MatchCountText(c.count).view(), c.text);
    }
}

TEST_F(SearchRunTest, emptyList_writesTheApologyAndCompletes)
{
    catalogue.write("list.txt", "");
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(result(), shortPage({}, true));
    // With no list lines there is no turn to ask for and no progress to report, so "started" is
    // the only call.
    EXPECT_EQ(host.calls, std::vector<std::string>{"started"});
}

TEST_F(SearchRunTest, lastListLineWithoutLineEndIsStillSearched)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html");
    catalogue.write("pages/one.html", "x\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    EXPECT_EQ(run().matches, 1);
    EXPECT_EQ(result(), shortPage({"row two.html hit"}, true));
}

TEST_F(SearchRunTest, pageWithLoneLineFeedsIsOneLine)
{
    catalogue.write("list.txt", "one.html\r\n");
    // A lone LF does not end a line, and a line counts once however often it holds the word: three
    // hits here make one match.
    catalogue.write("pages/one.html", "hit\nhit\nhit\n");
    EXPECT_EQ(run().matches, 1);
}

TEST_F(SearchRunTest, cancelDuringTheTurn_endsCancelledWithRowsSoFar)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "hit\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    // The turn is asked for before its page is searched, so cancelling turn 2 leaves the hit in
    // two.html uncounted.
    cancelAtTurn(2);
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Cancelled);
    EXPECT_EQ(outcome.matches, 1);
    EXPECT_EQ(host.calls.back(), "turn 2: cancelled");
    // A cancelled page stops after its last row: it gets neither the end of the page nor an
    // apology.
    EXPECT_EQ(result(), shortPage({"row one.html hit"}, false));
}

struct EarlyTurnCase {
    Turn turn;
    RunEnd end;
};

const EarlyTurnCase kEarlyTurnCases[] = {
    {Turn::DialogClosed, RunEnd::DialogClosed},
    {Turn::Cancelled, RunEnd::Cancelled},
    {Turn::Superseded, RunEnd::Superseded},
};

TEST_F(SearchRunTest, turnThatDoesNotGoOn_endsTheRunThereAndTouchesNothingElse)
{
    for (const EarlyTurnCase& c : kEarlyTurnCases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
        catalogue.write("pages/one.html", "hit\r\n");
        catalogue.write("pages/two.html", "hit\r\n");
        // A new host drops both the calls and the callback of the previous case, so onTurn has to
        // be set again after this.
        host = RecordingHost();
        host.onTurn = [&c](int turnNumber) { return turnNumber < 2 ? Turn::GoOn : c.turn; };
        const RunOutcome outcome = run();
        EXPECT_EQ(outcome.end, c.end);
        EXPECT_EQ(outcome.failure, std::nullopt);
        EXPECT_EQ(outcome.matches, 1);
        // The five calls are "started", turn 1, match 1, the progress after page one, and turn 2.
        // Nothing may follow the turn that ended the run.
        EXPECT_EQ(host.calls.size(), 5u);
        // Only the seven characters of "turn 2:" are compared, because the words after them differ
        // with the kind of turn.
        EXPECT_EQ(host.calls.back().substr(0, 7), "turn 2:");
        EXPECT_EQ(result(), shortPage({"row one.html hit"}, false));
    }
}

struct RunFailureCase {
    const char* name;
    std::string list;
    Failure failure;
    std::string pageLeft; // the result page as the failed run leaves it
};

std::error_code errorCode(int value)
{
    // Two error codes are equal only if their categories match as well as their values, so the
    // expected causes need the same generic category as the failures the run reports.
    return std::error_code(value, std::generic_category());
}

// The cases below copy this string while they are initialised, so it must stay above them: within
// one source file, such objects are initialised in order of definition.
const std::string kHeadAndFirstRow = shortPage({"row one.html hit"}, false);

// Each list begins with one.html, which has a hit, so the run fails on the second entry with one
// row written. A blank line leaves just "pages/", which is a folder. The lengths in the NUL case
// are needed because a string made from a plain literal stops at the first NUL: the list has 10 +
// 8 + 1 + 8 + 2 = 29 characters, the file name 6 + 8 + 1 + 8 = 23.
const RunFailureCase kRunFailureCases[] = {
    {"missing page",
     "one.html\r\nmissing.html\r\n",
     {.kind = FailureKind::FileNotFound, .file = "pages/missing.html"},
     kHeadAndFirstRow},
    {"blank list line",
     "one.html\r\n\r\ntwo.html\r\n",
     {.kind = FailureKind::OtherFileFailure, .file = "pages/", .cause = errorCode(EISDIR)},
     kHeadAndFirstRow},
    {"list line naming the result page",
     "one.html\r\n../result.html\r\n",
     {.kind = FailureKind::FileAlreadyOpen, .file = "pages/../result.html"},
     kHeadAndFirstRow},
    {"list line naming the list",
     "one.html\r\n../list.txt\r\n",
     {.kind = FailureKind::FileAlreadyOpen, .file = "pages/../list.txt"},
     kHeadAndFirstRow},
    {"page path in a missing folder",
     "one.html\r\nnowhere/x.html\r\n",
     {.kind = FailureKind::OtherFileFailure, .file = "pages/nowhere/x.html", .cause = errorCode(ENOENT)},
     kHeadAndFirstRow},
    {"list line holding a NUL, not cut there",
     std::string("one.html\r\ntwo.html\0one.html\r\n", 29),
     {.kind = FailureKind::OtherFileFailure,
      .file = std::string("pages/two.html\0one.html", 23),
      .cause = FileRefusal::NulInName},
     kHeadAndFirstRow},
    {"malformed page line",
     "one.html\r\ntwo.html\r\n",
     {.kind = FailureKind::MalformedLine, .file = "pages/two.html", .line = 2, .missingText = "</closing>"},
     kHeadAndFirstRow},
};

TEST_F(SearchRunTest, failure_endsTheRunAtTheFailingStepAndKeepsThePageSoFar)
{
    for (const RunFailureCase& c : kRunFailureCases) {
        SCOPED_TRACE(c.name);
        catalogue.write("list.txt", c.list);
        catalogue.write("pages/one.html", "hit\r\n");
        catalogue.write("pages/two.html", "fine\r\na bad line\r\nhit\r\n");
        host = RecordingHost();
        const RunOutcome outcome = run();
        EXPECT_EQ(outcome.end, RunEnd::Failed);
        // An assertion and not an expectation, because the next line dereferences the failure.
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(*outcome.failure, c.failure);
        EXPECT_EQ(outcome.matches, 1);
        EXPECT_EQ(result(), c.pageLeft);
        // Nothing is heard of the failing page.
        EXPECT_EQ(host.calls.back(), "turn 2: go on");
    }
}

TEST_F(SearchRunTest, missingList_failsBeforeTheResultPageIsTouched)
{
    // The old page survives only if the list is opened before the result page is emptied for
    // writing.
    catalogue.write("result.html", "the previous result\r\n");
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::FileNotFound, .file = "list.txt"}));
    EXPECT_EQ(result(), "the previous result\r\n");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SearchRunTest, missingDataFolder_isAnotherFileFailure)
{
    catalogue.remove("");
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    // FileNotFound is kept for a file missing from a folder that exists. When the folder itself is
    // missing, the failure is the general kind with ENOENT as its cause, as for the page in
    // nowhere/ above.
    EXPECT_EQ(*outcome.failure,
              (Failure{.kind = FailureKind::OtherFileFailure, .file = "list.txt", .cause = errorCode(ENOENT)}));
}

TEST_F(SearchRunTest, resultPageThatCannotBeWritten_fails)
{
    catalogue.write("list.txt", "one.html\r\n");
    // A folder under the page's name makes opening it for writing fail with EISDIR. pages/one.html
    // is not created, so a run that went on to the pages would fail with a different error.
    catalogue.makeFolder("result.html");
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::OtherFileFailure,
                                         .file = "result.html",
                                         .access = FileAccess::Write,
                                         .cause = errorCode(EISDIR)}));
}

TEST_F(SearchRunTest, resultPageOnAFullDisk_failsInsteadOfFinishing)
{
    catalogue.write("list.txt", "one.html\r\n");
    catalogue.write("pages/one.html", "hit\r\n");
    // The limit is set after the list and the page are written, as they are longer than 4 bytes
    // themselves. The run then meets it when it writes the head.
    const FileSizeLimit noRoom(4);
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::OtherFileFailure,
                                         .file = "result.html",
                                         .access = FileAccess::Write,
                                         .cause = errorCode(EFBIG)}));
    EXPECT_EQ(host.calls, std::vector<std::string>{"started"}) << "the head is written out before the first turn";
}

// A scope whose rule reports every line holding "hit" and runs out of memory on the first line
// holding "hungry", the way a row too large for what is left would.
class MemoryHungryRule final : public ScopeRule {
public:
    // RowPerHitRule is final, so it is wrapped and not derived from; startPage and lines without
    // "hungry" are passed on to it.
    MemoryHungryRule(const SearchText& text, Printer& printer)
        : hits_(text, printer)
    {
    }

    void startPage(std::string_view listLine) override { hits_.startPage(listLine); }
    LineVerdict examine(const PageLine& line) override
    {
        if (contains(line, hungry_)) {
            // The exception leaves examine in the middle of a page. The run has to catch it and
            // return a failed outcome, or it would escape from the test's call to run().
            throw std::bad_alloc();
        }
        return hits_.examine(line);
    }

private:
    RowPerHitRule hits_;
    Needle hungry_{"hungry"};
};

TEST_F(SearchRunTest, memoryRunningOut_failsTheRunAndClosesItsFiles)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "a hit\r\n");
    catalogue.write("pages/two.html", "hungry\r\n");
    // The copy changes nothing but the rule, so list, folder and page layout still fit what
    // shortPage expects.
    ScopeInfo hungryScope = kShortScope;
    hungryScope.makeRule = [](const SearchText& text, Printer& printer) -> std::unique_ptr<ScopeRule> {
        return std::make_unique<MemoryHungryRule>(text, printer);
    };
    const RunOutcome outcome = run(hungryScope);
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    // A bad_alloc names no file, so the failure is reported as a write to the result page with
    // ENOMEM as its cause.
    EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::OtherFileFailure,
                                         .file = "result.html",
                                         .access = FileAccess::Write,
                                         .cause = errorCode(ENOMEM)}));
    EXPECT_EQ(outcome.matches, 1) << "the matches found before the memory ran out";
    EXPECT_EQ(host.calls.back(), "turn 2: go on");
    EXPECT_EQ(result(), shortPage({"row one.html a hit"}, false));
    // Closed: the page is free for the next search.
    FileTable next(catalogue.folder());
    EXPECT_TRUE(next.openForWriting("result.html"));
}

TEST_F(SearchRunTest, secondSearchWhileTheFirstWritesThePage_isRefusedAndWritesNothing)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("second.txt", "two.html\r\n");
    catalogue.write("pages/one.html", "hit\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    std::optional<RunOutcome> second;
    std::string pageMeanwhile;
    // The second search runs from start to end inside the first one's turn 2, when the first has
    // written a row and still holds its files open.
    host.onTurn = [&](int turnNumber) {
        if (turnNumber == 2) {
            ScopeInfo secondScope = kShortScope;
            secondScope.command = "second";
            // The first search still has list.txt open, and an open file is refused. With a list
            // of its own, the second search gets as far as the result page, which is the refusal
            // under test.
            secondScope.listFile = "second.txt";
            RecordingHost secondHost;
            SearchRun secondRun(secondScope, catalogue.folder(), *encodeSearchText("other"), secondHost);
            second = secondRun.execute();
            // Read before the first search goes on: it shows that the first row is already on disk
            // and that the refused search did not empty the page.
            pageMeanwhile = result();
        }
        return Turn::GoOn;
    };
    const RunOutcome first = run();

    // Filled only if turn 2 took place, so this also guards the dereferences that follow.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->end, RunEnd::Failed);
    EXPECT_EQ(*second->failure,
              (Failure{.kind = FailureKind::FileAlreadyOpen, .file = "result.html", .access = FileAccess::Write}));
    EXPECT_EQ(pageMeanwhile, shortPage({"row one.html hit"}, false));
    EXPECT_EQ(first.end, RunEnd::Completed);
    EXPECT_EQ(result(), shortPage({"row one.html hit", "row two.html hit"}, true));
}

// 40000 is above 32767, the largest signed 16-bit value; kept in such a type, the count would
// typically turn into 40000 - 65536 = -25536.
TEST_F(SearchRunTest, matchCountGoesPastSixteenBits)
{
    catalogue.write("list.txt", "one.html\r\n");
    std::string page;
    for (int i = 0; i < 40000; ++i) {
        page += "hit\r\n";
    }
    catalogue.write("pages/one.html", page);
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.matches, 40000);
    const std::vector<std::string> counted = host.callsStartingWith("match ");
    ASSERT_EQ(counted.size(), 40000u);
    EXPECT_EQ(counted.back(), "match 40000");
}

struct CollectingCase {
    ScopeKind scope;
    const char* fixture;
    const char* typed;
    int cancelAtTurn;
    std::int64_t matchesBefore; // found on the pages searched before the cancel
    const char* completePage;   // the golden page of the whole run
    long headLines;             // what the scope writes before its first page
};

// Scopes that hold their rows until the last page: a cancel leaves their head and nothing more.
const CollectingCase kCollectingCases[] = {
    {ScopeKind::BandNames, "band", "blob", 2, 4, "band-blob.html", 20},
    {ScopeKind::PersonnelListings, "personnel", "bel", 3, 5, "personnel-bel-six.html", 11},
    {ScopeKind::Discographies, "discography", "moon", 2, 3, "discography-moon-six.html", 11},
};

TEST(CollectingScopes, cancelledRunLeavesOnlyTheHead)
{
    for (const CollectingCase& c : kCollectingCases) {
        SCOPED_TRACE(scopeInfo(c.scope).command);
        TempCatalogue catalogue(c.fixture);
        RecordingHost host;
        SearchRun run(c.scope, catalogue.folder(), *encodeSearchText(c.typed), host);
        // The callback closes the files of this run through a reference, so the search has to be
        // created before the callback is set.
        host.onTurn = [&](int turnNumber) {
            if (turnNumber != c.cancelAtTurn) {
                return Turn::GoOn;
            }
            run.closeAllFiles();
            return Turn::Cancelled;
        };
        const RunOutcome outcome = run.execute();
        EXPECT_EQ(outcome.end, RunEnd::Cancelled);
        // Matches are counted when they are found, even though their rows are still held back and
        // never reach the page.
        EXPECT_EQ(outcome.matches, c.matchesBefore);
        const std::string page = catalogue.read("result.html");
        // The golden page is cut to the length of the page left behind, so this only proves that
        // the page is a beginning of it. An empty page would pass; the line count that follows
        // rules that out.
        EXPECT_TRUE(sameBytes(page, golden(c.completePage).substr(0, page.size())));
        EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), c.headLines);
    }
}

// What a run's failure says, for a test that expected none.
std::string wordsOf(const std::optional<Failure>& failure)
{
    return failure ? describeFailure(*failure) : "no failure";
}

TEST_F(SearchRunTest, catalogueTheReaderMayWriteTo_getsThePage_andTheOutcomeNamesIt)
{
    catalogue.write("list.txt", "one.html\r\n");
    catalogue.write("pages/one.html", "a hit\r\n");
    // The cache is set up although the page should not go there, so that the check for emptiness
    // at the end would notice anything put in it.
    const ReaderCache cache;
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.resultPage, catalogue.path("result.html"));
    EXPECT_FALSE(outcome.resultPageIsReadersOwn);
    EXPECT_EQ(result(), shortPage({"row one.html a hit"}, true));
    EXPECT_TRUE(std::filesystem::is_empty(cache.folder())) << "nothing of the reader's is made";
}

TEST_F(SearchRunTest, catalogueTheReaderCannotWriteTo_getsNothing_andThePageGoesToTheReadersFolder)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "a hit\r\nnothing\r\nHIT again\r\n");
    catalogue.write("pages/two.html", "nothing here");
    const ReaderCache cache;
    // The folder is closed only after the catalogue's files are in place, since they could not be
    // written afterwards.
    const ReadOnlyFolder installed(catalogue.folder());
    std::optional<RunOutcome> outcome;
    {
        // Only the search runs with the reader's access; the block ends it before the checks look
        // at the files. The outcome is declared outside so that it survives the block.
        const ReaderFileAccess asReader;
        outcome = run();
    }
    ASSERT_EQ(outcome->end, RunEnd::Completed) << wordsOf(outcome->failure);
    EXPECT_TRUE(outcome->resultPageIsReadersOwn);
    EXPECT_EQ(outcome->resultPage, readerResultFolder(catalogue.folder()).value() + "/result.html");
    EXPECT_EQ(outcome->matches, 2);
    // These are the same calls as for a writable catalogue: the host is not told that the page
    // went elsewhere.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"started", "turn 1: go on", "match 1", "match 2", "page 2 of 2",
                                                    "turn 2: go on", "page 2 of 2"}));
    // The page is read by the path in the outcome, because result() looks in the catalogue, where
    // there is none.
    EXPECT_EQ(testkit::readBytes(outcome->resultPage),
              shortPage({"row one.html a hit", "row one.html HIT again"}, true));
    EXPECT_FALSE(catalogue.exists("result.html"));
}

TEST_F(SearchRunTest, catalogueAndReadersCacheBothClosed_failsNamingTheCatalogueFolder_andWritesNothing)
{
    catalogue.write("list.txt", "one.html\r\n");
    catalogue.write("pages/one.html", "a hit\r\n");
    // With the cache closed as well, there is no second place for the page and the run has to
    // fail.
    const ReaderCache cache(ReaderCache::Access::Closed);
    const ReadOnlyFolder installed(catalogue.folder());
    std::optional<RunOutcome> outcome;
    {
        const ReaderFileAccess asReader;
        outcome = run();
    }
    ASSERT_EQ(outcome->end, RunEnd::Failed);
    // Of the two places that refused the page, the failure names the catalogue's, since that is
    // the one the advice in the message is about.
    EXPECT_EQ(*outcome->failure, fileFailure("result.html", FileAccess::Write, errorCode(EACCES)));
    // A fixed folder is passed in place of the temporary one, so that the whole message can be
    // compared word for word.
    EXPECT_EQ(describeFailure(*outcome->failure, "/usr/share/morvane/orlentis"),
              "Cannot write the result page \"result.html\" into the catalogue folder \"/usr/share/morvane/orlentis\": "
              "permission denied. Copy the catalogue folder to a folder you can write to and start the program with "
              "--data DIR, naming the copy.");
    // Not even "started" is heard: the page must be open before the host is told of the run. On
    // the full disk above the page could be opened, so there the call was made.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(outcome->resultPage, "");
    EXPECT_FALSE(catalogue.exists("result.html"));
    EXPECT_TRUE(std::filesystem::is_empty(cache.folder()));
}

struct ReadOnlyScopeCase {
    ScopeKind scope;
    const char* fixture;
    const char* typed;
    const char* goldenPage;
};

// The rows are written by hand and not taken from kScopes, so a new scope is covered only once it
// gets a row and a golden page here.
const ReadOnlyScopeCase kReadOnlyScopeCases[] = {
    {ScopeKind::BandNames, "band", "ban", "band-ban.html"},
    {ScopeKind::PersonnelListings, "personnel", "bel", "personnel-bel-six.html"},
    {ScopeKind::Discographies, "discography", "moon", "discography-moon-six.html"},
    {ScopeKind::Compilations, "compilations", "sample", "compilations-sample.html"},
    {ScopeKind::AllText, "all-text", "town", "all-text-town.html"},
};

TEST(ReadOnlyCatalogue, everyScopesPageInTheReadersFolder_isTheCataloguesPageByteForByte)
{
    for (const ReadOnlyScopeCase& c : kReadOnlyScopeCases) {
        SCOPED_TRACE(c.fixture);
        const TempCatalogue catalogue(c.fixture);
        // Each case gets its own catalogue and cache, so a page from one scope cannot be mistaken
        // for that of the next.
        const ReaderCache cache;
        const ReadOnlyFolder installed(catalogue.folder());
        RecordingHost host;
        SearchRun search(c.scope, catalogue.folder(), *encodeSearchText(c.typed), host);
        std::optional<RunOutcome> outcome;
        {
            const ReaderFileAccess asReader;
            outcome = search.execute();
        }
        ASSERT_EQ(outcome->end, RunEnd::Completed) << wordsOf(outcome->failure);
        // Without this, a page that landed in the catalogue could match the golden one and hide
        // that the reader's folder was not used.
        ASSERT_TRUE(outcome->resultPageIsReadersOwn);
        EXPECT_TRUE(sameBytes(testkit::readBytes(outcome->resultPage), golden(c.goldenPage)));
        EXPECT_FALSE(catalogue.exists("result.html"));
    }
}

} // namespace
} // namespace morvane
