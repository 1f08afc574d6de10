// Pages that do not hold the search text are shown to a rule only in the few lines its quiet page
// asks for: the state such a page leaves for the next, and a failure on one, must be what showing
// every line gives, on the run's own thread and with threads reading ahead.

#include "engine/run/pageexaminer.h"
#include "engine/scopes/scoperule.h"
#include "engine/run/searchrun.h"

#include "tests/engine/sectionlines.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::anchorLine;
using testkit::headingLine;
using testkit::kBullet;
using testkit::RecordingHost;
using testkit::TempCatalogue;

using Lines = std::vector<std::string>;

// Running text long enough that the searches across a page take their vector paths.
Lines filler(std::size_t lines = 12)
{
    Lines text;
    for (std::size_t i = 0; i < lines; ++i) {
        text.push_back("<P>The group played the coast towns every summer, line " + std::to_string(i) + ".</P>");
    }
    return text;
}

Lines joined(std::initializer_list<Lines> parts)
{
    Lines lines;
    for (const Lines& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

Lines section(std::string_view anchor, std::string_view band)
{
    return {anchorLine(anchor), headingLine(band)};
}

Lines personnelTable(std::initializer_list<std::pair<const char*, const char*>> people, bool ended = true)
{
    // With `ended` false the closing tag is left out, so the table is still open when the page
    // ends.
    Lines table = {"<table class=\"personnel\">", "<TR>", "<TD WIDTH=250><B>Personnel</B></TD>", "</TR>"};
    for (const auto& [name, instrument] : people) {
        table.insert(table.end(), {"<TR>", "<TD WIDTH=250>" + std::string(name) + "</TD>",
                                   "<TD WIDTH=150>" + std::string(instrument) + "</TD>", "</TR>"});
    }
    if (ended) {
        table.push_back("</table>");
    }
    return table;
}

Lines record(std::string_view title, std::string_view label, std::string_view year)
{
    // The mark, title, label and year stand on lines of their own, so a case can leave one out or
    // carry the rest of the row over to the next page.
    return {"<TR>",
            "<TD WIDTH=50><B>ALBUM</B></TD>",
            "<TD WIDTH=300>" + std::string(title) + "</TD>",
            "<TD WIDTH=250>" + std::string(label) + "</TD>",
            "<TD>" + std::string(year) + "</TD>",
            "</TR>"};
}

struct Page {
    std::string name;
    Lines lines;
};

struct QuietCase {
    const char* name;
    ScopeKind scope;
    // The band name cases search for a text that the raw line does not hold: "moth2" is split by a
    // tag in "Moth<SUP>2</SUP>", and "moth band" has &nbsp; where the space should be. Ruling a
    // page out by its raw bytes alone would lose these matches.
    const char* text;
    // Searched in this order. A page without the text usually comes first, and the match on a
    // later page shows what state it handed on.
    std::vector<Page> pages;
    RunEnd end;
    std::int64_t matches;
    // Counted from 1, like the lines of the written page. Zero stands in the cases that complete,
    // where it is not looked at.
    long failingLine = 0; // of the last page, when the run fails on it
};

const std::vector<QuietCase> kCases = {
    {"all text: a page without the text passes its last anchor and heading on",
     ScopeKind::AllText,
     "moth",
     {{"p1.html", joined({section("one", "Band One"), filler()})},
      {"p2.html", joined({filler(), section("two", "Band Two"), filler(), {headingLine("Band Three")}, filler()})},
      {"p3.html", joined({{headingLine("Band Four"), "<P>Moth songs</P>"}, filler()})}},
     RunEnd::Completed,
     1},
    {"all text: an anchor the page's last one follows, without its closing, fails the run",
     ScopeKind::AllText,
     "moth",
     {{"p1.html", joined({filler(), {"<a name=\"broken"}, filler(), section("two", "Band Two"), filler()})}},
     RunEnd::Failed,
     0,
     13},
    {"personnel: a table the page without the text opens is still open on the next page",
     ScopeKind::PersonnelListings,
     "noakes",
     {{"p1.html", joined({section("one", "Band One"), filler(), personnelTable({{"Ian Saxby", "Guitar"}}, false)})},
      {"p2.html", joined({{"<TR>", "<TD WIDTH=250>Maggie Noakes</TD>", "<TD WIDTH=150>Vocals</TD>", "</TR>"},
                          {"</table>"},
                          filler()})}},
     RunEnd::Completed,
     1},
    {"personnel: a table ended before the page's last header leaves it open",
     ScopeKind::PersonnelListings,
     "noakes",
     {{"p1.html", joined({section("one", "Band One"),
                          personnelTable({{"Ian Saxby", "Guitar"}}),
                          filler(),
                          {"<TD WIDTH=250><B>Personnel</B></TD>"}})},
      {"p2.html", joined({{"<TD WIDTH=250>Maggie Noakes</TD>", "<TD WIDTH=150>Vocals</TD>"}, filler()})}},
     RunEnd::Completed,
     1},
    {"personnel: a name waiting for its instrument takes it from a page without the text",
     ScopeKind::PersonnelListings,
     "noakes",
     {{"p1.html", joined({section("one", "Band One"),
                          filler(),
                          {"<TD WIDTH=250><B>Personnel</B></TD>", "<TD WIDTH=250>Maggie Noakes</TD>"}})},
      {"p2.html", joined({filler(), {"<TD WIDTH=150>Vocals</TD>", "</table>"}, filler()})}},
     RunEnd::Completed,
     1},
    {"discographies: cells kept after the page's last table end complete a row on the next page",
     ScopeKind::Discographies,
     "moth",
     {{"p1.html",
       joined({section("one", "Band One"),
               filler(),
               {"<table>"},
               record("Early", "Gull 1", "1965"),
               {"</table>"},
               {"<table>", "<TR>", "<TD WIDTH=50><B>ALBUM</B></TD>", "<TD WIDTH=250>Gull 2</TD>", "<TD>1966</TD>"}})},
      {"p2.html", joined({{"<TD WIDTH=300>Moth Song</TD>", "</TR>", "</table>"}, filler()})}},
     RunEnd::Completed,
     1},
    {"discographies: a title cell without its closing before the last table end fails the run",
     ScopeKind::Discographies,
     "moth",
     {{"p1.html", joined({section("one", "Band One"),
                          filler(),
                          {"<table>", "<TD WIDTH=50><B>ALBUM</B></TD>", "<TD WIDTH=300>Broken Title", "</table>"},
                          filler(),
                          {"</table>"},
                          filler()})}},
     RunEnd::Failed,
     0,
     17},
    {"discographies: a cell without its closing outside every table breaks nothing",
     ScopeKind::Discographies,
     "moth",
     {{"p1.html", joined({section("one", "Band One"),
                          filler(),
                          {"<TD WIDTH=300>Loose Title"},
                          {"<table>"},
                          record("Early", "Gull 1", "1965"),
                          {"</table>"},
                          filler()})},
      {"p2.html", joined({{"<table>"}, record("Moth Song", "Gull 2", "1966"), {"</table>"}})}},
     RunEnd::Completed,
     1},
    {"discographies: a row's mark from before the page lists the page's first complete row",
     ScopeKind::Discographies,
     "moth",
     {{"p1.html",
       joined({section("one", "Band One"),
               {"<table>", "<TD WIDTH=50><B>ALBUM</B></TD>", "<TD WIDTH=300>Moth Song</TD>", "</TR>", "</table>"}})},
      {"p2.html", joined({filler(), {"<table>"}, record("Later", "Gull 3", "1970"), {"</table>"}, filler()})}},
     RunEnd::Completed,
     1},
    {"compilations: the last title of a page without the text heads the next page's match",
     ScopeKind::Compilations,
     "moth",
     {{"c1.html", joined({{"<Title>First</Title>"}, filler(), {"<Title>Second</Title>"}, filler()})},
      {"c2.html", joined({filler(), {"<LI><B>Moth</B> Song"}})}},
     RunEnd::Completed,
     1},
    {"compilations: a title without its closing on a page without the text fails the run",
     ScopeKind::Compilations,
     "moth",
     {{"c1.html", joined({filler(), {"<Title>Unclosed"}, filler(), {"<Title>Second</Title>"}})}},
     RunEnd::Failed,
     0,
     13},
    {"band names: a superscript run into the name makes the text the raw line lacks",
     ScopeKind::BandNames,
     "moth2",
     {{"index.html",
       joined({filler(), {std::string(kBullet) + "<a href=\"m.html#moth\">Moth<SUP>2</SUP></a>"}, filler()})}},
     RunEnd::Completed,
     1},
    {"band names: a non-breaking space read as a space makes a spaced text the raw line lacks",
     ScopeKind::BandNames,
     "moth band",
     {{"index.html",
       joined({filler(), {std::string(kBullet) + "<a href=\"m.html#moth\">Moth&nbsp;Band</a>"}, filler()})}},
     RunEnd::Completed,
     1},
};

// Googletest finds this function by its name and uses it to print a parameter; without it a
// failure would show the bytes of the struct.
void PrintTo(const QuietCase& c, std::ostream* out)
{
    *out << c.name;
}

struct Ending {
    RunOutcome outcome;
    std::string page;
};

class QuietPagesTest : public testing::TestWithParam<QuietCase> {
protected:
    void writeCatalogue(const QuietCase& c)
    {
        const ScopeInfo& scope = scopeInfo(c.scope);
        std::string list;
        for (const Page& page : c.pages) {
            std::string text;
            for (const std::string& line : page.lines) {
                // Each element becomes one line of the file, so its place in the list gives the
                // line number that a failure reports.
                text += line + "\r\n";
            }
            // The folder is put straight in front of the name, so it has to bring its own
            // separator. The list below holds the bare name, without the folder.
            catalogue.write(std::string(scope.pageFolder) + page.name, text);
            list += page.name + "\r\n";
        }
        catalogue.write(scope.listFile, list);
    }

    Ending search(const QuietCase& c, LineWalk walk, int threads)
    {
        RecordingHost host;
        SearchRun run(c.scope, catalogue.folder(), *encodeSearchText(c.text), host);
        // The walk and the thread count are set before execute and are the only things that differ
        // between the searches of a case.
        run.setLineWalk(walk);
        run.setReadahead(readaheadWith(threads));
        Ending ending{run.execute(), {}};
        // Read straight after the run, because the next search of the case works in the same
        // folder.
        ending.page = catalogue.read("result.html");
        return ending;
    }

    TempCatalogue catalogue;
};

TEST_P(QuietPagesTest, pageWithoutTheText_endsTheRunAsEveryLineShown_onOneThreadAndOnSeveral)
{
    const QuietCase& c = GetParam();
    SCOPED_TRACE(c.name);
    writeCatalogue(c);
    // The reference shows the rule every line on one thread. It is first held against the case's
    // own expectations, so that two walks which agree on a wrong result do not pass.
    const Ending everyLine = search(c, LineWalk::EveryLine, 1);
    EXPECT_EQ(everyLine.outcome.end, c.end);
    EXPECT_EQ(everyLine.outcome.matches, c.matches);
    if (c.end == RunEnd::Failed) {
        // ASSERT stops here when there is no failure, as the lines below reach into the optional.
        ASSERT_TRUE(everyLine.outcome.failure.has_value());
        EXPECT_EQ(everyLine.outcome.failure->kind, FailureKind::MalformedLine);
        EXPECT_EQ(everyLine.outcome.failure->line, c.failingLine);
    }
    // One thread checks the shorter walk by itself, three check it together with reading ahead.
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(testing::Message() << threads << " thread(s)");
        const Ending triggerLines = search(c, LineWalk::TriggerLines, threads);
        EXPECT_EQ(triggerLines.outcome.end, everyLine.outcome.end);
        // Compares the whole failure, so the shorter walk must name the same page, line and
        // closing text although it was shown fewer lines.
        EXPECT_EQ(triggerLines.outcome.failure, everyLine.outcome.failure);
        EXPECT_EQ(triggerLines.outcome.matches, everyLine.outcome.matches);
        EXPECT_EQ(triggerLines.page, everyLine.page);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietPagesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<QuietCase>& info) {
                             // Googletest takes only letters, digits and underscores in these
                             // names, and the case names hold spaces and colons. The index serves
                             // instead, and the trace in the test gives the readable name.
                             return "case" + std::to_string(info.index);
                         });

} // namespace
} // namespace morvane
