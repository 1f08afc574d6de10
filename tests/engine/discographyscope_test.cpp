/*
 * Checks the search of the discography pages, a rule that carries state from line to line. An
 * anchor and a heading set the link and band, a known record-type cell opens a table, further
 * cells fill in title, label and year, and a row end lists the record if a mark was set by a match
 * and the fields are complete. Most tests run whole searches and look at the script's result
 * lines, the static rows and the count. The last drives the rule through PageExaminer with a
 * printer of its own, to see the record type as well.
 */
#include "engine/scopes/discographyscope.h"
#include "engine/run/pageexaminer.h"
#include "engine/pages/printer.h"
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

// The width of 50 and the bold tag both belong to the marker: the table of markers below shows
// that a width of 40 or a cell without bold opens nothing.
std::string typeCell(std::string_view type)
{
    return "<TD WIDTH=50><B>" + std::string(type) + "</B></TD>";
}

// The rule tells cells apart by their markup, and a width of 300 makes this one the title.
std::string titleCell(std::string_view title)
{
    return "<TD WIDTH=300>" + std::string(title) + "</TD>";
}

// A width of 250 marks the label; an empty text gives a cell without a label, which keeps its row
// from being listed.
std::string labelCell(std::string_view label)
{
    return "<TD WIDTH=250>" + std::string(label) + "</TD>";
}

// The year is the cell with no width at all.
std::string yearCell(std::string_view year)
{
    return "<TD>" + std::string(year) + "</TD>";
}

// A table row of one record, its cells in the catalogue's order.
Lines record(std::string_view type, std::string_view title, std::string_view label, std::string_view year)
{
    return {"<TR>", typeCell(type), titleCell(title), labelCell(label), yearCell(year), "</TR>"};
}

