// morvane-search --json: the objects it prints, read back strictly and made into the result page's
// rows again, against the golden pages the same searches write alongside.

#include "engine/scopes/scope.h"
#include "engine/text/windows1252.h"

#include "tests/support/golden.h"
#include "tests/support/jsonlines.h"
#include "tests/support/process.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

using testkit::golden;
using testkit::JsonValue;
using testkit::ProcessResult;
using testkit::readJsonLines;
using testkit::runExecutable;
using testkit::runProgram;
using testkit::runReadingLines;
using testkit::sameBytes;
using testkit::TempCatalogue;

// Part of the fixture entries as well as of the expected rows: writeBandEntry puts it straight
// before the anchor, while linkedBand adds a space after it. The rows are compared exactly, so a
// change here must agree with the golden pages.
constexpr std::string_view kBullet = R"(<img src="blob.gif" width="10" height="10">)";

// Shared by the runs that read all the output and the run whose reader leaves early, so both test
// the same command line. The options come before the scope and the text.
std::vector<std::string> jsonSearchArguments(const TempCatalogue& catalogue, const std::string& scope,
                                             const std::string& text)
{
    return {"--json", "--data", catalogue.folder(), scope, text};
}

// Besides the captured output, the run leaves result.html in the catalogue's folder, where the
// tests read it afterwards.
ProcessResult searchJson(const TempCatalogue& catalogue, const std::string& scope, const std::string& text)
{
    return runProgram("morvane-search", jsonSearchArguments(catalogue, scope, text));
}

// Standard output read as JSON Lines; fails the test where it is not strict JSON Lines in UTF-8.
std::vector<JsonValue> objectsOf(const ProcessResult& result)
{
    std::string why;
    std::optional<std::vector<JsonValue>> objects = readJsonLines(result.out, why);
    // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
    // void. The caller gets an empty vector instead, and its own ASSERT on the size stops the
    // test.
    EXPECT_TRUE(objects) << why << "\n" << result.out;
    return objects ? std::move(*objects) : std::vector<JsonValue>{};
}

// An absent member fails the test but still gives a valid reference, to a shared empty value, so
// callers need no null check. Otherwise the reference points into `object` and must not outlive
// it.
const JsonValue& member(const JsonValue& object, std::string_view name)
{
    static const JsonValue missing;
    const JsonValue* found = object.member(name);
    EXPECT_NE(found, nullptr) << "no \"" << name << "\"";
    return found == nullptr ? missing : *found;
}

// A string member's text; fails the test for anything but a string.
std::string text(const JsonValue& object, std::string_view name)
{
    const JsonValue& value = member(object, name);
    EXPECT_EQ(value.kind, JsonValue::Kind::String) << name;
    return value.text;
}

// The member has to be present: leaving it out fails in member(), so an absent field can't pass
// for a null one.
bool isNull(const JsonValue& object, std::string_view name)
{
    return member(object, name).kind == JsonValue::Kind::Null;
}

// The fields --help gives for `what` (a scope's name, or "summary") after "kind" and "scope".
std::vector<std::string> documentedFields(std::string_view what)
{
    // The program runs once, on the first call, and later calls reuse its text. The expected
    // fields thus come from the help itself, and a field added to the output but not to the help
    // fails the tests.
    static const std::string help = runProgram("morvane-search", {"--help"}).out;
    // The line break and indent before the name and the space after it tie the match to the start
    // of a help line and to the whole name.
    const std::string start = "\n  " + std::string(what) + " ";
    const std::size_t at = help.find(start);
    if (at == std::string::npos) {
        // No such line gives an empty list, without even "kind" and "scope", so a comparison with
        // a printed object's names fails.
        return {};
    }
    // `at` is the line break before the entry, so the search for the entry's end starts one
    // further on. For "\n  summary matches, label\n" the start is 11 characters and the next break
    // is at `at` + 25, which leaves 14: "matches, label".
    std::string list = help.substr(at + start.size(), help.find('\n', at + 1) - at - start.size());
    std::vector<std::string> fields = {"kind", "scope"};
    // Skips the spaces that may pad the names into a column.
    std::size_t from = list.find_first_not_of(' ');
    while (from != std::string::npos) {
        // With "matches, label" the first separator is at 7: "matches" is taken and `from` moves
        // to 9. No separator follows, so "label" is taken to the end and `from` becomes npos,
        // which ends the loop.
        const std::size_t end = list.find(", ", from);
        fields.push_back(list.substr(from, end == std::string::npos ? end : end - from));
        from = end == std::string::npos ? end : end + 2;
    }
    return fields;
}

