/*
 * Runs searches over the compilation pages and compares the rows they write and the matches they
 * count. A title line leaves its title pending; the next matching line, on whatever page, writes
 * it as a title row, and a matching item line then adds its own row. The pending title is
 * therefore state that lasts across pages, and the order of the listed pages decides which title a
 * row comes under. Most tests are cases of one table, run by expectRowsOfEachCase.
 */
#include "engine/run/searchrun.h"

#include "tests/engine/goldenrun.h"
#include "tests/engine/streamedpage.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testkit::expectGoldenRun;
using testkit::expectRowsOfEachCase;
using testkit::RowsCase;
using testkit::RecordingHost;
using testkit::TempCatalogue;
using testkit::writeListedPages;

// The link is made from the page on which the match was found, which need not be the page the
// title was read from. No closing paragraph tag is written.
std::string titleRow(std::string_view listLine, std::string_view title)
{
    return "<P><a href=\"comps/" + std::string(listLine) + "\"><font size=\"+1\">" + std::string(title)
         + "</font></a><BR>";
}

// Covers the usual course with a complete result page; the table below isolates the single line
// rules.
TEST(CompilationScope, sampleCompilationWritesItsTitleThenTheMatchingItem)
{
    expectGoldenRun(TempCatalogue("compilations"), ScopeKind::Compilations, "sample", "compilations-sample.html", 1);
}

