#include "engine/run/searchrun.h"

#include "tests/engine/goldenrun.h"
#include "tests/engine/sectionlines.h"
#include "tests/engine/streamedpage.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testkit::expectGoldenRun;
using testkit::headingLine;
using testkit::expectRowsOfEachCase;
using testkit::RowsCase;
using testkit::RecordingHost;
using testkit::TempCatalogue;

// One search of the sample catalogue: the text as typed, the golden page its output is held
// against, and the number of matches expected.
struct SampleBandCase {
    const char* typed;
    const char* goldenPage;
    std::int64_t matches;
};

// The count of 2 for "town" is also relied on by everyMatchIsCountedToTheHost, which searches the
// same catalogue.
const SampleBandCase kSampleBandCases[] = {
    {"town", "all-text-town.html", 2},
    {"band", "all-text-band.html", 1},
};

TEST(AllTextScope, sampleBandSectionWritesARowPerMatchingLine)
{
    for (const SampleBandCase& c : kSampleBandCases) {
        // Names the typed text in a failure, since all cases share the expectation below.
        SCOPED_TRACE(c.typed);
        // The catalogue is built anew in each pass, so no case sees files left by an earlier one.
        expectGoldenRun(TempCatalogue("all-text"), ScopeKind::AllText, c.typed, c.goldenPage, c.matches);
    }
}

// Each entry gives a description, the typed text, the pages, the expected rows and the match
// count. Matching looks at the raw line, markup included, and counts only from a heading up to the
// next anchor. In the One/Two case "town" stands on three lines but gives 2, because the middle
// one follows anchor "two" before its heading. The section ends with its page, yet the last anchor
// carries over, so "Second" in two.html links to one.html#first. An anchor name skips one
// character for the opening quote and runs to the line's last quote, hence "ample" from an
// unquoted "sample".
const RowsCase kAllTextCases[] = {
    {"lines before the first heading of a page never match",
     "town",
     {{"p.html",
       TempCatalogue::crlf({"<p>town</p>", "<a name=\"s\"></a>", "<p>town</p>", headingLine("S"), "<p>town</p>"})}},
     TempCatalogue::crlf({"<a href=\"p.html#s\">S</a><BR>"}),
     1},
    {"lines between an anchor and the next heading never match",
     "town",
     {{"p.html", TempCatalogue::crlf({"<a name=\"one\"></a>", headingLine("One"), "<p>town</p>", "<a name=\"two\"></a>",
                                      "<p>town</p>", headingLine("Two"), "<p>town</p>"})}},
     TempCatalogue::crlf({"<a href=\"p.html#one\">One</a><BR>", "<a href=\"p.html#two\">Two</a><BR>"}),
     2},
    {"an anchor line never matches",
     "town",
     {{"p.html", TempCatalogue::crlf({"<a name=\"one\"></a>", headingLine("One"), "<a name=\"town\"></a>"})}},
     TempCatalogue::crlf({"<P>Sorry no match found."}),
     0},
    {"an anchor line that also holds a heading matches; its name runs to the heading's last quoted tag",
     "town",
     {{"p.html", TempCatalogue::crlf({"<a name=\"x\"></a>" + headingLine("Town Name")})}},
     TempCatalogue::crlf({"<a href=\"p.html#x\"></a><h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, "
                          "sans-serif\"><B>Town Name</B></a><BR>"}),
     1},
    {"a matching heading stays bold for its section; the next heading is plain again",
     "town",
     {{"p.html", TempCatalogue::crlf({"<a name=\"one\"></a>", headingLine("Town Band"), "<p>town</p>",
                                      "<a name=\"two\"></a>", headingLine("Other"), "<p>town</p>"})}},
     TempCatalogue::crlf({"<a href=\"p.html#one\"><B>Town Band</B></a><BR>",
                          "<a href=\"p.html#one\"><B>Town Band</B></a><BR>", "<a href=\"p.html#two\">Other</a><BR>"}),
     3},
    {"the text of the heading marker matches every heading line",
     "Verdana",
     {{"p.html", TempCatalogue::crlf({"<a name=\"one\"></a>", headingLine("One"), "<p>text</p>", "<a name=\"two\"></a>",
                                      headingLine("Two")})}},
     TempCatalogue::crlf({"<a href=\"p.html#one\"><B>One</B></a><BR>", "<a href=\"p.html#two\"><B>Two</B></a><BR>"}),
     2},
    {"a heading without an anchor on its page links to the last anchor of the run",
     "town",
     {{"one.html", TempCatalogue::crlf({"<a name=\"first\"></a>", headingLine("First")})},
      {"two.html", TempCatalogue::crlf({headingLine("Second"), "<p>town</p>"})}},
     TempCatalogue::crlf({"<a href=\"one.html#first\">Second</a><BR>"}),
     1},
    {"a heading before any anchor of the run links to nothing",
     "town",
     {{"p.html", TempCatalogue::crlf({headingLine("Lonely"), "<p>town</p>"})}},
     TempCatalogue::crlf({"<a href=\"\">Lonely</a><BR>"}),
     1},
    {"every page starts outside a section",
     "town",
     {{"one.html", TempCatalogue::crlf({"<a name=\"one\"></a>", headingLine("One")})},
      {"two.html", TempCatalogue::crlf({"<p>town</p>"})}},
     TempCatalogue::crlf({"<P>Sorry no match found."}),
     0},
    {"an anchor without a quote loses its first character",
     "town",
     {{"p.html", TempCatalogue::crlf({"<a name=sample></a><span class=\"x\">", headingLine("S"), "<p>town</p>"})}},
     TempCatalogue::crlf({"<a href=\"p.html#ample></a><span class=\"x\">S</a><BR>"}),
     1},
    {"markers in any case",
     "town",
     {{"p.html", TempCatalogue::crlf({"<A NAME=\"Up\"></A>",
                                      "<H3 ALIGN=\"LEFT\"><FONT FACE=\"VERDANA, ARIAL, HELVETICA, SANS-SERIF\"><B>"
                                      "Upper</B></FONT></H3>",
                                      "<P>TOWN</P>"})}},
     TempCatalogue::crlf({"<a href=\"p.html#Up\">Upper</a><BR>"}),
     1},
};

TEST(AllTextScope, lineRuleWritesTheExpectedRows)
{
    expectRowsOfEachCase(ScopeKind::AllText, kAllTextCases);
}

TEST(AllTextScope, everyMatchIsCountedToTheHost)
{
    TempCatalogue catalogue("all-text");
    RecordingHost host;
    // The encoded text is dereferenced unchecked, so the typed text here must be one that encodes.
    // Catalogue and host are declared first and therefore outlive the run.
    SearchRun run(ScopeKind::AllText, catalogue.folder(), *encodeSearchText("town"), host);
    // An assertion rather than an expectation: the calls below are compared only after a completed
    // run.
    ASSERT_EQ(run.execute().end, RunEnd::Completed);
    // The host gets a running total, one call per match in order, not a single final count.
    // Filtering by prefix keeps other host calls out of the comparison.
    EXPECT_EQ(host.callsStartingWith("match"), (std::vector<std::string>{"match 1", "match 2"}));
}

} // namespace
} // namespace morvane