// Only exactly one match takes the singular; none gives "0 Matches Found".
std::string countLabel(std::int64_t matches)
{
    return std::to_string(matches) + (matches == 1 ? " Match Found" : " Matches Found");
}

// The summary line of a search of `scope` that found `matches`.
void expectSummary(const JsonValue& summary, const std::string& scope, std::int64_t matches)
{
    // Both sides are ordered lists, so the fields must agree in order as well as in name.
    EXPECT_EQ(summary.names(), documentedFields("summary"));
    EXPECT_EQ(text(summary, "kind"), "summary");
    EXPECT_EQ(text(summary, "scope"), scope);
    // The kind is checked apart from the digits, since a count printed as a quoted string could
    // have the same text.
    EXPECT_EQ(member(summary, "matches").kind, JsonValue::Kind::Number);
    EXPECT_EQ(member(summary, "matches").text, std::to_string(matches));
    EXPECT_EQ(text(summary, "label"), countLabel(matches));
}

// The linked band at the start of a personnel or discography row.
std::string linkedBand(const JsonValue& match)
{
    return std::string(kBullet) + " <a href=\"" + text(match, "link") + "\">" + text(match, "band") + "</a>";
}

// The result page's rows of one match, made from its fields as the page shows each scope's match;
// `previous` is the match before it, whose compilation's title row this one does not repeat.
std::vector<std::string> rowsOf(const JsonValue& match, const JsonValue* previous)
{
    // The rows are built from decoded UTF-8 text with its markup left as it is; the overload for
    // all the matches turns them into the page's code page.
    const std::string scope = text(match, "scope");
    if (scope == "band-names") {
        // A null link is accepted here, and then the entry alone makes the row.
        if (!isNull(match, "link")) {
            EXPECT_NE(
                text(match, "entry").find("<a href=\"" + text(match, "link") + "\">" + text(match, "band") + "</a>"),
                std::string::npos)
                << "the name and link are the entry's";
        }
        return {text(match, "entry")};
    }
    if (scope == "personnel") {
        const std::string first = text(match, "first_name");
        const std::string last = text(match, "last_name");
        // "A B C" is split into "A B" and "C". A name of one word is all first name, with an empty
        // last name, and must then have no trailing space.
        EXPECT_EQ(text(match, "name"), last.empty() ? first : first + " " + last) << "split at the last space";
        // A match without a name is the band alone, with neither the separators nor the line break
        // that end a full row.
        if (text(match, "name").empty()) {
            return {linkedBand(match)};
        }
        return {linkedBand(match) + " - " + text(match, "name") + " - " + text(match, "instrument") + "<BR>"};
    }
    if (scope == "discographies") {
        return {linkedBand(match) + " - " + text(match, "title") + " " + text(match, "label") + " "
                + text(match, "year") + "<BR>"};
    }
    if (scope == "compilations") {
        std::vector<std::string> rows;
        const std::string title = text(match, "compilation");
        // Both link and title must agree, so two compilations of the same title on different pages
        // each get a title row. Only the match directly before counts.
        const bool sameCompilation = previous != nullptr && text(*previous, "link") == text(match, "link")
                                  && text(*previous, "compilation") == title;
        if (!title.empty() && !sameCompilation) {
            rows.push_back("<P><a href=\"" + text(match, "link") + "\"><font size=\"+1\">" + title + "</font></a><BR>");
        }
        // A linked track, a plain track or none at all: with both fields null the match adds at
        // most its title row. The linked form has no closing anchor tag, and since the rows are
        // compared exactly, adding one here would fail the test.
        if (!isNull(match, "track_link")) {
            rows.push_back("<a href=\"" + text(match, "track_link") + "\">" + text(match, "track_text") + "<BR>");
        } else if (!isNull(match, "track_text")) {
            rows.push_back(text(match, "track_text") + "<BR>");
        }
        return rows;
    }
    if (scope == "all-text") {
        // The whole heading is bold or not by the flag alone; the link goes around it either way.
        const std::string heading =
            member(match, "in_heading").boolean ? "<B>" + text(match, "heading") + "</B>" : text(match, "heading");
        return {"<a href=\"" + text(match, "link") + "\">" + heading + "</a><BR>"};
    }
    // A scope added to the cases without a branch above fails here by name, rather than only as a
    // difference in rows.
    ADD_FAILURE() << "a scope of no known page: " << scope;
    return {};
}