// In the case with three pages, First is still pending when "sample 1" matches on two.html, so its
// row links to two.html. Second, read after that match, waits for three.html. Once written, a
// title is not repeated for later matches on its page. Matches are counted even where no row comes
// out, and the apology appears only at a count of 0. In link rows the item marker and "../" give
// way to a small-letter link opening, while the rest keeps the page's own case.
const RowsCase kCompilationCases[] = {
    {"a title line holding the text writes its title row and nothing else",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<Title>Sample Hits</Title>", "<LI><B>Other</B>"})}},
     TempCatalogue::crlf({titleRow("p.html", "Sample Hits")}),
     1},
    {"the text of the title marker matches every title line",
     "Title",
     {{"one.html", TempCatalogue::crlf({"<TITLE>First</TITLE>", "<LI><B>Item</B>"})},
      {"two.html", TempCatalogue::crlf({"<title>Second</title>"})}},
     TempCatalogue::crlf({titleRow("one.html", "First"), titleRow("two.html", "Second")}),
     2},
    {"matching lines that are no item lines write the pending title only",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<Title>T</Title>", "<H2>Sample notes</H2>", "<P>More sample text</P>"})}},
     TempCatalogue::crlf({titleRow("p.html", "T")}),
     2},
    {"a matching line that is no item line, with no title pending, writes nothing at all",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<P>sample</P>"})}},
     "",
     1},
    {"a line holding both item markers is a link row, whichever comes last",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<LI><A HREF=\"../a.html\">A</A> <LI><B>Sample</B>",
                                      "<LI><B>Sample</B> <LI><A HREF=\"../b.html\">B</A>"})}},
     TempCatalogue::crlf({"<a href=\"a.html\">A</A> <LI><B>Sample</B><BR>", "<a href=\"b.html\">B</A><BR>"}),
     2},
    {"several items on one line: the row starts at the last one",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<LI><A HREF=\"../a.html\">Sample A</A><LI><A HREF=\"../b.html\">B</A>",
                                      "<LI><B>One</B> sample <LI><B>Two</B>"})}},
     TempCatalogue::crlf({"<a href=\"b.html\">B</A><BR>", "<B>Two</B><BR>"}),
     2},
    {"an item marker at the very end of its line leaves nothing after it",
     "sample",
     {{"p.html", TempCatalogue::crlf({"sample <LI><A HREF=\"../", "sample <LI><B>"})}},
     TempCatalogue::crlf({"<a href=\"<BR>", "<B><BR>"}),
     2},
    {"markers in any case, rows in the page's own case",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<li><a href=\"../x/Sample.html\">Sample</a>", "<li><b>Sample</b> live"})}},
     TempCatalogue::crlf({"<a href=\"x/Sample.html\">Sample</a><BR>", "<b>Sample</b> live<BR>"}),
     2},
    {"the title runs to the last opening bracket of its line",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<Title>A</Title></HEAD>", "<LI><B>sample</B>"})}},
     TempCatalogue::crlf({titleRow("p.html", "A</Title>"), "<B>sample</B><BR>"}),
     1},
    {"a page without a title takes the title left pending by an earlier page",
     "sample",
     {{"one.html", TempCatalogue::crlf({"<Title>First</Title>", "<LI><B>Other</B>"})},
      {"two.html", TempCatalogue::crlf({"<LI><B>sample</B>"})}},
     TempCatalogue::crlf({titleRow("two.html", "First"), "<B>sample</B><BR>"}),
     1},
    {"matches before a page's own title take the earlier title; the page's title waits for the next match",
     "sample",
     {{"one.html", TempCatalogue::crlf({"<Title>First</Title>"})},
      {"two.html", TempCatalogue::crlf({"<LI><B>sample 1</B>", "<Title>Second</Title>"})},
      {"three.html", TempCatalogue::crlf({"<LI><B>sample 3</B>"})}},
     TempCatalogue::crlf({titleRow("two.html", "First"), "<B>sample 1</B><BR>", titleRow("three.html", "Second"),
                          "<B>sample 3</B><BR>"}),
     2},
    {"one title row per page, then a row per matching item in page order",
     "sample",
     {{"p.html", TempCatalogue::crlf({"<Title>T</Title>", "<LI><B>sample 1</B>", "<LI><B>none</B>",
                                      "<LI><A HREF=\"../s.html\">sample 2</A>"})}},
     TempCatalogue::crlf({titleRow("p.html", "T"), "<B>sample 1</B><BR>", "<a href=\"s.html\">sample 2</A><BR>"}),
     2},
    {"an empty title writes no title row and replaces the one pending",
     "sample",
     {{"one.html", TempCatalogue::crlf({"<Title>First</Title>"})},
      {"two.html", TempCatalogue::crlf({"<Title></Title>", "<LI><B>sample</B>"})}},
     TempCatalogue::crlf({"<B>sample</B><BR>"}),
     1},
    {"the text is looked for in the raw line, tags included",
     "href",
     {{"p.html", TempCatalogue::crlf({"<LI><A HREF=\"../s.html\">S</A>", "<LI><B>B</B>"})}},
     TempCatalogue::crlf({"<a href=\"s.html\">S</A><BR>"}),
     1},
    {"no match leaves the apology",
     "absent",
     {{"p.html", TempCatalogue::crlf({"<Title>T</Title>", "<LI><B>B</B>"})}},
     TempCatalogue::crlf({"<P>Sorry no match found."}),
     0},
};

// The rows are compared exactly, so a change in letter case, line ends or the closing <BR> fails a
// case too.
TEST(CompilationScope, lineRuleWritesTheExpectedRows)
{
    expectRowsOfEachCase(ScopeKind::Compilations, kCompilationCases);
}

TEST(CompilationScope, everyMatchIsCountedToTheHost)
{
    TempCatalogue catalogue;
    // The three matches are two title lines and one plain paragraph. The first title line holds
    // the word in both tags and in its text but counts once, and the paragraph counts although it
    // is no item.
    writeListedPages(catalogue, ScopeKind::Compilations,
                     {{"one.html", TempCatalogue::crlf({"<Title>Title One</Title>", "<P>no title here</P>"})},
                      {"two.html", TempCatalogue::crlf({"<Title>Two</Title>"})}});
    RecordingHost host;
    SearchRun run(ScopeKind::Compilations, catalogue.folder(), *encodeSearchText("title"), host);
    ASSERT_EQ(run.execute().end, RunEnd::Completed);
    // The host hears a running total after each match, and the total goes on from one page to the
    // next instead of starting again.
    EXPECT_EQ(host.callsStartingWith("match"), (std::vector<std::string>{"match 1", "match 2", "match 3"}));
}

} // namespace
} // namespace morvane
