// A run whose pages are read ahead by several threads against the same run reading each page on
// its own thread when it reaches it: the host, the result page and the outcome cannot tell them
// apart, whatever page the run is cancelled or fails at while the threads are ahead.

#include "engine/run/pagereadahead.h"
#include "engine/run/searchrun.h"

#include "tests/support/readwatch.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace morvane {
namespace {

using testkit::ReadWatch;
using testkit::RecordingHost;
using testkit::TempCatalogue;

// The tests reach far down this list: the latest interrupted turn is 100, its watch waits for
// p110.html, and the failure test also breaks the last page, p119.html.
constexpr int kPages = 120;

std::string pageName(int number)
{
    return "p" + std::to_string(number) + ".html";
}

// A band section of its own on each page, whose text holds the search text.
std::string sectionPage(int number)
{
    const std::string band = "Band " + std::to_string(number);
    // Anchor, heading and text carry the page's own number, so a result credited to the wrong page
    // shows up in the result page: page 7 has the anchor s7 and the band "Band 7". The word "town"
    // stands once on it, which makes one match a page.
    return TempCatalogue::crlf({"<a name=\"s" + std::to_string(number) + "\"></a>",
                                "<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>" + band
                                    + "</b></font></h3>",
                                "<P>a town of " + band + "</P>"});
}

// The reader's part inside a turn.
enum class Interruption { Cancel, CloseDialog, NewerSearch };

// Copied out of the host and the folder, so that a run can still be compared after the next search
// has used the same folder.
struct Ending {
    RunOutcome outcome;
    std::vector<std::string> calls;
    std::string page;
};

// Googletest builds a new fixture for each test, so damage done to the catalogue ends with the
// test, while the searches inside one test share it and see what earlier steps left.
class ReadaheadTest : public testing::Test {
protected:
    ReadaheadTest()
    {
        std::string list;
        for (int number = 0; number < kPages; ++number) {
            catalogue.write(pageName(number), sectionPage(number));
            list += pageName(number) + "\r\n";
        }
        catalogue.write("mainfilelist.txt", list);
    }

    // `inTurn` plays the reader's part in each turn and answers it, told the run.
    Ending search(const Readahead& readahead, const std::function<Turn(int, SearchRun&)>& inTurn = {})
    {
        RecordingHost host;
        SearchRun run(ScopeKind::AllText, catalogue.folder(), *encodeSearchText("town"), host);
        run.setReadahead(readahead);
        // Calling an empty std::function throws, so without a reader's part the host keeps its own
        // way of answering a turn. The callback refers to `run` and `inTurn`, which both outlive
        // execute.
        if (inTurn) {
            host.onTurn = [&](int turn) { return inTurn(turn, run); };
        }
        // The run must be over before the calls and the page are copied below; until then neither
        // is complete.
        Ending ending{run.execute(), {}, {}};
        ending.calls = host.calls;
        ending.page = catalogue.read("result.html");
        return ending;
    }

    static void expectSameEnding(const Ending& ownThread, const Ending& readAhead)
    {
        // The own-thread run is the expected side throughout. EXPECT carries on after a
        // difference, so one report shows outcome, calls and page together.
        EXPECT_EQ(readAhead.outcome.end, ownThread.outcome.end);
        EXPECT_EQ(readAhead.outcome.failure, ownThread.outcome.failure);
        EXPECT_EQ(readAhead.outcome.matches, ownThread.outcome.matches);
        EXPECT_EQ(readAhead.calls, ownThread.calls);
        EXPECT_EQ(readAhead.page, ownThread.page);
    }