// All the matches' rows, in the page's code page.
std::vector<std::string> rowsOf(const std::vector<JsonValue>& matches)
{
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Each match is given its neighbour so that a run of tracks from one compilation yields
        // one title row. The first has none and so shows its title if it has one.
        for (const std::string& row : rowsOf(matches[i], i == 0 ? nullptr : &matches[i - 1])) {
            const std::optional<std::string> inCodePage = encodeWindows1252(row);
            // A character outside the code page fails the test, but the row is kept in UTF-8 so
            // that the comparison still shows all the rows.
            EXPECT_TRUE(inCodePage) << row;
            rows.push_back(inCodePage.value_or(row));
        }
    }
    return rows;
}

// The rows of a result page's list: after the list's opening line, up to its end, the sort form or
// the apology.
std::vector<std::string> rowsOfPage(const std::string& page)
{
    constexpr std::string_view kListStart = R"(<td colspan="3"><font face="Arial, Helvetica, sans - serif" size="-1">)";
    std::vector<std::string> rows;
    bool inList = false;
    // Only text ended by CR LF counts as a line. A lone LF stays inside its line, and anything
    // after the last CR LF is left out.
    for (std::size_t start = 0, end = page.find("\r\n"); end != std::string::npos;
         start = end + 2, end = page.find("\r\n", start)) {
        const std::string line = page.substr(start, end - start);
        if (!inList) {
            // The opening line only switches collecting on; it is not a row itself.
            inList = line == kListStart;
        } else if (line == "</font> </td>" || line == R"(<HR SIZE="4">)" || line == "<P>Sorry no match found.") {
            break;
        } else {
            rows.push_back(line);
        }
    }
    // Without this, a page with no list would look like an empty list and satisfy a case that
    // expects no matches.
    EXPECT_TRUE(inList) << "the page has its list";
    return rows;
}

// `matches` counts match objects, not rows: a single compilations match can make both a title row
// and a track row.
struct GoldenCase {
    const char* scope;
    const char* fixture;
    std::optional<std::string> list; // the scope's file list, in place of the fixture's
    const char* text;
    const char* goldenPage;
    std::int64_t matches;
};

