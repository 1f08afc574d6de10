/*
 * Runs whole searches over the band names and checks the result page, the number of matches and
 * the calls made to the host. Most tests use the "band" fixture, and the last writes a one-line
 * catalogue of its own. The unit of matching throughout is the entry line, searched as raw text
 * with its markup.
 */
#include "engine/run/searchrun.h"

#include "tests/engine/goldenrun.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using testkit::expectGoldenRun;
using testkit::RecordingHost;
using testkit::TempCatalogue;

struct BandCase {
    const char* name;
    const char* typed;
    const char* goldenPage;
    std::int64_t matches;
};

// For "ban" the two matches are Ashgrove, by its address p2.html#ashgrove-band, and Bandit Queen.
// "argo nine" finds nothing because &NBSP; in capitals is not turned into a space, yet typing the
// reference itself matches it in either case.
const BandCase kBandCases[] = {
    {"text in the link address only", "ban", "band-ban.html", 2},
    {"plain space finds a non-breaking space", "arden vale", "band-arden-vale.html", 1},
    {"capital non-breaking space is not cleaned", "argo nine", "band-argo-nine.html", 0},
    {"typed non-breaking space in other case", "ARGO&nbsp;NINE", "band-argo-nbsp.html", 1},
    {"superscript runs into the name", "altar2", "band-altar2.html", 1},
    {"text of the bullet marker finds every entry in page order", "blob", "band-blob.html", 6},
    {"markup in the search text is shown as typed", "<b>\"x\"", "band-markup.html", 0},
};

TEST(BandScope, searchWritesTheExpectedResultPage)
{
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(c.name);
        expectGoldenRun(TempCatalogue("band"), ScopeKind::BandNames, c.typed, c.goldenPage, c.matches);
    }
}

TEST(BandScope, everyMatchIsCountedToTheHost)
{
    TempCatalogue catalogue("band");
    RecordingHost host;
    SearchRun run(ScopeKind::BandNames, catalogue.folder(), *encodeSearchText("blob"), host);
    ASSERT_EQ(run.execute().end, RunEnd::Completed);
    EXPECT_EQ(host.callsStartingWith("match"),
              (std::vector<std::string>{"match 1", "match 2", "match 3", "match 4", "match 5", "match 6"}));
}

// The text stands in the file name, the fragment and the visible name, three times in all, and
// still counts once.
TEST(BandScope, oneEntryLineIsOneMatchHoweverOftenItHoldsTheText)
{
    TempCatalogue catalogue;
    catalogue.write("bandfilelist.txt", "a.html\r\n");
    catalogue.write("a.html",
                    "<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"band.html#band\">Band</a>\r\n");
    RecordingHost host;
    SearchRun run(ScopeKind::BandNames, catalogue.folder(), *encodeSearchText("band"), host);
    EXPECT_EQ(run.execute().matches, 1);
}
} // namespace
} // namespace morvane
