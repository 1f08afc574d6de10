#include "engine/searchrun.h"

#include "engine/matchtally.h"
#include "engine/resultpage.h"

#include "tests/support/filesizelimit.h"
#include "tests/support/golden.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>

namespace morvane {
namespace {

using testing::FileSizeLimit;
using testing::golden;
using testing::RecordingHost;
using testing::sameBytes;
using testing::TempCatalogue;

// A scope that writes each row the moment it finds it: "row <page line>" for every line holding
// "hit", and a malformed-line fault for every line holding "bad".
class RowPerHitRule final : public ScopeRule {
public:
    explicit RowPerHitRule(MatchTally& tally) : tally_(tally) {}

    void writeHead(LineSink& page) override { page.writeLine("head"); }
    void startPage(std::string_view listLine) override { listLine_ = listLine; }
    LineVerdict examine(const PageLine& line, LineSink& page) override
    {
        if (contains(line, bad_)) {
            return LineFault{"</closing>"};
        }
        if (contains(line, hit_)) {
            tally_.markAnyMatch();
            tally_.announce();
            tally_.advance();
            page.writeLine("row " + listLine_ + " " + std::string(line.raw()));
        }
        return std::nullopt;
    }
    void writeTail(LineSink& page) override
    {
        if (!tally_.anyMatch()) {
            page.writeLine("none");
        }
        page.writeLine("tail");
    }

private:
    MatchTally& tally_;
    Needle hit_{"hit"};
    Needle bad_{"bad"};
    std::string listLine_;
};

constexpr ScopeInfo kShortScope{ScopeKind::BandNames, "short", "list.txt", "pages/", 3, ListOrder::YieldThenRead};

class SearchRunTest : public ::testing::Test {
protected:
    RunOutcome run(const ScopeInfo& scope = kShortScope)
    {
        SearchRun search(
            scope, [](const SearchText&, MatchTally& tally) { return std::make_unique<RowPerHitRule>(tally); },
            catalogue.folder(), *encodeSearchText("anything"), host);
        run_ = &search;
        const RunOutcome outcome = search.execute();
        run_ = nullptr;
        return outcome;
    }

    // Plays a Cancel press during the given yield: the flag is cleared and the files closed.
    void cancelAtYield(int cancelAt)
    {
        host.onYield = [this, cancelAt](int yieldNumber) {
            if (yieldNumber == cancelAt) {
                host.running = false;
                run_->closeAllFiles();
            }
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
    EXPECT_EQ(outcome.matches, 2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "progress 0.0000", "progress show", "percent 0%", "percent show", "percent repaint",
                              "matches 0 Matches Found", "matches show",
                              "yield", "shown? yes", "running? yes",
                              "matches 1 Match Found", "matches show", "matches 2 Matches Found", "matches show",
                              "progress 66.6667", "percent 66%", "percent show", "percent repaint",
                              "yield", "shown? yes", "running? yes",
                              "progress 100.0000", "percent 100%", "percent show", "percent repaint",
                              "finish"}));
    EXPECT_EQ(result(), TempCatalogue::crlf({"head", "row one.html a hit", "row one.html HIT again", "tail"}));
}

TEST_F(SearchRunTest, progressRunsOnePageAheadAndStopsAtTheTotal)
{
    std::string list;
    for (int i = 0; i < 26; ++i) {
        list += "page.html\r\n";
    }
    catalogue.write("bandfilelist.txt", list);
    catalogue.write("page.html", "text\r\n");
    const RunOutcome outcome = run(scopeInfo(ScopeKind::BandNames));
    ASSERT_EQ(outcome.end, RunEnd::Completed);

    std::vector<std::string> percents = host.callsStartingWith("percent ");
    std::erase_if(percents, [](const std::string& call) { return call == "percent show" || call == "percent repaint"; });
    ASSERT_EQ(percents.size(), 27u);
    EXPECT_EQ(percents[0], "percent 0%");
    EXPECT_EQ(percents[1], "percent 7%");
    EXPECT_EQ(percents[2], "percent 11%");
    EXPECT_EQ(percents[24], "percent 96%");
    EXPECT_EQ(percents[25], "percent 100%");
    EXPECT_EQ(percents[26], "percent 100%");
    for (const std::string& call : host.callsStartingWith("progress ")) {
        if (call != "progress show") {
            EXPECT_LE(std::stod(call.substr(9)), 100.0) << call;
        }
    }
}

TEST_F(SearchRunTest, emptyList_writesTheApologyAndFinishes)
{
    catalogue.write("list.txt", "");
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(result(), TempCatalogue::crlf({"head", "none", "tail"}));
    EXPECT_EQ(host.callsStartingWith("percent "),
              (std::vector<std::string>{"percent 0%", "percent show", "percent repaint"}));
    EXPECT_EQ(host.calls.back(), "finish");
}

TEST_F(SearchRunTest, lastListLineWithoutLineEndIsStillSearched)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html");
    catalogue.write("pages/one.html", "x\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    EXPECT_EQ(run().matches, 1);
    EXPECT_EQ(result(), TempCatalogue::crlf({"head", "row two.html hit", "tail"}));
}

TEST_F(SearchRunTest, pageWithLoneLineFeedsIsOneLine)
{
    catalogue.write("list.txt", "one.html\r\n");
    catalogue.write("pages/one.html", "hit\nhit\nhit\n");
    EXPECT_EQ(run().matches, 1);
}

TEST_F(SearchRunTest, cancelDuringTheYield_endsThroughTheResetPathWithRowsSoFar)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "hit\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    cancelAtYield(2);
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Cancelled);
    EXPECT_EQ(outcome.matches, 1);
    const std::vector<std::string> lastCalls(host.calls.end() - 4, host.calls.end());
    EXPECT_EQ(lastCalls, (std::vector<std::string>{"yield", "shown? yes", "running? no", "reset"}));
    EXPECT_EQ(result(), TempCatalogue::crlf({"head", "row one.html hit"}));
}

