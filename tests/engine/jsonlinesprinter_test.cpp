/*
 * Checks the JSON text that a JsonLinesPrinter hands to its LineSink, one string for a match and
 * one for a summary. Tables pair a report to the printer, a catalogue text in Windows-1252 or a
 * count with the exact text expected back. Each loop makes a new sink and printer per row, so the
 * number of lines written can be checked as well as their content. The printer writes into the
 * sink it was built with, so the sink is declared first and outlives it. Further tests send all
 * 256 byte values through the printer and check when lines appear.
 */
#include "engine/run/jsonlinesprinter.h"

#include "engine/scopes/alltextscope.h"
#include "engine/scopes/bandscope.h"
#include "engine/scopes/compilationscope.h"
#include "engine/scopes/discographyscope.h"
#include "engine/scopes/personnelscope.h"
#include "engine/scopes/scope.h"
#include "engine/text/windows1252.h"

#include "tests/support/jsonlines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::readJson;

// Keeps an own copy of each line, so the checks made after a report don't depend on how long the
// text behind the string_view lasts.
class Lines final : public LineSink {
public:
    std::vector<std::string> lines;
    void writeLine(std::string_view line) override { lines.emplace_back(line); }
};

// One match and the line it must give. `scope` has to be the scope that the match type in `report`
// belongs to, because the printer is built from it before the match is reported.
struct FieldsCase {
    const char* name;
    ScopeKind scope;
    // A function and not a match value, because the match type differs from scope to scope; each
    // row picks the matchFound overload by the type it passes.
    std::function<void(Printer&)> report;
    const char* line;
};