    // Waits until the page `number` has been opened by a reading thread; the threads read ahead of
    // the run, which stands in a turn, so the wait ends as soon as they reach it.
    void awaitReadAhead(ReadWatch& watch) const
    {
        // At most 5000 sleeps of a millisecond each, so a page that no thread opens ends the wait
        // after some five seconds instead of hanging the test.
        for (int tries = 0; tries < 5000 && !watch.seen().opened; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // ASSERT_TRUE returns from this helper alone: the turn still gets its answer, the run
        // ends, and the test is reported as failed.
        ASSERT_TRUE(watch.seen().opened) << "the threads never read ahead";
    }

    TempCatalogue catalogue;
};

// The three kinds close the run's files first and differ only in the answer they give to the turn.
// The return after the switch is reached only by a value outside the enumeration.
Turn interrupt(Interruption interruption, SearchRun& run)
{
    switch (interruption) {
    case Interruption::Cancel:
        run.closeAllFiles();
        return Turn::Cancelled;
    case Interruption::CloseDialog:
        run.closeAllFiles();
        return Turn::DialogClosed;
    case Interruption::NewerSearch:
        run.closeAllFiles();
        return Turn::Superseded;
    }
    return Turn::GoOn;
}

TEST_F(ReadaheadTest, completedRun_isTheSameOnOneThreadAndOnSeveral)
{
    const Ending ownThread = search(readaheadWith(1));
    // The reference is pinned before anything is compared with it: two runs that both found
    // nothing would otherwise agree and prove little.
    ASSERT_EQ(ownThread.outcome.end, RunEnd::Completed);
    ASSERT_EQ(ownThread.outcome.matches, kPages);
    for (const int threads : {2, 3, 8, 16}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        expectSameEnding(ownThread, search(readaheadWith(threads)));
    }
}

TEST_F(ReadaheadTest, runCancelledClosedOrOvertakenWhileThreadsReadAhead_endsAsOnItsOwnThread)
{
    for (const Interruption interruption :
         {Interruption::Cancel, Interruption::CloseDialog, Interruption::NewerSearch}) {
        for (const int at : {1, 2, 37, 100}) {
            SCOPED_TRACE("turn " + std::to_string(at) + ", interruption "
                         + std::to_string(static_cast<int>(interruption)));
            // Shared by both runs, so that they are interrupted at the same turn in the same way.
            // Other turns let the run go on.
            const auto inTurn = [&](int turn, SearchRun& run) {
                return turn == at ? interrupt(interruption, run) : Turn::GoOn;
            };
            const Ending ownThread = search(readaheadWith(1), inTurn);
            // Set up after the own-thread search, so that only the threaded run can trip it. The
            // watched page lies ten past the turn number: turn 37 waits for p47.html.
            ReadWatch ahead(catalogue.path(pageName(at + 10)));
            const Ending readAhead = search(readaheadWith(4), [&](int turn, SearchRun& run) {
                if (turn == at) {
                    // Holding the run in its turn until that page is opened makes sure the threads
                    // really are ahead when the interruption comes; without the wait they might
                    // not have started.
                    awaitReadAhead(ahead);
                }
                return inTurn(turn, run);
            });
            expectSameEnding(ownThread, readAhead);
        }
    }
}

struct BrokenPage {
    const char* name;
    // Damages the page on disk where the case needs it and returns the line to list in its place,
    // which for the last two cases is another path.
    std::function<std::string(const TempCatalogue&, const std::string& page)> breakPage; // its list line
};

const BrokenPage kBrokenPages[] = {
    {"missing page",
     [](const TempCatalogue& catalogue, const std::string& page) {
         catalogue.remove(page);
         return page;
     }},
    {"a folder in its place",
     [](const TempCatalogue& catalogue, const std::string& page) {
         catalogue.remove(page);
         catalogue.makeFolder(page);
         return page;
     }},
    {"damaged section anchor",
     [](const TempCatalogue& catalogue, const std::string& page) {
         // The anchor lacks its closing quote, so the line holds no quote followed by a bracket.
         // The search text stands on the line before it.
         catalogue.write(page, "<P>a town</P>\r\n<a name=\"broken></a>\r\n");
         return page;
     }},
    {"a named pipe in its place",
     [](const TempCatalogue& catalogue, const std::string& page) {
         catalogue.remove(page);
         // Opening a named pipe for reading normally blocks until a writer comes, so a thread that
         // treated it as a page could hang.
         catalogue.makePipe(page);
         return page;
     }},
    {"a list line leading out of the catalogue",
     [](const TempCatalogue&, const std::string&) { return std::string("../outside.html"); }},
    {"the result page", [](const TempCatalogue&, const std::string&) { return std::string("result.html"); }},
};

TEST_F(ReadaheadTest, failureWhileThreadsReadAhead_isTheSameFailureAtTheSamePage_withTheSameOutputBefore)
{
    for (const BrokenPage& broken : kBrokenPages) {
        // First page, second page, one in the middle and the last, where nothing is left to read
        // ahead.
        for (const int at : {0, 1, 40, kPages - 1}) {
            SCOPED_TRACE(std::string(broken.name) + " at page " + std::to_string(at));
            std::string list;
            for (int number = 0; number < kPages; ++number) {
                // The pages are written anew each round, because the round before left one of them
                // broken or removed.
                catalogue.write(pageName(number), sectionPage(number));
            }
            for (int number = 0; number < kPages; ++number) {
                // Runs after the pages are written, since breakPage changes the file itself; in
                // the other order the intact page would overwrite the damage.
                list += (number == at ? broken.breakPage(catalogue, pageName(number)) : pageName(number)) + "\r\n";
            }
            catalogue.write("mainfilelist.txt", list);
            const Ending ownThread = search(readaheadWith(1));
            ASSERT_EQ(ownThread.outcome.end, RunEnd::Failed);
            expectSameEnding(ownThread, search(readaheadWith(4)));
            // Takes away a file, a folder or a pipe alike and accepts a path that is already gone,
            // so the next round can write a plain page under this name.
            std::filesystem::remove_all(catalogue.path(pageName(at)));
        }
    }
}

TEST_F(ReadaheadTest, namedPipeListedAfterACancel_isNeverOpened)
{
    catalogue.remove(pageName(90));
    catalogue.makePipe(pageName(90));
    ReadWatch pipe(catalogue.path(pageName(90)));
    // Two watches with opposite aims: p40.html shows that the threads have passed turn 30, and the
    // pipe at p90.html must stay unopened although it is listed.
    ReadWatch ahead(catalogue.path(pageName(40)));
    const Ending cancelled = search(readaheadWith(8), [&](int turn, SearchRun& run) {
        if (turn != 30) {
            return Turn::GoOn;
        }
        awaitReadAhead(ahead);
        return interrupt(Interruption::Cancel, run);
    });
    EXPECT_EQ(cancelled.outcome.end, RunEnd::Cancelled);
    EXPECT_FALSE(pipe.seen().opened);
}

TEST_F(ReadaheadTest, pagesWithoutRoomAhead_areReadByTheRun_andTheRunEndsTheSame)
{
    const Ending ownThread = search(readaheadWith(1));
    // A page of this catalogue takes about 140 bytes, so 200 bytes have room for one page but not
    // for two.
    const Readahead cramped{.threads = 4, .pages = 8, .bytes = 200, .keptBuffer = 0};
    expectSameEnding(ownThread, search(cramped));
}

struct SplitPage {
    const char* fixture;
    const char* page;
    ScopeKind scope;
    const char* text;
};

const SplitPage kSplitPages[] = {
    {"discography", "d1.html", ScopeKind::Discographies, "moon"},
    {"personnel", "p1.html", ScopeKind::PersonnelListings, "bel"},
    {"all-text", "b.html", ScopeKind::AllText, "town"},
};

// The lines of `text`, each with its line end.
std::vector<std::string> linesWithEnds(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further line feed find gives npos, and the minimum turns that into the end of
        // the text. For "ab\ncd" the ends are 3 and 5, giving "ab\n" and "cd". An empty text never
        // enters the loop, so size() - 1 cannot wrap.
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

TEST(ReadaheadSplitPages, pageEndInsideATableOrARow_endsTheRunAsOnItsOwnThread)
{
    for (const SplitPage& c : kSplitPages) {
        const TempCatalogue catalogue(c.fixture);
        const std::vector<std::string> lines = linesWithEnds(catalogue.read(c.page));
        std::int64_t splitsWithMatches = 0;
        // Starting at 1 and stopping before the size leaves at least one line on either side: ten
        // lines give nine splits.
        for (std::size_t at = 1; at < lines.size(); ++at) {
            SCOPED_TRACE(std::string(c.page) + " split before line " + std::to_string(at + 1));
            std::string first;
            std::string second;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                (i < at ? first : second) += lines[i];
            }
            catalogue.write("first.html", first);
            catalogue.write("second.html", second);
            catalogue.write("mainfilelist.txt", "first.html\r\nsecond.html\r\n");
            std::vector<Ending> endings;
            for (const int threads : {1, 4}) {
                RecordingHost host;
                SearchRun run(c.scope, catalogue.folder(), *encodeSearchText(c.text), host);
                run.setReadahead(readaheadWith(threads));
                // Braced initialisers are evaluated from left to right, so the run is over before
                // its calls and its page are read.
                endings.push_back({run.execute(), host.calls, catalogue.read("result.html")});
            }
            ASSERT_EQ(endings.front().outcome.end, RunEnd::Completed);
            splitsWithMatches += endings.front().outcome.matches > 0 ? 1 : 0;
            EXPECT_EQ(endings.back().outcome.matches, endings.front().outcome.matches);
            EXPECT_EQ(endings.back().calls, endings.front().calls);
            EXPECT_EQ(endings.back().page, endings.front().page);
        }
        // Guards against a comparison of empty runs: at least one split of the page must still
        // find the text.
        EXPECT_GT(splitsWithMatches, 0) << c.page;
    }
}

// The threads of the process, as the system lists them.
std::size_t threadCount()
{
    std::size_t count = 0;
    // Linux keeps one entry here for each thread of the process.
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

TEST_F(ReadaheadTest, readingThreads_endWithTheRun_completedOrCancelled)
{
    // Counted after a first run: a sanitizer starts a thread of its own with the first threads.
    (void)search(readaheadWith(8));
    const std::size_t before = threadCount();
    (void)search(readaheadWith(8));
    EXPECT_EQ(threadCount(), before);
    (void)search(readaheadWith(8), [](int turn, SearchRun& run) {
        // A run cancelled in its third turn must also have ended its threads by the time search
        // returns.
        return turn == 3 ? interrupt(Interruption::Cancel, run) : Turn::GoOn;
    });
    EXPECT_EQ(threadCount(), before);
}

} // namespace
} // namespace morvane