// An empty `list` keeps the fixture's file list, while "" replaces it with an empty one. The same
// search can therefore appear twice: "bel" finds 6 over the fixture's list and 5 over p1.html and
// p2.html alone. The cases with 0 matches still expect a summary object.
const GoldenCase kGoldenCases[] = {
    {"band-names", "band", {}, "ban", "band-ban.html", 2},
    {"band-names", "band", {}, "blob", "band-blob.html", 6},
    {"band-names", "band", {}, "arden vale", "band-arden-vale.html", 1},
    {"band-names", "band", {}, "ARGO&nbsp;NINE", "band-argo-nbsp.html", 1},
    {"band-names", "band", {}, "altar2", "band-altar2.html", 1},
    {"band-names", "band", {}, "argo nine", "band-argo-nine.html", 0},
    {"band-names", "band", {}, "<b>\"x\"", "band-markup.html", 0},
    {"personnel", "personnel", {}, "bel", "personnel-bel-six.html", 6},
    {"personnel", "personnel", "p1.html\r\np2.html\r\n", "bel", "personnel-bel-five.html", 5},
    {"personnel", "personnel", {}, "instruments", "personnel-instruments.html", 0},
    {"personnel", "personnel", {}, "<i>\"Zq\"\\", "personnel-no-match.html", 0},
    {"discographies", "discography", {}, "moon", "discography-moon-six.html", 6},
    {"discographies", "discography", "d1.html\r\nd2.html\r\n", "moon", "discography-moon-five.html", 5},
    {"discographies", "discography-example", {}, "light", "discography-light.html", 1},
    {"discographies", "discography-example", {}, "width", "discography-width.html", 1},
    {"discographies", "discography-example", {}, "1968", "discography-1968.html", 0},
    {"compilations", "compilations", {}, "sample", "compilations-sample.html", 1},
    {"compilations", "compilations", "", "anything", "compilations-empty-list.html", 0},
    {"all-text", "all-text", {}, "town", "all-text-town.html", 2},
    {"all-text", "all-text", {}, "band", "all-text-band.html", 1},
    {"all-text", "all-text", "", "anything", "all-text-empty-list.html", 0},
};

TEST(MorvaneSearchJson, eachScopesObjectsMakeTheRowsOfItsGoldenPage_writtenAlongsideByteForByte)
{
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(std::string(c.scope) + " " + c.text + ": " + c.goldenPage);
        // A new catalogue for each case, so neither a replaced list nor an earlier result page
        // carries over to the next.
        TempCatalogue catalogue(c.fixture);
        if (c.list) {
            catalogue.write(scopeNamed(c.scope)->listFile, *c.list);
        }
        const ProcessResult result = searchJson(catalogue, c.scope, c.text);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        std::vector<JsonValue> objects = objectsOf(result);
        // One object per match and one for the summary. This has to be fatal, because back() and
        // pop_back() below need a vector that is not empty; it also ends the remaining cases.
        ASSERT_EQ(objects.size(), static_cast<std::size_t>(c.matches) + 1) << result.out;
        expectSummary(objects.back(), c.scope, c.matches);
        // With the summary gone, all that is left must be matches, which is what rowsOf expects.
        objects.pop_back();
        for (const JsonValue& match : objects) {
            EXPECT_EQ(match.names(), documentedFields(c.scope));
            EXPECT_EQ(text(match, "kind"), "match");
            EXPECT_EQ(text(match, "scope"), c.scope);
        }
        const std::string page = catalogue.read("result.html");
        // The first check ties the objects to the page of the same run, the second ties that page
        // to the golden one. Together they hold the JSON to the golden page.
        EXPECT_EQ(rowsOf(objects), rowsOfPage(page));
        EXPECT_TRUE(sameBytes(page, golden(c.goldenPage)));
    }
}

TEST(MorvaneSearchJson, everyScopeIsCovered_andDocumentedWithItsFields)
{
    for (const ScopeInfo& scope : kScopes) {
        SCOPED_TRACE(scope.command);
        // A documented entry starts with "kind" and "scope", so more than two means it has fields
        // of its own; an undocumented scope gives none at all.
        EXPECT_GT(documentedFields(scope.command).size(), 2u);
        // A scope added to kScopes fails here until it has a golden case, without which its
        // objects would go uncompared.
        EXPECT_TRUE(std::any_of(std::begin(kGoldenCases), std::end(kGoldenCases),
                                [&](const GoldenCase& c) { return c.scope == scope.command; }));
    }
    // Spelled out in full because the other checks take their expected names from the help and
    // would follow a change made to both.
    EXPECT_EQ(documentedFields("summary"), (std::vector<std::string>{"kind", "scope", "matches", "label"}));
}

