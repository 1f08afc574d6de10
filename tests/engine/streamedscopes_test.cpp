// What the compilation and all-text scopes share: rows are written while the pages are read, so a
// run that ends early leaves every row it found on the page.

#include "engine/run/searchrun.h"

#include "tests/engine/sectionlines.h"
#include "tests/engine/streamedpage.h"
#include "tests/support/golden.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace morvane {
namespace {

using testkit::golden;
using testkit::headingLine;
using testkit::kHeadingMarker;
using testkit::headOf;
using testkit::ListedPage;
using testkit::RecordingHost;
using testkit::sameBytes;
using testkit::TempCatalogue;
using testkit::writeListedPages;

// Ties a scope to its golden page. The page serves twice: as the exact result of a run over an
// empty list, and, cut before the apology, as the head expected in front of rows.
struct StreamedScope {
    ScopeKind kind;
    const char* emptyListPage; // the golden page of a run over an empty list, searching "anything"
};

const StreamedScope kStreamedScopes[] = {
    {ScopeKind::Compilations, "compilations-empty-list.html"},
    {ScopeKind::AllText, "all-text-empty-list.html"},
};

// The result is read as a C string, so the command's characters must end in a NUL and outlive the
// call.
const char* nameOf(ScopeKind kind)
{
    return scopeInfo(kind).command.data();
}

// Looks the page up by scope. A scope without an entry is recorded as a test failure but doesn't
// stop the caller, which goes on with an empty page, and headOf turns that into an empty head.
std::string emptyListPageOf(ScopeKind kind)
{
    for (const StreamedScope& scope : kStreamedScopes) {
        if (scope.kind == kind) {
            return golden(scope.emptyListPage);
        }
    }
    ADD_FAILURE() << "no empty-list page for " << nameOf(kind);
    return {};
}

TEST(StreamedScopes, emptyListWritesHeadApologyAndEnd)
{
    for (const StreamedScope& scope : kStreamedScopes) {
        SCOPED_TRACE(nameOf(scope.kind));
        TempCatalogue catalogue;
        // With no pages the list file still exists, but holds no lines.
        writeListedPages(catalogue, scope.kind, {});
        RecordingHost host;
        SearchRun run(scope.kind, catalogue.folder(), *encodeSearchText("anything"), host);
        const RunOutcome outcome = run.execute();
        EXPECT_EQ(outcome.end, RunEnd::Completed);
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(scope.emptyListPage)));
        // The host hears of the start and nothing else: without a listed page there is no progress
        // to report.
        EXPECT_EQ(host.calls, std::vector<std::string>{"started"});
    }
}

struct ProgressCase {
    ScopeKind kind;
    std::size_t pages;         // the lines of the list
    // Counted from 1. The label stands one page ahead and drops fractions: of 375 pages, after
    // page 373 it shows 374 / 375, which is 99.7 and reads 99, and after page 374 it already reads
    // 100.
    std::size_t lastBelowFull; // the page after which the label last reads "99%"
};

const ProgressCase kProgressCases[] = {
    {ScopeKind::Compilations, 375, 373},  // 374 / 375, as the bundled list
    {ScopeKind::AllText, 329, 327},       // 328 / 329, as the bundled list
    {ScopeKind::Compilations, 1000, 998}, // 999 / 1000
    {ScopeKind::AllText, 250, 248},       // 249 / 250
};

// The percent label after each page, from what the host heard.
std::vector<int> percentsAfterEachPage(const RecordingHost& host)
{
    std::vector<int> percents;
    for (const std::string& call : host.callsStartingWith("page ")) {
        int step = 0;
        int total = 0;
        // ASSERT macros need a function that returns void, so a call that doesn't parse is
        // reported with its text and the loop carries on.
        EXPECT_EQ(std::sscanf(call.c_str(), "page %d of %d", &step, &total), 2) << call;
        percents.push_back(percentOf(step, total));
    }
    return percents;
}

TEST(StreamedScopes, percentLabelRunsOnePageAheadToFull)
{
    for (const ProgressCase& c : kProgressCases) {
        SCOPED_TRACE(nameOf(c.kind));
        TempCatalogue catalogue;
        const std::size_t pages = c.pages;
        // The entries all name the same file, so one small page is read again for each line of the
        // list. Progress counts lines of the list, not distinct files.
        writeListedPages(catalogue, c.kind, std::vector<ListedPage>(pages, {"p.html", "text\r\n"}));
        RecordingHost host;
        SearchRun run(c.kind, catalogue.folder(), *encodeSearchText("anything"), host);
        ASSERT_EQ(run.execute().end, RunEnd::Completed);

        const std::vector<int> percents = percentsAfterEachPage(host);
        // Guards the indexing below, which would run past the end if a page had gone unreported.
        ASSERT_EQ(percents.size(), pages);
        EXPECT_EQ(percents[0], 0);
        // Page numbers count from 1 and the vector from 0. For 375 pages, index 372 is page 373
        // and reads 99, index 373 is page 374 and reads 100, and the last page, index 374, stays
        // at 100.
        EXPECT_EQ(percents[c.lastBelowFull - 1], 99);
        EXPECT_EQ(percents[c.lastBelowFull], 100);
        EXPECT_EQ(percents[pages - 1], 100);
    }
}