TEST_F(SearchRunTest, dialogClosedDuringTheYield_clearsTheFlagAndTouchesNothingElse)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "hit\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    host.onYield = [this](int yieldNumber) { host.shown = yieldNumber < 2; };
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::DialogClosed);
    EXPECT_FALSE(host.running);
    const std::vector<std::string> lastCalls(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(lastCalls, (std::vector<std::string>{"yield", "shown? no", "clear running"}));
    EXPECT_EQ(result(), TempCatalogue::crlf({"head", "row one.html hit"}));
}

TEST_F(SearchRunTest, filesClosedByANewerSearch_endQuietly)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "hit\r\n");
    catalogue.write("pages/two.html", "hit\r\n");
    host.onYield = [this](int yieldNumber) {
        if (yieldNumber == 2) {
            run_->closeAllFiles(); // a newer search has set the running flag again
        }
    };
    const RunOutcome outcome = run();
    EXPECT_EQ(outcome.end, RunEnd::Cancelled);
    const std::vector<std::string> lastCalls(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(lastCalls, (std::vector<std::string>{"yield", "shown? yes", "running? yes"}));
}

struct RunFailureCase {
    const char* name;
    std::string list;
    Failure failure;
    std::string pageLeft; // the result page as the failed run leaves it
};

std::error_code errorCode(int value)
{
    return std::error_code(value, std::generic_category());
}

const std::string kHeadAndFirstRow = TempCatalogue::crlf({"head", "row one.html hit"});

const RunFailureCase kRunFailureCases[] = {
    {"missing page", "one.html\r\nmissing.html\r\n",
     {.kind = FailureKind::FileNotFound, .file = "pages/missing.html"}, kHeadAndFirstRow},
    {"blank list line", "one.html\r\n\r\ntwo.html\r\n",
     {.kind = FailureKind::OtherFileFailure, .file = "pages/", .cause = errorCode(EISDIR)}, kHeadAndFirstRow},
    {"list line naming the result page", "one.html\r\n../result.html\r\n",
     {.kind = FailureKind::FileAlreadyOpen, .file = "pages/../result.html"}, kHeadAndFirstRow},
    {"list line naming the list", "one.html\r\n../list.txt\r\n",
     {.kind = FailureKind::FileAlreadyOpen, .file = "pages/../list.txt"}, kHeadAndFirstRow},
    {"page path in a missing folder", "one.html\r\nnowhere/x.html\r\n",
     {.kind = FailureKind::OtherFileFailure, .file = "pages/nowhere/x.html", .cause = errorCode(ENOENT)},
     kHeadAndFirstRow},
    {"list line holding a NUL, not cut there", std::string("one.html\r\ntwo.html\0one.html\r\n", 29),
     {.kind = FailureKind::OtherFileFailure,
      .file = std::string("pages/two.html\0one.html", 23),
      .cause = FileRefusal::NulInName},
     kHeadAndFirstRow},
    {"malformed page line", "one.html\r\ntwo.html\r\n",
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
        host.calls.clear();
        const RunOutcome outcome = run();
        EXPECT_EQ(outcome.end, RunEnd::Failed);
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(*outcome.failure, c.failure);
        EXPECT_EQ(result(), c.pageLeft);
        EXPECT_NE(host.calls.back(), "finish");
        EXPECT_NE(host.calls.back(), "reset");
    }
}