// A band page of one entry, its name and link `name` and `link`.
void writeBandEntry(const TempCatalogue& catalogue, const std::string& link, const std::string& name)
{
    catalogue.write("bandfilelist.txt", "a.html\r\n");
    catalogue.write("a.html",
                    "<h2>Bands</h2>\r\n" + std::string(kBullet) + "<a href=\"" + link + "\">" + name + "</a><BR>\r\n");
}

TEST(MorvaneSearchJson, markupControlsQuotesBackslashesAndTheCodePagesHighBytes_areStrictUtf8Json)
{
    TempCatalogue catalogue;
    const std::string link = "caf\xE9.html#\x93q\x94";
    const std::string name = "Mot\xF6r \x80 \"Live\" \\Back\\ <b>Bold</b> &amp; \x01\x1F\x7F\x81\x8D\x8F\x90\x9D"
                             "\xA0\xFF\tTab\nLF";
    writeBandEntry(catalogue, link, name);
    const ProcessResult result = searchJson(catalogue, "band-names", "mot");
    EXPECT_EQ(result.exitCode, 0);
    const std::string nameInJson = "Mot\xC3\xB6r \xE2\x82\xAC \\\"Live\\\" \\\\Back\\\\ <b>Bold</b> &amp; "
                                   R"(\u0001\u001f\u007f\u0081\u008d\u008f\u0090\u009d)"
                                   "\xC2\xA0\xC3\xBF\\tTab\\nLF";
    const std::string linkInJson = "caf\xC3\xA9.html#\xE2\x80\x9Cq\xE2\x80\x9D";
    // Compared as bytes, which fixes the order of the members, the lack of spaces and the choice
    // of escapes. A JSON reader would accept other spellings of the same values.
    EXPECT_EQ(result.out, R"({"kind":"match","scope":"band-names","band":")" + nameInJson + R"(","link":")" + linkInJson
                              + R"(","entry":"<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\")" + linkInJson
                              + R"(\">)" + nameInJson
                              + R"(</a><BR>"})"
                                "\n"
                                R"({"kind":"summary","scope":"band-names","matches":1,"label":"1 Match Found"})"
                                "\n");
    const std::vector<JsonValue> objects = objectsOf(result);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(text(objects[0], "band"), decodeWindows1252(name));
    EXPECT_EQ(text(objects[0], "link"), decodeWindows1252(link));

    // Must be read before the next run, which writes its own page to the same file.
    const std::string pageWithJson = catalogue.read("result.html");
    EXPECT_EQ(runProgram("morvane-search", {"--data", catalogue.folder(), "band-names", "mot"}).exitCode, 0);
    EXPECT_TRUE(sameBytes(pageWithJson, catalogue.read("result.html"))) << "the page is the same with --json";
}

TEST(MorvaneSearchJson, everyByteButTheLineEndReadsBackAsItsCharacter)
{
    std::string name;
    for (int byte = 0; byte < 256; ++byte) {
        // CR is left out because the page's lines end with CR LF. The other 255 bytes stay, with
        // NUL and LF among them.
        if (byte != '\r') {
            name += static_cast<char>(byte);
        }
    }
    TempCatalogue catalogue;
    writeBandEntry(catalogue, "p.html#all", name);
    // "blob" is found in the bullet's image name, so the match doesn't depend on how the search
    // treats the odd bytes in the band's name.
    const ProcessResult result = searchJson(catalogue, "band-names", "blob");
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<JsonValue> objects = objectsOf(result);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(text(objects[0], "band"), decodeWindows1252(name));
    EXPECT_EQ(text(objects[0], "link"), "p.html#all");
    EXPECT_EQ(text(objects[0], "entry"),
              decodeWindows1252(std::string(kBullet) + "<a href=\"p.html#all\">" + name + "</a><BR>"));
}

