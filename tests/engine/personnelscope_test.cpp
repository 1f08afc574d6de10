/*
 * Checks how a search of the personnel listings turns page lines into matches, script result lines
 * and the static list. Whole fixture catalogues are compared with stored result pages, while short
 * pages built from the cell and heading helpers go through runOverPages to pin one line rule at a
 * time. The expectations follow one path: an anchor and a heading set the link and the band, the
 * header cell opens the table, a matching name cell waits, and the next instrument cell completes
 * the match. That state lasts across page ends, so the order of lines and pages in a case matters.
 */
#include "engine/run/searchrun.h"

#include "tests/engine/goldenrun.h"
#include "tests/engine/scriptscoperun.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace morvane {
namespace {

using testkit::anchorLine;
using testkit::expectGoldenRun;
using testkit::headingLine;
using testkit::kBullet;
using testkit::RecordingHost;
using testkit::runOverPages;
using testkit::ScriptScopeRun;
using testkit::TempCatalogue;

using Lines = std::vector<std::string>;

// Opens the personnel table for the rule; name and instrument cells before it are passed over. It
// has the same markup as a name cell, so a search for "personnel" or "WIDTH=250>" matches the
// header itself.
const std::string kHeader = "<TD WIDTH=250><B>Personnel</B></TD>";

// The width is what marks a name cell: 250 for names, 150 for instruments. A changed width here
// would make the rule see another kind of cell.
std::string nameCell(std::string_view name)
{
    return "<TD WIDTH=250>" + std::string(name) + "</TD>";
}

std::string instrumentCell(std::string_view instrument)
{
    return "<TD WIDTH=150>" + std::string(instrument) + "</TD>";
}

// A band section on its own page, with one personnel table holding `rows`.
Lines bandPage(std::string_view anchor, std::string_view band, const Lines& rows)
{
    Lines lines = {anchorLine(anchor), headingLine(band), "<TABLE>", kHeader};
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.push_back("</TABLE>");
    return lines;
}

// One line of the static list as the page shows it, without its line end. The tail is added as it
// stands; left empty, the row ends with the band, as it does for a person with an empty name.
std::string row(std::string_view link, std::string_view band, std::string_view tail = "")
{
    return std::string(kBullet) + "<a href=\"" + std::string(link) + "\">" + std::string(band) + "</a>"
         + std::string(tail);
}

struct GoldenCase {
    const char* name;
    const char* list; // the file list; empty for the fixture's own
    const char* typed;
    const char* goldenPage;
    std::int64_t matches;
};

// The search for "bel" runs twice to meet both sides of the sort form's limit: the fixture's own
// list gives six matches and the form, p1.html and p2.html alone give five and no form.
const GoldenCase kGoldenCases[] = {
    {"six matches bring the sort form", "", "bel", "personnel-bel-six.html", 6},
    {"five matches have no sort form", "p1.html\r\np2.html\r\n", "bel", "personnel-bel-five.html", 5},
    {"text seen only in instrument cells: no rows and no apology", "", "instruments", "personnel-instruments.html", 0},
    {"no match, with markup and a backslash in the search text", "", "<i>\"Zq\"\\", "personnel-no-match.html", 0},
};

TEST(PersonnelScope, searchWritesTheExpectedResultPage)
{
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a list replaced for one case does not reach the next.
        TempCatalogue catalogue("personnel");
        if (*c.list != '\0') {
            catalogue.write("mainfilelist.txt", c.list);
        }
        expectGoldenRun(catalogue, ScopeKind::PersonnelListings, c.typed, c.goldenPage, c.matches);
    }
}

// The values expected here follow from how a cell is cut: from its marker to the last "<" of the
// line, so "vocals</TD></TR>" gives "vocals</TD>". A name is then split at its last space: "Ann
// Marie de Vos" becomes "Ann Marie de" and "Vos", and "Quenby" has an empty last name. A bracket
// is dropped only as the very first character, so "(Wil Ambry)" gives "Wil" and "Ambry)", while "
// (Wil)" keeps its bracket and has an empty first name.
struct LineCase {
    const char* name;
    // The pages are searched in this order as p1.html, p2.html and so on, the names that the
    // expected links carry.
    std::vector<Lines> pages;
    const char* typed;
    // Raw strings keep the script's escapes visible as characters: "<" is expected as \x3C, a line
    // feed as \n and a double quote in an instrument as \". Names and bands have no quote left to
    // escape, since theirs have become apostrophes.
    Lines resultLines; // the script's result lines, as written
    // The same values without the script's escapes: the instrument 7" lap steel has a backslash
    // before its quote in the script and none here.
    Lines rows;        // the static list
    // Not the same as having no rows. A matching name that no instrument cell follows gives no row
    // and still no apology; text that stands only outside an open personnel table does bring the
    // apology.
    bool apology;
};