struct SummaryCase {
    ScopeKind kind;
    // Includes the line's closing tags and its CRLF, so a find also pins down how the line ends,
    // while whatever precedes the text on that line is left open.
    const char* summaryEnd; // the end of the summary line, search text and caption
};

const SummaryCase kSummaryCases[] = {
    {ScopeKind::Compilations,
     "Search Results for \"&lt;b&gt;&quot;x&quot;&amp;\" in:- Compilation Listings</font></b> </td>\r\n"},
    {ScopeKind::AllText, "Search Results for \"&lt;b&gt;&quot;x&quot;&amp;\" in:- Main Text</font></b> </td>\r\n"},
};

TEST(StreamedScopes, summaryShowsTheTextAsTyped)
{
    for (const SummaryCase& c : kSummaryCases) {
        SCOPED_TRACE(nameOf(c.kind));
        TempCatalogue catalogue;
        // An empty list is enough, as the summary is written whether or not there are pages to
        // search.
        writeListedPages(catalogue, c.kind, {});
        RecordingHost host;
        SearchRun run(c.kind, catalogue.folder(), *encodeSearchText("<b>\"x\"&"), host);
        ASSERT_EQ(run.execute().end, RunEnd::Completed);
        EXPECT_NE(catalogue.read("result.html").find(c.summaryEnd), std::string::npos);
    }
}

// Two listed pages with a row each; the second page ends in a line whose marker lacks its closing
// text.
struct EarlyEndCatalogue {
    ScopeKind kind;
    std::vector<ListedPage> pages;
    // Expected after the head however the run ends, since the first page is searched to its end in
    // all three cases.
    std::string firstPageRows;
    // Expected only when the malformed line ends the run: the match stands above that line, so its
    // row is already written when the fault is met.
    std::string secondPageRows;
    // The line number counts from 1 within the page, and the file is named with its page folder,
    // as in "comps/two.html".
    Failure fault;
};

// In the compilations, page one has its title before the match, so a title link precedes its row.
// Page two matches before any title, so its row stands alone. In the all-text pages a row links to
// the anchor above the match and shows the heading as its text.
const EarlyEndCatalogue kEarlyEndCatalogues[] = {
    {ScopeKind::Compilations,
     {{"one.html", TempCatalogue::crlf({"<Title>One</Title>", "<LI><B>anything one</B>"})},
      {"two.html", TempCatalogue::crlf({"<LI><B>anything two</B>", "<Title>Broken"})}},
     TempCatalogue::crlf({"<P><a href=\"comps/one.html\"><font size=\"+1\">One</font></a><BR>",
                          "<B>anything one</B><BR>"}),
     TempCatalogue::crlf({"<B>anything two</B><BR>"}),
     {.kind = FailureKind::MalformedLine, .file = "comps/two.html", .line = 2, .missingText = "<"}},
    {ScopeKind::AllText,
     {{"one.html", TempCatalogue::crlf({"<a name=\"one\"></a>", headingLine("One"), "<p>anything one</p>"})},
      {"two.html", TempCatalogue::crlf({"<a name=\"two\"></a>", headingLine("Two"), "<p>anything two</p>",
                                        "<a name=broken></a>"})}},
     TempCatalogue::crlf({"<a href=\"one.html#one\">One</a><BR>"}),
     TempCatalogue::crlf({"<a href=\"two.html#two\">Two</a><BR>"}),
     {.kind = FailureKind::MalformedLine, .file = "two.html", .line = 4, .missingText = "\">"}},
};

// The first two are brought about by the host's answer at a turn, the last by the second page's
// own text.
enum class EarlyEnd { Cancel, DialogClose, MalformedLine };

struct EarlyEndCase {
    const char* name;
    EarlyEnd end;
    RunEnd runEnd;
};

const EarlyEndCase kEarlyEndCases[] = {
    {"cancel", EarlyEnd::Cancel, RunEnd::Cancelled},
    {"dialog closed", EarlyEnd::DialogClose, RunEnd::DialogClosed},
    {"malformed line", EarlyEnd::MalformedLine, RunEnd::Failed},
};