TEST(MorvaneSearchJson, aFailedSearchPrintsTheMatchesFoundBeforeIt_andNoSummary)
{
    TempCatalogue catalogue("band");
    // The missing file stands between two others: what a.html yields is printed, then the search
    // fails, and b.html adds nothing.
    catalogue.write("bandfilelist.txt", "a.html\r\nmissing.html\r\nb.html\r\n");
    const ProcessResult result = searchJson(catalogue, "band-names", "ban");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "File not found. Please reinstall program\n");
    const std::vector<JsonValue> objects = objectsOf(result);
    // A single object, the match, shows that no summary follows a failure, so its absence tells a
    // reader that the search did not finish.
    ASSERT_EQ(objects.size(), 1u) << result.out;
    EXPECT_EQ(text(objects[0], "kind"), "match");
    EXPECT_EQ(text(objects[0], "band"), "Ashgrove");

    // Without the file list the search fails before reading any band page, so nothing at all is
    // printed.
    catalogue.remove("bandfilelist.txt");
    const ProcessResult beforeAnyMatch = searchJson(catalogue, "band-names", "ban");
    EXPECT_EQ(beforeAnyMatch.exitCode, 2);
    EXPECT_EQ(beforeAnyMatch.out, "");
}

struct OutputCase {
    const char* name;
    std::vector<std::string> options;
};

// Trouble with standard output has to end the same way for both forms, so the tests below run each
// of them.
const OutputCase kOutputCases[] = {
    {"the objects", {"--json"}},
    {"the count", {}},
};

// The options go first, before --data and the two plain arguments. An empty list leaves the
// arguments as they were.
std::vector<std::string> withOptions(const std::vector<std::string>& options, const std::vector<std::string>& args)
{
    std::vector<std::string> all = options;
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

TEST(MorvaneSearchJson, standardOutputWithoutAReader_endsTheSearchQuietly_withItsResultPageWhole)
{
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        const ProcessResult result =
            runReadingLines("morvane-search",
                            withOptions(c.options, {"--data", catalogue.folder(), "band-names", "blob"}), 0);
        // Left to its default action, SIGPIPE would kill the process and there would be no exit
        // code 6. An empty standard error is expected too, unlike on a full device, where the
        // error is named.
        EXPECT_EQ(result.exitCode, 6) << "not ended by SIGPIPE, and not reported as done";
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-blob.html")));
    }
}

TEST(MorvaneSearchJson, aReaderThatStopsAfterTheFirstLine_hasTheFirstMatch_andThePageIsWrittenWhole)
{
    // Far more output than a pipe holds, so that the search is still printing when the reader goes.
    constexpr int kEntries = 20000;
    // Each entry prints a JSON line of at least 169 bytes, so the whole output is over 3 MB.
    std::string page;
    for (int i = 0; i < kEntries; ++i) {
        page += std::string(kBullet) + "<a href=\"p.html#b" + std::to_string(i) + "\">Band " + std::to_string(i)
              + "</a><BR>\r\n";
    }
    TempCatalogue catalogue;
    catalogue.write("bandfilelist.txt", "a.html\r\n");
    catalogue.write("a.html", page);
    // A run read to its end gives the page to compare with, and its count shows that every entry
    // is matched.
    const ProcessResult alone = runProgram("morvane-search", {"--data", catalogue.folder(), "band-names", "band"});
    ASSERT_EQ(alone.out, std::to_string(kEntries) + " Matches Found\n");
    const std::string wholePage = catalogue.read("result.html");
    // Removed so that the comparison at the end can't be met by the page left from this first run.
    catalogue.remove("result.html");

    const ProcessResult result =
        runReadingLines("morvane-search", jsonSearchArguments(catalogue, "band-names", "band"), 1);
    EXPECT_EQ(result.exitCode, 6);
    EXPECT_EQ(result.err, "");
    // Just the first line, complete with its line break, and nothing of what the program printed
    // after it.
    EXPECT_EQ(result.out, R"({"kind":"match","scope":"band-names","band":"Band 0","link":"p.html#b0","entry":)"
                          R"("<img src=\"blob.gif\" width=\"10\" height=\"10\"><a href=\"p.html#b0\">Band 0</a><BR>"})"
                          "\n");
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), wholePage));
}