// Several cases turn on the waiting name. A later matching name replaces it: Gil Ames gives way to
// Hal Ames, and a search for "width=250>" first catches the header, which the empty name cell then
// replaces. Neither a table end nor a page end clears it, but only an instrument cell inside an
// open table completes it. The link and band are those of that moment: Em Lodge, named under Alder
// on the first page, is listed under Birch with p2.html#b.
const LineCase kLineCases[] = {
    {"a name with several spaces keeps all but the last in the first name",
     {bandPage("a", "Band", {nameCell("Ann Marie de Vos"), instrumentCell("harp")})},
     "vos",
     {R"js(results[0] = new result("p1.html#a", "Band", "Ann Marie de", "Vos", "harp"))js"},
     {row("p1.html#a", "Band", " - Ann Marie de Vos - harp<BR>")},
     false},
    {"a name without a space has an empty last name",
     {bandPage("a", "Band", {nameCell("Quenby"), instrumentCell("drums")})},
     "quenby",
     {R"js(results[0] = new result("p1.html#a", "Band", "Quenby", "", "drums"))js"},
     {row("p1.html#a", "Band", " - Quenby - drums<BR>")},
     false},
    {"a leading bracket loses that one character only",
     {bandPage("a", "Band", {nameCell("(Wil Ambry)"), instrumentCell("viola")})},
     "ambry",
     {R"js(results[0] = new result("p1.html#a", "Band", "Wil", "Ambry)", "viola"))js"},
     {row("p1.html#a", "Band", " - Wil Ambry) - viola<BR>")},
     false},
    {"a bracket after a space is not the first character and stays",
     {bandPage("a", "Band", {nameCell(" (Wil)"), instrumentCell("viola")})},
     "wil",
     {R"js(results[0] = new result("p1.html#a", "Band", "", "(Wil)", "viola"))js"},
     {row("p1.html#a", "Band", " -  (Wil) - viola<BR>")},
     false},
    {"double quotes become apostrophes in band and person names but not in the instrument",
     {bandPage("a", "The \"Owls\"", {nameCell("Jo \"Kit\" Marr"), instrumentCell("7\" lap steel")})},
     "marr",
     {R"js(results[0] = new result("p1.html#a", "The 'Owls'", "Jo 'Kit'", "Marr", "7\" lap steel"))js"},
     {row("p1.html#a", "The 'Owls'", " - Jo 'Kit' Marr - 7\" lap steel<BR>")},
     false},
    {"only the plain double quote is replaced, typographic quotes stay",
     {bandPage("a", "Band", {nameCell("Lu \x93Kit\x94 Penn"), instrumentCell("oboe")})},
     "penn",
     {"results[0] = new result(\"p1.html#a\", \"Band\", \"Lu \x93Kit\x94\", \"Penn\", \"oboe\")"},
     {row("p1.html#a", "Band", " - Lu \x93Kit\x94 Penn - oboe<BR>")},
     false},
    {"an empty name cell records a match whose row ends with the band",
     {bandPage("a", "Band", {nameCell(""), instrumentCell("spoons"), nameCell("Ray Dunn"), instrumentCell("bass")})},
     "width=250>",
     {R"js(results[0] = new result("p1.html#a", "Band", "", "", "spoons"))js",
      R"js(results[1] = new result("p1.html#a", "Band", "Ray", "Dunn", "bass"))js"},
     {row("p1.html#a", "Band"), row("p1.html#a", "Band", " - Ray Dunn - bass<BR>")},
     false},
    {"name and instrument on one line record at once, the name taking in the instrument cell",
     {bandPage("a", "Band", {"<TD WIDTH=250>Lu Penn</TD><TD WIDTH=150>oboe</TD>"})},
     "penn",
     {R"js(results[0] = new result("p1.html#a", "Band", "Lu Penn\x3C/TD>\x3CTD", "WIDTH=150>oboe", "oboe"))js"},
     {row("p1.html#a", "Band", " - Lu Penn</TD><TD WIDTH=150>oboe - oboe<BR>")},
     false},
    {"the header line holding the text starts a match of its own",
     {bandPage("a", "Band", {"<TD WIDTH=150><B>Instruments</B></TD>", nameCell("Ida Lowe"), instrumentCell("bass")})},
     "personnel",
     {R"js(results[0] = new result("p1.html#a", "Band", "\x3CB>Personnel\x3C/B>", "", "\x3CB>Instruments\x3C/B>"))js"},
     {row("p1.html#a", "Band", " - <B>Personnel</B> - <B>Instruments</B><BR>")},
     false},
    {"with several markers on a line the last of each counts",
     {{"<a name=\"x\"></a><a name=\"y\"></a>", headingLine("First") + headingLine("Second"), kHeader,
       "<TD WIDTH=250>Al Fenn</TD><TD WIDTH=250>Bo Fenn</TD>", "<TD WIDTH=150>lute</TD><TD WIDTH=150>viol</TD>"}},
     "fenn",
     {R"js(results[0] = new result("p1.html#y", "Second", "Bo", "Fenn", "viol"))js"},
     {row("p1.html#y", "Second", " - Bo Fenn - viol<BR>")},
     false},
    {"a cut runs to the last closing text of the line, tags and quotes included",
     {{"<a name=\"z\"></a><a href=\"#top\">top</a>", headingLine("Band"), kHeader,
       "<TD WIDTH=250>Di Rowe <I>guest</I></TD>", "<TD WIDTH=150>vocals</TD></TR>"}},
     "rowe",
     {R"js(results[0] = new result("p1.html#z\">\x3C/a>\x3Ca href=\"#top", "Band", "Di Rowe", "\x3CI>guest\x3C/I>", "vocals\x3C/TD>"))js"},
     {row("p1.html#z\"></a><a href=\"#top", "Band", " - Di Rowe <I>guest</I> - vocals</TD><BR>")},
     false},
    {"a pending name waits over a table end and a page end for the next personnel table",
     {{anchorLine("a"), headingLine("Alder"), kHeader, nameCell("Em Lodge"), "</TABLE>", instrumentCell("outside")},
      {anchorLine("b"), headingLine("Birch"), kHeader, instrumentCell("cello"), "</TABLE>"}},
     "lodge",
     {R"js(results[0] = new result("p2.html#b", "Birch", "Em", "Lodge", "cello"))js"},
     {row("p2.html#b", "Birch", " - Em Lodge - cello<BR>")},
     false},
    {"a page that ends inside a personnel table leaves it open for the next page",
     {{anchorLine("a"), headingLine("Alder"), kHeader}, {nameCell("Fay Orme"), instrumentCell("tuba")}},
     "orme",
     {R"js(results[0] = new result("p1.html#a", "Alder", "Fay", "Orme", "tuba"))js"},
     {row("p1.html#a", "Alder", " - Fay Orme - tuba<BR>")},
     false},
    {"a later matching name replaces the pending one",
     {bandPage("a", "Band", {nameCell("Gil Ames"), nameCell("Hal Ames"), instrumentCell("sitar")})},
     "ames",
     {R"js(results[0] = new result("p1.html#a", "Band", "Hal", "Ames", "sitar"))js"},
     {row("p1.html#a", "Band", " - Hal Ames - sitar<BR>")},
     false},
    {"a matching name never followed by an instrument row records nothing, yet spares the apology",
     {bandPage("a", "Band", {nameCell("Ike Noyes")}), {"<P>No personnel here", instrumentCell("organ")}},
     "noyes",
     {},
     {},
     false},
    {"outside a personnel table neither the text nor the cells are looked at",
     {{anchorLine("a"), headingLine("Band"), "<P>Ivy Pell sat in", nameCell("Ivy Pell"), instrumentCell("harp"),
       "<TABLE>", nameCell("Ivy Pell"), instrumentCell("harp"), "</TABLE>"}},
     "pell",
     {},
     {},
     true},
    {"markers and the search text match in any letter case",
     {{"<A NAME=\"up\"></A>",
       "<H3 ALIGN=\"LEFT\"><FONT FACE=\"VERDANA, ARIAL, HELVETICA, SANS-SERIF\"><B>Up</B></FONT></H3>",
       "<td width=250><b>PERSONNEL</b></td>", "<td width=250>Jan Quist</td>", "<td width=150>horn</td>", "</Table>",
       "<td width=250>Kim Quist</td>", "<td width=150>harp</td>"}},
     "QUIST",
     {R"js(results[0] = new result("p1.html#up", "Up", "Jan", "Quist", "horn"))js"},
     {row("p1.html#up", "Up", " - Jan Quist - horn<BR>")},
     false},
    {"a lone line feed stays in the value and is escaped in the script",
     {bandPage("a", "Band", {nameCell("Kai\nRuss"), instrumentCell("drum")})},
     "russ",
     {R"js(results[0] = new result("p1.html#a", "Band", "Kai\nRuss", "", "drum"))js"},
     {row("p1.html#a", "Band", " - Kai\nRuss - drum<BR>")},
     false},
    {"a broken cell that is never cut is no fault",
     {bandPage("a", "Band", {"<TD WIDTH=250>Lee Noon", "<TD WIDTH=150>bass"})},
     "nothing like it",
     {},
     {},
     true},
};

TEST(PersonnelScope, lineRulesAndTheirStateMachine)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        const ScriptScopeRun run = runOverPages(ScopeKind::PersonnelListings, c.pages, c.typed);
        // ASSERT leaves the test at once, since the lists of a run that broke off would only add
        // misleading differences.
        ASSERT_EQ(run.outcome.end, RunEnd::Completed);
        EXPECT_EQ(run.resultLines(), c.resultLines);
        EXPECT_EQ(run.rows(), c.rows);
        EXPECT_EQ(run.apologises(), c.apology);
        // The count follows completed matches: a name still waiting at the end of the run adds
        // nothing to it.
        EXPECT_EQ(run.outcome.matches, static_cast<std::int64_t>(c.rows.size()));
    }
}

TEST(PersonnelScope, textInEveryNameCellMarkupFindsEveryPerson)
{
    TempCatalogue catalogue("personnel");
    RecordingHost host;
    // The text is part of the cell markup, so name cells match whatever name they hold, and so do
    // the header lines.
    SearchRun run(ScopeKind::PersonnelListings, catalogue.folder(), *encodeSearchText("WIDTH=250>"), host);
    ASSERT_EQ(run.execute().end, RunEnd::Completed);
    // Seven people and the four header lines, each completed by the cell after it.
    const std::string page = catalogue.read("result.html");
    std::size_t rows = 0;
    // Stepping on by one character from each bullet counts the rows and ends at npos.
    for (std::size_t at = page.find(kBullet); at != std::string::npos; at = page.find(kBullet, at + 1)) {
        ++rows;
    }
    EXPECT_EQ(rows, 11u);
    EXPECT_NE(page.find("Kestrel Mile</a> - Tobin Ashgrove - bass<BR>\r\n"), std::string::npos);
    // The header goes through the same steps as a person: its own cell serves as the name and the
    // instruments header beside it as the instrument.
    EXPECT_NE(page.find("Kestrel Mile</a> - <B>Personnel</B> - <B>Instruments</B><BR>\r\n"), std::string::npos);
}

struct FaultCase {
    const char* name;
    Lines page;
    const char* typed;
    // Counted from 1 within the failing page, not over the whole run.
    long line;
    // The closing text that the cut looked for and did not find on the line.
    const char* missingText;
};

// Anchors and headings are cut wherever they stand, so these two fail although "abc" is nowhere on
// the page. Cells are cut only when needed: the name cell fails because it matches "noon", the
// instrument cell because a name is waiting. The heading needs its whole closing text, so the lack
// of the final "</h3>" alone is enough.
const FaultCase kFaultCases[] = {
    {"anchor without its closing quote and bracket",
     {"<P>", "<a name=\"a\"></a>", "<a name=\"b></a>"},
     "abc",
     3,
     "\">"},
    {"heading without its closing tags",
     {anchorLine("a"), "<h3 align=\"left\"><font face=\"Verdana, Arial, "
                       "Helvetica, sans-serif\"><b>Band</b></font>"},
     "abc",
     2,
     "</b></font></h3>"},
    {"matching name cell without a closing bracket",
     {anchorLine("a"), kHeader, "<TD WIDTH=250>Lee Noon"},
     "noon",
     3,
     "<"},
    {"instrument cell without a closing bracket while a name waits",
     {anchorLine("a"), kHeader, nameCell("Lee Noon"), "<TD WIDTH=150>bass"},
     "noon",
     4,
     "<"},
};

TEST(PersonnelScope, malformedLineFailsTheRunWithPageAndLine)
{
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        // A good page goes first, so the failure has to name p2.html and count its lines from the
        // start of that page.
        const ScriptScopeRun run = runOverPages(ScopeKind::PersonnelListings, {{"<P>fine"}, c.page}, c.typed);
        ASSERT_EQ(run.outcome.end, RunEnd::Failed);
        EXPECT_EQ(*run.outcome.failure, (Failure{.kind = FailureKind::MalformedLine,
                                                 .file = "p2.html",
                                                 .line = c.line,
                                                 .missingText = c.missingText}));
        // Only the head was written; the rest waits for the last page.
        EXPECT_EQ(std::count(run.page.begin(), run.page.end(), '\n'), 11);
        // The page stops at the script's array line: no result line and no row follows it, even
        // where a name was already waiting.
        EXPECT_TRUE(run.page.ends_with("results = new Array(2)\r\n"));
    }
}

TEST(PersonnelScope, everyMatchIsCountedToTheHost)
{
    TempCatalogue catalogue("personnel");
    RecordingHost host;
    SearchRun run(ScopeKind::PersonnelListings, catalogue.folder(), *encodeSearchText("bel"), host);
    ASSERT_EQ(run.execute().end, RunEnd::Completed);
    // The host hears a running number after each match rather than one total at the end, so both
    // the order and the lack of gaps are checked.
    EXPECT_EQ(host.callsStartingWith("match"),
              (std::vector<std::string>{"match 1", "match 2", "match 3", "match 4", "match 5", "match 6"}));
}
} // namespace
} // namespace morvane