// Crosses both catalogues with the three ways of ending, six runs in all, each in a fresh
// catalogue folder.
TEST(StreamedScopes, runEndedEarlyKeepsTheRowsWrittenSoFar)
{
    for (const EarlyEndCatalogue& scope : kEarlyEndCatalogues) {
        for (const EarlyEndCase& c : kEarlyEndCases) {
            SCOPED_TRACE(std::string(nameOf(scope.kind)) + ", " + c.name);
            TempCatalogue catalogue;
            writeListedPages(catalogue, scope.kind, scope.pages);
            RecordingHost host;
            SearchRun run(scope.kind, catalogue.folder(), *encodeSearchText("anything"), host);
            // Set after the run is built, because the handler calls back into it, and before
            // execute, which takes the turns.
            host.onTurn = [&](int turnNumber) {
                // Turn 2 falls after the first page's row and before the second page's, which is
                // why those runs count one match. For a malformed line the host lets the run go on
                // until the page itself stops it.
                if (turnNumber != 2 || c.end == EarlyEnd::MalformedLine) {
                    return Turn::GoOn;
                }
                if (c.end == EarlyEnd::DialogClose) {
                    return Turn::DialogClosed;
                }
                // The cancelling host closes the files itself, in the middle of the run, before it
                // answers. The row written earlier must still be in the result page afterwards.
                run.closeAllFiles();
                return Turn::Cancelled;
            };
            const RunOutcome outcome = run.execute();
            EXPECT_EQ(outcome.end, c.runEnd);
            // The expected page stops right after the rows: a run ended early writes neither the
            // apology nor the closing lines.
            std::string expected = headOf(emptyListPageOf(scope.kind)) + scope.firstPageRows;
            if (c.end == EarlyEnd::MalformedLine) {
                expected += scope.secondPageRows;
                ASSERT_TRUE(outcome.failure);
                EXPECT_EQ(*outcome.failure, scope.fault);
            }
            EXPECT_EQ(outcome.matches, c.end == EarlyEnd::MalformedLine ? 2 : 1);
            // Read while the run object is still alive, so the rows must have reached the file by
            // the time execute returns, not when the run is destroyed.
            EXPECT_TRUE(sameBytes(catalogue.read("result.html"), expected));
            // Holds for the malformed line too: its second page yields a match but is not
            // finished, so it is not reported.
            EXPECT_EQ(host.callsStartingWith("page ").size(), 1u) << "only the first page is searched to its end";
        }
    }
}

struct FaultCase {
    const char* name;
    ScopeKind kind;
    std::string page;
    long line;
    // The text looked for after the marker and not found on the same line.
    const char* missingText;
};

// The markers are met in differing letter case, and one follows other text on its line. A near
// miss counts as missing: `"one></a>` has a bracket but no quote before it, and the broken heading
// lacks just its font tag. Cases with a harmless line first show that the fault's line is counted,
// not fixed at 1.
const FaultCase kFaultCases[] = {
    {"title without a closing bracket", ScopeKind::Compilations, TempCatalogue::crlf({"<HTML>", "<Title>Broken"}), 2,
     "<"},
    {"title marker at the end of the line", ScopeKind::Compilations, TempCatalogue::crlf({"x <TITLE>"}), 1, "<"},
    {"anchor without a closing quote", ScopeKind::AllText, TempCatalogue::crlf({"<a name=\"one></a>"}), 1, "\">"},
    {"anchor marker at the end of the line", ScopeKind::AllText, TempCatalogue::crlf({"<p>", "<A NAME="}), 2, "\">"},
    {"heading without its closing tags", ScopeKind::AllText,
     TempCatalogue::crlf({"<a name=\"one\"></a>", std::string(kHeadingMarker) + "One</b></h3>"}), 2,
     "</b></font></h3>"},
};

TEST(StreamedScopes, markerWithoutItsClosingTextFailsTheRunAtThatLine)
{
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue;
        writeListedPages(catalogue, c.kind, {{"p.html", c.page}});
        RecordingHost host;
        // The searched word occurs in none of the pages, so a malformed marker fails the run even
        // where nothing matches.
        SearchRun run(c.kind, catalogue.folder(), *encodeSearchText("anything"), host);
        const RunOutcome outcome = run.execute();
        // Has to stop the test on a mismatch, as the failure is dereferenced next.
        ASSERT_EQ(outcome.end, RunEnd::Failed);
        EXPECT_EQ(*outcome.failure, (Failure{.kind = FailureKind::MalformedLine,
                                             .file = std::string(scopeInfo(c.kind).pageFolder) + "p.html",
                                             .line = c.line,
                                             .missingText = c.missingText}));
    }
}

} // namespace
} // namespace morvane