// The expected lines are raw strings, so a backslash in them is one that the printer writes. Long
// lines are split into adjacent literals that join without any space between them.
const FieldsCase kFieldsCases[] = {
    {"a band entry, its name and link cut from it", ScopeKind::BandNames,
     [](Printer& printer) {
         // The link is the quoted href value and the band is what stands between the end of that
         // tag and `</a>`. The entry itself is still printed whole, with the bullet image and the
         // trailing `<BR>`.
         printer.matchFound(BandMatch{.entry = R"(<img src="blob.gif" width="10" height="10"><a href="p5.html#bandit">)"
                                               R"(Bandit Queen</a><BR>)"});
     },
     R"({"kind":"match","scope":"band-names","band":"Bandit Queen","link":"p5.html#bandit",)"
     R"("entry":"<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p5.html#bandit\">Bandit Queen</a><BR>"})"},
    {"a band entry's link in capitals, with more attributes, after a second bullet", ScopeKind::BandNames,
     [](Printer& printer) {
         // Two links stand in this entry and the second one counts: p2.html#ash, not x.html. The
         // TARGET attribute after the closing quote is not part of the link, and the `<I>` tags
         // inside the name stay in it.
         printer.matchFound(BandMatch{.entry = R"(<IMG SRC="BLOB.GIF" WIDTH="10" HEIGHT="10"><A HREF="x.html">X</A>)"
                                               R"(<IMG SRC="BLOB.GIF" WIDTH="10" HEIGHT="10"><A HREF="p2.html#ash" )"
                                               R"(TARGET="mainFrame">Ash<I>grove</I></A>)"});
     },
     R"({"kind":"match","scope":"band-names","band":"Ash<I>grove</I>","link":"p2.html#ash","entry":)"
     R"("<IMG SRC=\"BLOB.GIF\" WIDTH=\"10\" HEIGHT=\"10\"><A HREF=\"x.html\">X</A><IMG SRC=\"BLOB.GIF\" WIDTH=\"10\" )"
     R"(HEIGHT=\"10\"><A HREF=\"p2.html#ash\" TARGET=\"mainFrame\">Ash<I>grove</I></A>"})"},
    {"a band entry without a whole link has neither name nor link", ScopeKind::BandNames,
     [](Printer& printer) {
         // The href is complete here, but no `</a>` follows. Both fields then become null
         // together, rather than a link without a name, while the entry is printed as usual.
         printer.matchFound(BandMatch{.entry = R"(<img src="blob.gif" width="10" height="10"><a href="p.html">Open)"});
     },
     R"({"kind":"match","scope":"band-names","band":null,"link":null,)"
     R"("entry":"<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html\">Open"})"},
    {"a person with their band and instrument", ScopeKind::PersonnelListings,
     [](Printer& printer) {
         // The printed order is not the order of the struct: band comes before link. The inch mark
         // in the instrument is a plain quote in memory and must come out as \".
         printer.matchFound(PersonnelMatch{.link = "p1.html#kestrel",
                                           .band = "Kestrel Mile",
                                           .name = "Ivo van der Belk",
                                           .first = "Ivo van der",
                                           .last = "Belk",
                                           .instrument = "12\" steel guitar"});
     },
     R"({"kind":"match","scope":"personnel","band":"Kestrel Mile","link":"p1.html#kestrel","name":"Ivo van der Belk",)"
     R"("first_name":"Ivo van der","last_name":"Belk","instrument":"12\" steel guitar"})"},
    {"a record with its record type", ScopeKind::Discographies,
     [](Printer& printer) {
         // The title holds one backslash in memory, since this is an ordinary literal, and two in
         // the expected line. Markup in the label is passed on untouched.
         printer.matchFound(DiscographyMatch{.link = "d1.html#harbour",
                                             .band = "Harbour Static",
                                             .title = "Moonlit\\Back Roads",
                                             .label = "<B>Gull</B> GS 9",
                                             .year = "1972",
                                             .recordType = "12\""});
     },
     R"({"kind":"match","scope":"discographies","band":"Harbour Static","link":"d1.html#harbour",)"
     R"("title":"Moonlit\\Back Roads","label":"<B>Gull</B> GS 9","year":"1972","record_type":"12\""})"},
    {"a linked track", ScopeKind::Compilations,
     [](Printer& printer) {
         // The item text starts inside the href value, just after its opening quote. What precedes
         // the next quote is the track's link, and what follows the tag's `>` is its text, so the
         // closing `</A>` stays in the text.
         printer.matchFound(CompilationMatch{.link = "comps/xyz.html",
                                             .title = "Some Compilation",
                                             .firstUnderTitle = true,
                                             .item = CompilationMatch::Item::Linked,
                                             .itemText = R"(s/sample.html">Sample Band</A> - Track One)"});
     },
     R"({"kind":"match","scope":"compilations","compilation":"Some Compilation","link":"comps/xyz.html",)"
     R"("track_link":"s/sample.html","track_text":"Sample Band</A> - Track One"})"},
    {"a linked track whose tag has more attributes, under a title listed before", ScopeKind::Compilations,
     [](Printer& printer) {
         // The text begins after the `>` and not directly after the quote, so TARGET="x" appears
         // in neither field. A title that was listed before is repeated in full, which lets each
         // line be read without the ones above it.
         printer.matchFound(CompilationMatch{.link = "comps/xyz.html",
                                             .title = "Some Compilation",
                                             .firstUnderTitle = false,
                                             .item = CompilationMatch::Item::Linked,
                                             .itemText = R"(s/x.html" TARGET="x">X</A> - Two)"});
     },
     R"({"kind":"match","scope":"compilations","compilation":"Some Compilation","link":"comps/xyz.html",)"
     R"("track_link":"s/x.html","track_text":"X</A> - Two"})"},
    {"a linked track without its closing quote is all link", ScopeKind::Compilations,
     [](Printer& printer) {
         // With no quote to end the link, the whole item text is the link. The track text is then
         // an empty string and not null, because the item is still a track.
         printer.matchFound(CompilationMatch{.link = "comps/xyz.html",
                                             .title = "Some Compilation",
                                             .firstUnderTitle = true,
                                             .item = CompilationMatch::Item::Linked,
                                             .itemText = "s/x.html"});
     },
     R"({"kind":"match","scope":"compilations","compilation":"Some Compilation","link":"comps/xyz.html",)"
     R"("track_link":"s/x.html","track_text":""})"},
    {"a bold track has no link", ScopeKind::Compilations,
     [](Printer& printer) {
         // A bold item is not cut at all: its text keeps the opening `<B>`, and only the link is
         // null.
         printer.matchFound(CompilationMatch{.link = "comps/xyz.html",
                                             .title = "Some Compilation",
                                             .firstUnderTitle = true,
                                             .item = CompilationMatch::Item::Bold,
                                             .itemText = "<B>Other Group</B> - Track Two"});
     },
     R"({"kind":"match","scope":"compilations","compilation":"Some Compilation","link":"comps/xyz.html",)"
     R"("track_link":null,"track_text":"<B>Other Group</B> - Track Two"})"},
    {"a line that is no track, before any title", ScopeKind::Compilations,
     [](Printer& printer) {
         // Null and empty differ here. An item of kind None has null for both track fields,
         // whereas a title not yet seen is printed as an empty string.
         printer.matchFound(CompilationMatch{.link = "comps/xyz.html",
                                             .title = "",
                                             .firstUnderTitle = true,
                                             .item = CompilationMatch::Item::None,
                                             .itemText = {}});
     },
     R"({"kind":"match","scope":"compilations","compilation":"","link":"comps/xyz.html",)"
     R"("track_link":null,"track_text":null})"},
    {"a line of a section's text", ScopeKind::AllText,
     [](Printer& printer) {
         // The heading names the section even when the match lies in the text below it; in_heading
         // is what tells the two apart.
         printer.matchFound(SectionMatch{.link = "b.html#sample", .heading = "SAMPLE BAND", .headingMatched = false});
     },
     R"({"kind":"match","scope":"all-text","heading":"SAMPLE BAND","link":"b.html#sample","in_heading":false})"},
    {"a section's heading", ScopeKind::AllText,
     [](Printer& printer) {
         printer.matchFound(SectionMatch{.link = "b.html#sample", .heading = "SAMPLE BAND", .headingMatched = true});
     },
     R"({"kind":"match","scope":"all-text","heading":"SAMPLE BAND","link":"b.html#sample","in_heading":true})"},
};

// Comparing whole strings fixes the order of the fields and the absence of spaces, not just the
// values. Changing either in the printer means changing the rows above.
TEST(JsonLinesPrinter, eachMatchIsOneLineOfItsScopesFields)
{
    for (const FieldsCase& c : kFieldsCases) {
        SCOPED_TRACE(c.name);
        Lines out;
        JsonLinesPrinter printer(scopeInfo(c.scope), out);
        c.report(printer);
        // An ASSERT, because the lines below read element 0, which would not exist if nothing had
        // been written.
        ASSERT_EQ(out.lines.size(), 1u);
        EXPECT_EQ(out.lines[0], c.line);
        std::string why;
        // Equal text alone would let a row with broken JSON pass if the printer made the same
        // mistake, so the line is also parsed.
        EXPECT_TRUE(readJson(out.lines[0], why)) << why;
    }
}

// `catalogue` goes in as raw bytes and `json` comes out as UTF-8, with its surrounding quotes
// included.
struct TextCase {
    const char* name;
    std::string catalogue; // Windows-1252
    std::string json;      // the string as printed
};

const TextCase kTextCases[] = {
    {"markup and references as they are", "<b>Brisk</b> &amp; Bright &#937;", R"("<b>Brisk</b> &amp; Bright &#937;")"},
    {"quotes and backslashes", R"(12" \ "Live")", R"("12\" \\ \"Live\"")"},
    {"the controls with a short escape", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
    {"the other controls, NUL first", std::string("\0\x01\x1B\x1F", 4), R"("\u0000\u0001\u001b\u001f")"},
    {"DEL", "\x7F", R"("\u007f")"},
    {"the code page's row 0x80", "\x80\x82\x85\x8A\x93\x94\x96\x99\x9F",
     "\"\xE2\x82\xAC\xE2\x80\x9A\xE2\x80\xA6\xC5\xA0\xE2\x80\x9C\xE2\x80\x9D\xE2\x80\x93\xE2\x84\xA2\xC5\xB8\""},
    {"its five undefined bytes as their C1 controls", "\x81\x8D\x8F\x90\x9D", R"("\u0081\u008d\u008f\u0090\u009d")"},
    {"Latin-1 letters", "Mot\xF6rhund caf\xE9 \xA0\xFF", "\"Mot\xC3\xB6rhund caf\xC3\xA9 \xC2\xA0\xC3\xBF\""},
    {"an empty text", "", R"("")"},
};

// The text under test travels as the heading; the other fields stay fixed, so a difference can
// only come from the conversion or the escaping.
TEST(JsonLinesPrinter, textsAreTheCataloguesInUtf8_controlsQuotesAndBackslashesEscaped)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        Lines out;
        JsonLinesPrinter printer(scopeInfo(ScopeKind::AllText), out);
        printer.matchFound(SectionMatch{.link = "p.html#a", .heading = c.catalogue, .headingMatched = false});
        ASSERT_EQ(out.lines.size(), 1u);
        // c.json brings its own quotes, so the pieces around it end and begin without any.
        EXPECT_EQ(out.lines[0], R"({"kind":"match","scope":"all-text","heading":)" + c.json
                                    + R"(,"link":"p.html#a","in_heading":false})");
    }
}

// Complements the samples above with the full range: all six text fields carry the same 256 bytes,
// so a field that skipped the conversion or the escaping would show up by its name.
TEST(JsonLinesPrinter, everyByteOfTheCodePageReadsBackAsItsCharacter)
{
    std::string everyByte;
    // The counter is an int because a one-byte type could not reach 256, and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    Lines out;
    JsonLinesPrinter printer(scopeInfo(ScopeKind::Discographies), out);
    printer.matchFound(DiscographyMatch{.link = everyByte,
                                        .band = everyByte,
                                        .title = everyByte,
                                        .label = everyByte,
                                        .year = everyByte,
                                        .recordType = everyByte});
    ASSERT_EQ(out.lines.size(), 1u);
    std::string why;
    const auto object = readJson(out.lines[0], why);
    ASSERT_TRUE(object) << why;
    // The extra parentheses keep the commas of the list from being read as further macro
    // arguments.
    EXPECT_EQ(object->names(),
              (std::vector<std::string>{"kind", "scope", "band", "link", "title", "label", "year", "record_type"}));
    // kind and scope are left out, since they don't come from the match.
    for (const char* field : {"band", "link", "title", "label", "year", "record_type"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(object->member(field)->text, decodeWindows1252(everyByte));
    }
}

struct SummaryCase {
    std::int64_t matches;
    const char* line;
};

// Only 1 takes the singular; 0 is plural like 2. The last count is above 4294967295, so it would
// be cut if it passed through 32 bits on its way to either the number or the label.
const SummaryCase kSummaryCases[] = {
    {0, R"({"kind":"summary","scope":"personnel","matches":0,"label":"0 Matches Found"})"},
    {1, R"({"kind":"summary","scope":"personnel","matches":1,"label":"1 Match Found"})"},
    {2, R"({"kind":"summary","scope":"personnel","matches":2,"label":"2 Matches Found"})"},
    {9000000000, R"({"kind":"summary","scope":"personnel","matches":9000000000,"label":"9000000000 Matches Found"})"},
};

TEST(JsonLinesPrinter, summaryGivesTheCountAndItsLabel)
{
    for (const SummaryCase& c : kSummaryCases) {
        SCOPED_TRACE(c.matches);
        Lines out;
        JsonLinesPrinter printer(scopeInfo(ScopeKind::PersonnelListings), out);
        // No match is reported beforehand: the count printed is the argument and not a tally of
        // the lines written.
        printer.printSummary(c.matches);
        // Comparing the whole vector also checks that the summary is exactly one line.
        EXPECT_EQ(out.lines, std::vector<std::string>{c.line});
    }
}

// The sink is looked at between the calls, so a printer that held its lines back until the summary
// would fail here.
TEST(JsonLinesPrinter, printsEachMatchWhenItIsFound_andNothingForTheTextSeen)
{
    Lines out;
    JsonLinesPrinter printer(scopeInfo(ScopeKind::AllText), out);
    printer.textSeen();
    EXPECT_TRUE(out.lines.empty());
    printer.matchFound(SectionMatch{.link = "a.html#a", .heading = "A", .headingMatched = false});
    EXPECT_EQ(out.lines.size(), 1u);
    printer.matchFound(SectionMatch{.link = "b.html#b", .heading = "B", .headingMatched = true});
    // Must stop the test on failure, since the next line reads element 1.
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[1], R"({"kind":"match","scope":"all-text","heading":"B","link":"b.html#b","in_heading":true})");
}

} // namespace
} // namespace morvane