TEST(MorvaneSearchJson, standardOutputOnAFullDevice_isNamed_andThePageIsWrittenWhole)
{
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue("band");
        // The shell takes the argument after the script as $0, here the program's path, and the
        // rest as "$@", quoted so that each stays whole. exec puts the program in the shell's
        // place, so the exit code is its own. Every write to /dev/full fails for lack of space.
        std::vector<std::string> args = {"-c", R"(exec "$0" "$@" >/dev/full)",
                                         std::string(MORVANE_BUILD_DIR) + "/morvane-search"};
        for (const std::string& arg : withOptions(c.options, {"--data", catalogue.folder(), "band-names", "blob"})) {
            args.push_back(arg);
        }
        // Run through sh because the redirection needs a shell, which is why the program's full
        // path is passed along.
        const ProcessResult result = runExecutable("sh", args);
        EXPECT_EQ(result.exitCode, 6);
        // A lost reader ends the search silently, but a device that refuses the output is an error
        // the user must be told of, with the system's reason.
        EXPECT_EQ(result.err, "morvane-search: cannot write to standard output: No space left on device\n");
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden("band-blob.html")));
    }
}

TEST(MorvaneSearchJson, helpShowsTheOptionAndAnExample)
{
    const ProcessResult help = runProgram("morvane-search", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: morvane-search [--data DIR] [--json] [--jobs N] SCOPE TEXT\n"))
        << help.out;
    // The line break and indent make sure that the option has a line of its own, since the usage
    // line names it as well.
    EXPECT_NE(help.out.find("\n  --json "), std::string::npos);
    EXPECT_NE(help.out.find("\n  morvane-search --json personnel john | jq "), std::string::npos);
    EXPECT_NE(help.out.find(" 6 standard output not written whole"), std::string::npos);
}

TEST(MorvaneSearchJson, theManualPageNamesEveryScopesFields)
{
    const std::string manual = testkit::readBytes(testkit::sourcePath("../packaging/morvane-search.1"));
    // Writes each hyphen as roff's \- so that the name matches the manual's source. In
    // "band-names" the hyphen at 4 becomes two characters, with the hyphen now at 5; going on from
    // `at` + 2, which is 6, passes it. A smaller step would find the same hyphen again without
    // end.
    const auto inRoff = [](std::string name) {
        for (std::size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 2)) {
            name.replace(at, 1, "\\-");
        }
        return name;
    };
    const std::size_t section = manual.find("\n.SH JSON OUTPUT\n");
    ASSERT_NE(section, std::string::npos);
    // Runs up to the next section heading, searched for from one character on so as not to find
    // this one. If no section follows, the length is larger than what is left and substr stops at
    // the end of the text.
    const std::string json = manual.substr(section, manual.find("\n.SH ", section + 1) - section);
    // The summary is not a scope, so kScopes doesn't supply it.
    std::vector<std::string> names = {"summary"};
    for (const ScopeInfo& scope : kScopes) {
        names.emplace_back(scope.command);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(json.find("\n.B " + inRoff(name) + "\n"), std::string::npos) << "a paragraph for it";
        // Fields are looked for in the whole section, so those shared by several objects, such as
        // "kind", may be described once for all of them.
        for (const std::string& field : documentedFields(name)) {
            EXPECT_NE(json.find("\\fB" + field + "\\fR"), std::string::npos) << field;
        }
    }
}

} // namespace
} // namespace morvane