// Puts a page together from groups of lines, keeping their order.
Lines joined(std::initializer_list<Lines> parts)
{
    Lines lines;
    for (const Lines& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

// The head of an ordinary page, linking to p1.html#a when it is the first page. It must stay above
// the case tables, which copy it while the program's static objects are being set up in order of
// definition.
const Lines kBand = {anchorLine("a"), headingLine("Band"), "<TABLE>"};

// A row of the static list, where the text stands as the page wrote it. The caller joins title,
// label and year with single spaces.
std::string row(std::string_view link, std::string_view band, std::string_view record)
{
    return std::string(kBullet) + "<a href=\"" + std::string(link) + "\">" + std::string(band) + "</a> - "
         + std::string(record) + "<BR>";
}

struct GoldenCase {
    const char* name;
    const char* fixture;
    const char* list; // the file list; empty for the fixture's own
    const char* typed;
    const char* goldenPage;
    std::int64_t matches;
};

// The last two cases stand on either side of the limit for the sort form: the whole list gives six
// records and brings it, and the list cut to d1.html and d2.html gives five and does not.
const GoldenCase kGoldenCases[] = {
    {"text in the title lists the record", "discography-example", "", "light", "discography-light.html", 1},
    {"text in the cell markup lists every complete row", "discography-example", "", "width", "discography-width.html",
     1},
    {"the year and the record type are not searched", "discography-example", "", "1968", "discography-1968.html", 0},
    {"six records bring the sort form", "discography", "", "moon", "discography-moon-six.html", 6},
    {"five records have no sort form", "discography", "d1.html\r\nd2.html\r\n", "moon", "discography-moon-five.html",
     5},
};

TEST(DiscographyScope, searchWritesTheExpectedResultPage)
{
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue(c.fixture);
        // Replaces the list in this case's temporary catalogue only, as each turn of the loop
        // makes a new one.
        if (*c.list != '\0') {
            catalogue.write("mainfilelist.txt", c.list);
        }
        expectGoldenRun(catalogue, ScopeKind::Discographies, c.typed, c.goldenPage, c.matches);
    }
}

// The same records are expected twice, once as script lines and once as static rows, because the
// two are escaped differently.
struct LineCase {
    const char* name;
    std::vector<Lines> pages;
    const char* typed;
    Lines resultLines; // the script's result lines, as written
    Lines rows;        // the static list
};

// Searching for "moth", the row of Moth Song sets the mark but has no label, so it is not listed
// and the mark stays; the next complete row, Other, is listed in its place. Likewise an unlisted
// row leaves its year behind, so Moth without a year takes 1975 from Aster, while a listed row
// clears it. A table end clears title, label and year but not the mark. In script lines '<'
// becomes \x3C and quotes and backslashes get a backslash, so a title cannot end the string or the
// script.
const LineCase kLineCases[] = {
    {"a bold title cell is not taken, a bold label cell is",
     {joined({kBand,
              {"<TR>", typeCell("ALBUM"), titleCell("Plain"), "<TD WIDTH=300><B>Bold</B></TD>",
               "<TD WIDTH=250><B>Label</B></TD>", yearCell("1970"), "</TR>"}})},
     "label",
     {R"js(results[0] = new result("p1.html#a", "Band", "Plain", "\x3CB>Label\x3C/B>", "1970"))js"},
     {row("p1.html#a", "Band", "Plain <B>Label</B> 1970")}},
    {"the text in a bold title cell does not count",
     {joined({kBand,
              {"<TR>", typeCell("ALBUM"), titleCell("Plain"), "<TD WIDTH=300><B>Bold</B></TD>", labelCell("Gull 1"),
               yearCell("1970"), "</TR>"}})},
     "bold",
     {},
     {}},
    {"an empty label leaves the row's mark for the next complete row, whatever its text",
     {joined({kBand, record("ALBUM", "Moth Song", "", "1979"), record("45", "Other", "Gull 2", "1980")})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Other", "Gull 2", "1980"))js"},
     {row("p1.html#a", "Band", "Other Gull 2 1980")}},
    {"a row without a year takes the year of the unlisted row before it",
     {joined({kBand,
              record("ALBUM", "Aster", "Gull 1", "1975"),
              {"<TR>", typeCell("45"), titleCell("Moth"), labelCell("Gull 3"), "</TR>"}})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Moth", "Gull 3", "1975"))js"},
     {row("p1.html#a", "Band", "Moth Gull 3 1975")}},
    {"a listed row passes no year on",
     {joined({kBand,
              record("ALBUM", "Moth One", "Gull 1", "1975"),
              {"<TR>", typeCell("45"), titleCell("Moth Two"), labelCell("Gull 3"), "</TR>"}})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Moth One", "Gull 1", "1975"))js"},
     {row("p1.html#a", "Band", "Moth One Gull 1 1975")}},
    {"rows before any anchor have an empty link and band",
     {joined({{"<TABLE>"}, record("ALBUM", "Moth", "Gull 1", "1975")})},
     "moth",
     {R"js(results[0] = new result("", "", "Moth", "Gull 1", "1975"))js"},
     {row("", "", "Moth Gull 1 1975")}},
    {"a page without an anchor lists under the last band of an earlier page",
     {{anchorLine("x"), headingLine("Xeno")}, joined({{"<TABLE>"}, record("CD", "Moth", "Gull 1", "1975")})},
     "moth",
     {R"js(results[0] = new result("p1.html#x", "Xeno", "Moth", "Gull 1", "1975"))js"},
     {row("p1.html#x", "Xeno", "Moth Gull 1 1975")}},
    {"a row end and a table end on one line list the row, then end the table",
     {joined({kBand,
              {"<TR>", typeCell("ALBUM"), titleCell("Moth"), labelCell("Gull 1"), yearCell("1975"), "</TR></table>",
               "<TR>", titleCell("Moth Two"), labelCell("Gull 2"), yearCell("1976"), "</TR>"}})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Moth", "Gull 1", "1975"))js"},
     {row("p1.html#a", "Band", "Moth Gull 1 1975")}},
    {"a table end clears title, label and year but keeps the row's mark",
     {joined({kBand,
              record("ALBUM", "Moth", "", "1990"),
              {"</table>", "<TABLE>", "<TR>", typeCell("EP"), titleCell("Next"), labelCell("Gull 5"), "</TR>",
               yearCell("1991"), "</TR>"}})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Next", "Gull 5", "1991"))js"},
     {row("p1.html#a", "Band", "Next Gull 5 1991")}},
    {"markers, cells and the search text match in any letter case",
     {joined({kBand,
              {"<tr>", "<td width=50><b>album</b></td>", "<td width=300>Moth</td>", "<td width=250>Gull 1</td>",
               "<td>1975</td>", "</tr>", "</TABLE>", "<td width=300>Moth 2</td>", "<td width=250>Gull 2</td>",
               "<td>1976</td>", "</tr>"}})},
     "MOTH",
     {R"js(results[0] = new result("p1.html#a", "Band", "Moth", "Gull 1", "1975"))js"},
     {row("p1.html#a", "Band", "Moth Gull 1 1975")}},
    {"tags after a cell stay in its value up to the line's last bracket",
     {joined({kBand,
              {"<TR>", typeCell("ALBUM"), "<TD WIDTH=300>Moth</TD> <I>new</I>", "<TD WIDTH=250>Gull 1</TD></FONT>",
               yearCell("1999"), "</TR>"}})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Moth\x3C/TD> \x3CI>new", "Gull 1\x3C/TD>", "1999"))js"},
     {row("p1.html#a", "Band", "Moth</TD> <I>new Gull 1</TD> 1999")}},
    {"an anchor line with further tags runs the name to its last quote and bracket",
     {joined({{"<a name=\"blue\"></a><a href=\"#top\">top</a>", headingLine("Blue Band")},
              record("ALBUM", "Moth", "Gull 1", "1975")})},
     "moth",
     {R"js(results[0] = new result("p1.html#blue\">\x3C/a>\x3Ca href=\"#top", "Blue Band", "Moth", "Gull 1", "1975"))js"},
     {row("p1.html#blue\"></a><a href=\"#top", "Blue Band", "Moth Gull 1 1975")}},
    {"quotes, backslashes and a script end tag in a title are escaped in the script only",
     {joined({kBand, record("12\"", "Moth \"Live\" \\ </script>", "Gull 1", "1975")})},
     "moth",
     {R"js(results[0] = new result("p1.html#a", "Band", "Moth \"Live\" \\ \x3C/script>", "Gull 1", "1975"))js"},
     {row("p1.html#a", "Band", "Moth \"Live\" \\ </script> Gull 1 1975")}},
    {"the record-type line is not searched",
     {joined({kBand, record("ALBUMS", "First Light", "Label 101", "1968")})},
     "albums",
     {},
     {}},
    {"cells outside a discography table are not read, broken or not",
     {joined({kBand,
              {"<TR>", titleCell("Moth"), labelCell("Gull 1"), yearCell("1975"), "</TR>", "<TD WIDTH=300>Moth",
               "</TABLE>"}})},
     "moth",
     {},
     {}},
};

TEST(DiscographyScope, lineRulesAndTheirState)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.name);
        const ScriptScopeRun run = runOverPages(ScopeKind::Discographies, c.pages, c.typed);
        // Ends the test if the run broke off, since the lines and rows checked below would then be
        // incomplete.
        ASSERT_EQ(run.outcome.end, RunEnd::Completed);
        EXPECT_EQ(run.resultLines(), c.resultLines);
        EXPECT_EQ(run.rows(), c.rows);
        // The apology must stand exactly where no row was listed.
        EXPECT_EQ(run.apologises(), c.rows.empty());
        // A match here is a listed record, not a line holding the text: the row of Moth Song above
        // adds nothing to the count by itself.
        EXPECT_EQ(run.outcome.matches, static_cast<std::int64_t>(c.rows.size()));
    }
}

struct MarkerCase {
    const char* typeLine;
    bool opensTable;
};

// The text must fit the marker closely: RETROSPECTIVE counts only with the space after it, and 12"
// single counts where 12 inch does not.
const MarkerCase kMarkerCases[] = {
    {"<TD WIDTH=50><B>ALBUM</B></TD>", true},
    {"<TD WIDTH=50><B>45</B></TD>", true},
    {"<TD WIDTH=50><B>CD</B></TD>", true},
    {"<TD WIDTH=50><B>EP</B></TD>", true},
    {"<TD WIDTH=50><B>12\" single</B></TD>", true},
    {"<TD WIDTH=50><B>Unreleased Demos/Acetates</B></TD>", true},
    {"<TD WIDTH=50><B>10\"</B></TD>", true},
    {"<TD WIDTH=50><B>Acetate</B></TD>", true},
    {"<TD WIDTH=50><B>RETROSPECTIVE </B></TD>", true},
    {"<TD WIDTH=50><B>Special Juke Box Disc</B></TD>", true},
    {"<TD WIDTH=50><B>MINI ALBUM</B></TD>", true},
    {"<TD WIDTH=50><B>Reissue</B></TD>", true},
    {"<TD WIDTH=50><B>RETROSPECTIVE</B></TD>", false},
    {"<TD WIDTH=50><B>12 inch</B></TD>", false},
    {"<TD WIDTH=50><B>LP</B></TD>", false},
    {"<TD WIDTH=50>ALBUM</TD>", false},
    {"<TD WIDTH=40><B>ALBUM</B></TD>", false},
};

TEST(DiscographyScope, onlyTheTwelveRecordTypesOpenATable)
{
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE(c.typeLine);
        // The rest of the row is complete and matches in each case, so a count of 1 or 0 depends
        // on the type line alone.
        const ScriptScopeRun run = runOverPages(
            ScopeKind::Discographies,
            {joined({kBand, {"<TR>", c.typeLine, titleCell("Moth"), labelCell("Gull 1"), yearCell("1975"), "</TR>"}})},
            "moth");
        ASSERT_EQ(run.outcome.end, RunEnd::Completed);
        EXPECT_EQ(run.outcome.matches, c.opensTable ? 1 : 0);
    }
}

// The line number counts from 1 within its page, and missingText is the text that was looked for
// and not found.
struct FaultCase {
    const char* name;
    Lines page;
    long line;
    const char* missingText;
};

const FaultCase kFaultCases[] = {
    {"anchor marker at the end of its line", {"<P>", "<a name="}, 2, "\">"},
    {"heading without its closing tags",
     {anchorLine("a"), std::string(testkit::kHeadingMarker) + "Band</b>"},
     2,
     "</b></font></h3>"},
    {"title cell without a bracket after it", {"<TR>", typeCell("ALBUM"), "<TD WIDTH=300>Moth"}, 3, "<"},
    {"label cell without a bracket after it",
     {"<TR>", typeCell("ALBUM"), titleCell("Moth"), "<TD WIDTH=250>Gull"},
     4,
     "<"},
    {"year cell without a bracket after it", {"<TR>", typeCell("ALBUM"), titleCell("Moth"), "<TD>1975"}, 4, "<"},
};

TEST(DiscographyScope, malformedLineFailsTheRunWithPageAndLine)
{
    for (const FaultCase& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        // A good page goes first, so the failure has to name p2.html and count its lines afresh,
        // not on from the first page.
        const ScriptScopeRun run = runOverPages(ScopeKind::Discographies, {{"<P>fine"}, c.page}, "moth");
        ASSERT_EQ(run.outcome.end, RunEnd::Failed);
        EXPECT_EQ(*run.outcome.failure, (Failure{.kind = FailureKind::MalformedLine,
                                                 .file = "p2.html",
                                                 .line = c.line,
                                                 .missingText = c.missingText}));
        // The page left behind stops within its script: 11 lines are written, the last being the
        // one that makes the results array, and nothing that normally comes after it.
        EXPECT_EQ(std::count(run.page.begin(), run.page.end(), '\n'), 11);
        EXPECT_TRUE(run.page.ends_with("results = new Array(2)\r\n"));
    }
}
// A listed record as the rule reports it, every field copied.
struct ListedRecord {
    // The fields are strings of their own, so a record can still be compared once the rule has
    // gone on to other lines.
    std::string link;
    std::string band;
    std::string title;
    std::string label;
    std::string year;
    // The result lines and static rows do not show this field, which is why the tests that use it
    // need a printer instead of a result page.
    std::string recordType;

    friend bool operator==(const ListedRecord&, const ListedRecord&) = default;
};

// GoogleTest finds this function through the type's namespace and uses it to show the records when
// a comparison fails.
void PrintTo(const ListedRecord& record, std::ostream* out)
{
    *out << "{" << record.link << " | " << record.band << " | " << record.title << " | " << record.label << " | "
         << record.year << " | " << record.recordType << "}";
}

// Keeps the records the discography rule lists, as it reports them.
class RecordPrinter final : public Printer {
public:
    // Filled in the order in which the rule reports its matches.
    std::vector<ListedRecord> records;

    // Does nothing, because the tests here look only at listed records.
    void textSeen() override {}

private:
    void print(const Match& match) override
    {
        // Matches arrive as their common base type, so the cast both checks that this is a
        // discography match and gives access to its fields.
        const auto* listed = dynamic_cast<const MatchOf<DiscographyMatch>*>(&match);
        // On a null pointer the assertion records the failure and returns from print, so the
        // fields are not touched; the test itself goes on.
        ASSERT_NE(listed, nullptr);
        const DiscographyMatch& fields = listed->fields();
        records.push_back({std::string(fields.link), std::string(fields.band), std::string(fields.title),
                           std::string(fields.label), std::string(fields.year), std::string(fields.recordType)});
    }
};

// Each line gets a CRLF, the last one too, so a row end on the final line is a complete line.
std::string pageText(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

struct RecordTypeCase {
    const char* name;
    Lines page;
    std::vector<ListedRecord> records;
};

// The type belongs to the row being listed, not to the row that set the mark: Other is listed for
// the mark of an ALBUM row and still carries 45. It is cleared between rows, so a row without a
// type cell after a CD row has an empty one. A type cell without its closing tag gives EP up to
// the line's end and is no fault, unlike an unclosed title, label or year cell.
const RecordTypeCase kRecordTypeCases[] = {
    {"each row's own first cell, up to its closing tag",
     joined({kBand, record("ALBUM", "Moth One", "Gull 1", "1975"), record("12\" single", "Moth Two", "Gull 2", "1976"),
             record("MINI ALBUM", "Moth Three", "Gull 3", "1977")}),
     {{"p1.html#a", "Band", "Moth One", "Gull 1", "1975", "ALBUM"},
      {"p1.html#a", "Band", "Moth Two", "Gull 2", "1976", "12\" single"},
      {"p1.html#a", "Band", "Moth Three", "Gull 3", "1977", "MINI ALBUM"}}},
    {"in the page's own letter case",
     joined({kBand,
             {"<tr>", "<td width=50><b>album</b></td>", "<td width=300>Moth</td>", "<td width=250>Gull 1</td>",
              "<td>1975</td>", "</tr>"}}),
     {{"p1.html#a", "Band", "Moth", "Gull 1", "1975", "album"}}},
    {"a row without a type cell after a listed row has none",
     joined({kBand,
             record("CD", "Moth One", "Gull 1", "1975"),
             {"<TR>", titleCell("Moth Two"), labelCell("Gull 2"), yearCell("1976"), "</TR>"}}),
     {{"p1.html#a", "Band", "Moth One", "Gull 1", "1975", "CD"},
      {"p1.html#a", "Band", "Moth Two", "Gull 2", "1976", ""}}},
    {"the row listed for an earlier row's mark has its own type",
     joined({kBand, record("ALBUM", "Moth Song", "", "1979"), record("45", "Other", "Gull 2", "1980")}),
     {{"p1.html#a", "Band", "Other", "Gull 2", "1980", "45"}}},
    {"a type cell without its closing tag runs to the line's end and breaks nothing",
     joined({kBand, {"<TR>", "<TD WIDTH=50><B>EP", titleCell("Moth"), labelCell("Gull 1"), yearCell("1975"), "</TR>"}}),
     {{"p1.html#a", "Band", "Moth", "Gull 1", "1975", "EP"}}},
};

TEST(DiscographyScope, listedRecordCarriesItsRowsRecordType)
{
    // Both ways of walking the lines must report the same records, whether the examiner visits
    // only lines that can matter or all of them.
    for (const LineWalk walk : {LineWalk::TriggerLines, LineWalk::EveryLine}) {
        for (const RecordTypeCase& c : kRecordTypeCases) {
            SCOPED_TRACE(std::string(c.name) + (walk == LineWalk::TriggerLines ? ", trigger lines" : ", every line"));
            // Declared before the rule, which reports to it, so that it outlives the rule.
            RecordPrinter printer;
            DiscographyScope rule(*encodeSearchText("moth"), printer);
            // Stays empty when linesToFind has nothing to offer for this walk, and the examiner is
            // then given a null pointer.
            std::optional<LineFinder> finder;
            if (const auto rules = PageExaminer::linesToFind(rule, walk)) {
                finder.emplace(*rules, true);
            }
            // The examiner receives a pointer to the finder, so the finder has to stay in place
            // until the examination is over.
            PageExaminer examiner(rule, walk, finder ? &*finder : nullptr);
            const std::string page = pageText(c.page);
            FoundLines found;
            // Rule and examiner are new for each case, so no mark, year or band from an earlier
            // page can affect the records.
            EXPECT_FALSE(examiner.examine("p1.html", "p1.html", page, found).failed());
            EXPECT_EQ(printer.records, c.records);
        }
    }
}

} // namespace
} // namespace morvane