TEST_F(SearchRunTest, missingList_failsBeforeTheResultPageIsTouched)
{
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
    EXPECT_EQ(*outcome.failure,
              (Failure{.kind = FailureKind::OtherFileFailure, .file = "list.txt", .cause = errorCode(ENOENT)}));
}

TEST_F(SearchRunTest, resultPageThatCannotBeWritten_fails)
{
    catalogue.write("list.txt", "one.html\r\n");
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
    const FileSizeLimit noRoom(4);
    const RunOutcome outcome = run();
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::OtherFileFailure,
                                         .file = "result.html",
                                         .access = FileAccess::Write,
                                         .cause = errorCode(EFBIG)}));
    ASSERT_FALSE(host.calls.empty());
    EXPECT_NE(host.calls.back(), "finish");
}

// A rule that runs out of memory on the first line holding "hit", the way a row too large for
// what is left would.
class MemoryHungryRule final : public ScopeRule {
public:
    void writeHead(LineSink& page) override { page.writeLine("head"); }
    void startPage(std::string_view) override {}
    LineVerdict examine(const PageLine& line, LineSink&) override
    {
        if (contains(line, hit_)) {
            throw std::bad_alloc();
        }
        return std::nullopt;
    }
    void writeTail(LineSink& page) override { page.writeLine("tail"); }

private:
    Needle hit_{"hit"};
};

TEST_F(SearchRunTest, memoryRunningOut_failsTheRunAndClosesItsFiles)
{
    catalogue.write("list.txt", "one.html\r\ntwo.html\r\n");
    catalogue.write("pages/one.html", "fine\r\n");
    catalogue.write("pages/two.html", "a hit\r\n");
    SearchRun search(
        kShortScope, [](const SearchText&, MatchTally&) { return std::make_unique<MemoryHungryRule>(); },
        catalogue.folder(), *encodeSearchText("anything"), host);
    const RunOutcome outcome = search.execute();
    ASSERT_EQ(outcome.end, RunEnd::Failed);
    EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::OtherFileFailure,
                                         .file = "result.html",
                                         .access = FileAccess::Write,
                                         .cause = errorCode(ENOMEM)}));
    EXPECT_EQ(result(), TempCatalogue::crlf({"head"}));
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
    host.onYield = [&](int yieldNumber) {
        if (yieldNumber == 2) {
            constexpr ScopeInfo kSecondScope{ScopeKind::BandNames, "second", "second.txt", "pages/", 3,
                                             ListOrder::YieldThenRead};
            RecordingHost secondHost;
            SearchRun secondRun(
                kSecondScope,
                [](const SearchText&, MatchTally& tally) { return std::make_unique<RowPerHitRule>(tally); },
                catalogue.folder(), *encodeSearchText("other"), secondHost);
            second = secondRun.execute();
            pageMeanwhile = result();
        }
    };
    const RunOutcome first = run();

    ASSERT_TRUE(second);
    EXPECT_EQ(second->end, RunEnd::Failed);
    EXPECT_EQ(*second->failure,
              (Failure{.kind = FailureKind::FileAlreadyOpen, .file = "result.html", .access = FileAccess::Write}));
    EXPECT_EQ(pageMeanwhile, TempCatalogue::crlf({"head", "row one.html hit"}));
    EXPECT_EQ(first.end, RunEnd::Completed);
    EXPECT_EQ(result(), TempCatalogue::crlf({"head", "row one.html hit", "row two.html hit", "tail"}));
}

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
    EXPECT_EQ(host.callsStartingWith("matches 40000").front(), "matches 40000 Matches Found");
}

struct CollectingCase {
    ScopeKind scope;
    const char* fixture;
    const char* typed;
    int cancelAtYield;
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
        host.onYield = [&](int yieldNumber) {
            if (yieldNumber == c.cancelAtYield) {
                host.running = false;
                run.closeAllFiles();
            }
        };
        const RunOutcome outcome = run.execute();
        EXPECT_EQ(outcome.end, RunEnd::Cancelled);
        EXPECT_EQ(outcome.matches, c.matchesBefore);
        const std::string page = catalogue.read("result.html");
        EXPECT_TRUE(sameBytes(page, golden(c.completePage).substr(0, page.size())));
        EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), c.headLines);
    }
}

} // namespace
} // namespace morvane
