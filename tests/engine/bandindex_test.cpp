/*
 * Checks that reading the band index from a catalogue folder agrees with a search of the band
 * names over the same folder. Single lines go straight through bandIndexEntryOf, which gives a
 * cleaned name and address, and entryLinkOf, which gives the link as the page wrote it. Whole
 * catalogues go through readBandIndex, whose entries or failure are compared with written-out
 * lists and with what a SearchRun leaves behind. A test that changes its catalogue does so before
 * either reader opens it, since both work from the files in the folder.
 */
#include "engine/bandindex/bandindex.h"

#include "engine/scopes/bandentry.h"
#include "engine/text/linesplitter.h"
#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"

#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {
namespace {

using testkit::RecordingHost;
using testkit::TempCatalogue;

// The image tag that makes a line a band entry. Letter case does not matter in it, as the case
// with the marker in capitals shows, and a line without it yields no entry whatever links it
// holds.
constexpr std::string_view kBullet = R"(<img src="blob.gif" width="10" height="10">)";

// Nothing is put between the marker and the rest, so each case decides for itself whether a space,
// text or another marker comes before its link.
std::string entryLine(std::string_view rest)
{
    return std::string(kBullet) + std::string(rest);
}

TEST(BandIndex, readsTheEntriesTheBandNameSearchReads_cleanedAsItCleansThem)
{
    const TempCatalogue catalogue("band");
    const auto entries = readBandIndex(catalogue.folder());
    // A failed reading ends the test here with its description, because the next line dereferences
    // the result.
    ASSERT_TRUE(entries) << describeFailure(entries.failure());
    EXPECT_EQ(*entries, (std::vector<BandIndexEntry>{
                            {.name = "Arden Vale", .link = "p1.html#arden"},
                            {.name = "Ashgrove", .link = "p2.html#ashgrove-band"},
                            {.name = "Altar2", .link = "p4.html#altar"},
                            {.name = "Argo&NBSP;Nine", .link = "p4.html#argo"},
                            {.name = "Bandit Queen", .link = "p5.html#bandit"},
                            {.name = "Brisk & Bright", .link = "p5.html#brisk"},
                        }));
}

// The search for the bullet's own text lists every entry line: its rows, read back, are the index.
TEST(BandIndex, holdsExactlyTheRowsOfASearchThatMatchesEveryEntry)
{
    const TempCatalogue catalogue("band");
    RecordingHost host;
    // The text is part of the src attribute in every entry's marker, so the search matches on the
    // marker and not on any band's name.
    SearchRun run(ScopeKind::BandNames, catalogue.folder(), *encodeSearchText("blob.gif"), host);
    ASSERT_EQ(run.execute().end, RunEnd::Completed);
    std::vector<BandIndexEntry> rows;
    const std::string page = catalogue.read("result.html");
    for (LineSplitter lines(page); !lines.atEnd();) {
        // Lines of the result page that are no entries give no value and are dropped, so the
        // markup around the rows needs no handling of its own.
        if (std::optional<BandIndexEntry> row = bandIndexEntryOf(lines.next())) {
            rows.push_back(*row);
        }
    }
    const auto entries = readBandIndex(catalogue.folder());
    ASSERT_TRUE(entries);
    // Comparing whole vectors also catches a changed order, a lost entry or one listed twice.
    EXPECT_EQ(*entries, rows);
}

// One line and what must be read from it. An empty entry means the line is refused as a whole: a
// name without an address, or the reverse, is never a partial result.
struct EntryCase {
    const char* name;
    std::string line;
    std::optional<BandIndexEntry> entry;
};

BandIndexEntry entry(const char* name, const char* link)
{
    return {.name = name, .link = link};
}

// Lines are in the pages' one-byte code page and expected names in Unicode: byte E9 becomes U+00E9
// and 8A becomes U+0160. Numeric references follow suit, so &#150; gives the dash U+2013 and not
// control character 150. &#0;, &#xD800; and &#99999999; name no character and give one U+FFFD
// each. The refused lines at the end each lack one needed part: marker, link, address, name, or a
// closing quote, bracket or tag.
const EntryCase kEntryCases[] = {
    {"plain entry", entryLine(R"( <a href="a1.html#kell">Kell Harbour</a> <span>1961&ndash;1966</span><BR>)"),
     entry("Kell Harbour", "a1.html#kell")},
    {"other attributes, in capitals, one holding >",
     entryLine(R"(<A CLASS="x" TITLE="a>b" HREF='a1.html#kell'>Kell</A>)"), entry("Kell", "a1.html#kell")},
    {"address without quotes", entryLine("<a href=a1.html#kell>Kell</a>"), entry("Kell", "a1.html#kell")},
    {"references of markup and numbers",
     entryLine(R"(<a href="b.html#b">Brisk &amp; Bright &#233;&#xC9; &#150; &quot;&lt;&gt;&quot;</a>)"),
     entry("Brisk & Bright \u00E9\u00C9 \u2013 \"<>\"", "b.html#b")},
    {"references that name no character", entryLine(R"(<a href="b.html#b">&#0;&#xD800;&#99999999;</a>)"),
     entry("\uFFFD\uFFFD\uFFFD", "b.html#b")},
    {"references not read here stay as written",
     entryLine(R"(<a href="b.html#b">Caf&eacute; &NBSP; &#; &#x; & ;&amp</a>)"),
     entry("Caf&eacute; &NBSP; &#; &#x; & ;&amp", "b.html#b")},
    {"code page letters", entryLine("<a href=\"c.html#c\">Caf\xE9 \x8Auma</a>"),
     entry("Caf\u00E9 \u0160uma", "c.html#c")},
    {"markup inside the name", entryLine(R"(<a href="d.html#d"><B>Dark</B> <I>Tide</I><BR></a>)"),
     entry("Dark Tide", "d.html#d")},
    {"spaces run together and trimmed", entryLine("<a href=\"e.html#e\">  Even \t  Keel \n</a>"),
     entry("Even Keel", "e.html#e")},
    {"address with a reference, trimmed", entryLine(R"(<a href=" f.html?a=1&amp;b=2#f ">F</a>)"),
     entry("F", "f.html?a=1&b=2#f")},
    {"address in the code page", entryLine("<a href=\"caf\xE9.html#g\">G</a>"), entry("G", "caf\u00E9.html#g")},
    {"a tag that only starts like a link", entryLine(R"(<abbr title="x">H</abbr> <a href="h.html#h">Real</a>)"),
     entry("Real", "h.html#h")},
    {"a link before the bullet is not the entry's",
     R"(<a href="x.html">X</a>)" + entryLine(R"(<a href="y.html#y">Y</a>)"), entry("Y", "y.html#y")},
    {"two bullets on a line: the link after the last",
     entryLine(R"(<a href="x.html">X</a>)") + entryLine(R"(<a href="y.html#y">Y</a>)"), entry("Y", "y.html#y")},
    {"an anchor's name before the link", entryLine(R"(<a name="k"></a> <a href="k.html#k">Kell</a>)"),
     entry("Kell", "k.html#k")},
    {"marker in capitals", R"(<IMG SRC="BLOB.GIF" WIDTH="10" HEIGHT="10"><a href="z.html#z">Z</a>)",
     entry("Z", "z.html#z")},
    {"no marker", R"(<a href="z.html#z">Z</a>)", std::nullopt},
    {"no link", entryLine("Kell Harbour<BR>"), std::nullopt},
    {"a link without an address", entryLine(R"(<a name="kell">Kell</a>)"), std::nullopt},
    {"an empty address", entryLine(R"(<a href="  ">Kell</a>)"), std::nullopt},
    {"an empty name", entryLine(R"(<a href="k.html#k"> <B></B> </a>)"), std::nullopt},
    {"no end of the link", entryLine(R"(<a href="k.html#k">Kell<BR>)"), std::nullopt},
    {"no end of the tag", entryLine(R"(<a href="k.html#k")"), std::nullopt},
    {"an address whose quote never closes", entryLine(R"(<a href="k.html#k>Kell</a>)"), std::nullopt},
};

TEST(BandIndex, entryOfALine_isItsFirstLinkAfterTheBullet_asThePageShowsIt)
{
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bandIndexEntryOf(c.line), c.entry);
    }
}

// The views in the pair point into string literals, so they stay valid for the whole run.
struct EntryLinkCase {
    const char* name;
    std::string line;
    std::optional<std::pair<std::string_view, std::string_view>> linkAndName;
};

// These differ from the cleaned entries above on purpose: the address " p.html " keeps its spaces
// and a name of two spaces is accepted, where bandIndexEntryOf trims the one and refuses the other
// when nothing is left.
const EntryLinkCase kEntryLinkCases[] = {
    {"address and name as written, markup and references kept",
     entryLine(R"(<A HREF="p2.html#ash" TARGET="mainFrame">Ash<I>grove</I> &amp; Co</A><BR>)"),
     std::pair{"p2.html#ash", "Ash<I>grove</I> &amp; Co"}},
    {"an attribute before the address, holding >", entryLine(R"(<a title="a>b" href='x&amp;y.html'>N</a>)"),
     std::pair{"x&amp;y.html", "N"}},
    {"spaces kept where the entry read refuses them", entryLine(R"(<a href=" p.html ">  </a>)"),
     std::pair{" p.html ", "  "}},
    {"no bullet", R"(<a href="p.html">P</a>)", std::nullopt},
    {"a link not closed", entryLine(R"(<a href="p.html">Open)"), std::nullopt},
};

// The link as the page writes it, which a band-name match lists among its fields, and which the
// index reads as the page shows it.
TEST(BandIndex, linkOfAnEntryLine_isItsAddressAndNameAsWritten)
{
    for (const EntryLinkCase& c : kEntryLinkCases) {
        SCOPED_TRACE(c.name);
        const std::optional<LinkedBand> linked = entryLinkOf(c.line);
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(linked.has_value(), c.linkAndName.has_value());
        if (linked) {
            EXPECT_EQ(linked->link, c.linkAndName->first);
            EXPECT_EQ(linked->band, c.linkAndName->second);
        }
    }
}

TEST(BandIndex, readsEveryListedPageInOrder_andSkipsLinesThatAreNoEntries)
{
    TempCatalogue catalogue;
    // The list names two.html first and its last line has no line end, so the test needs Birch
    // before Alder and one.html read all the same.
    catalogue.write("bandfilelist.txt", "two.html\r\none.html");
    // The second line has the marker but its link tag never ends, so it must be passed over
    // without failing the page.
    catalogue.write("one.html", TempCatalogue::crlf({"<h2>One</h2>", entryLine(R"(<a href="1.html#a">Alder</a>)"),
                                                     entryLine("broken <a href=")}));
    // The thousand NUL bytes form a line that is no entry. In a page they are harmless, whereas a
    // NUL in the file list is refused, as a case below shows.
    catalogue.write("two.html", entryLine(R"(<a href="2.html#b">Birch</a>)") + "\r\n" + std::string(1000, '\0'));
    const auto entries = readBandIndex(catalogue.folder());
    ASSERT_TRUE(entries) << describeFailure(entries.failure());
    EXPECT_EQ(*entries, (std::vector<BandIndexEntry>{entry("Birch", "2.html#b"), entry("Alder", "1.html#a")}));
}

// The damage function changes files in the folder, not the TempCatalogue object, which is why a
// const reference is enough.
struct RefusedIndexCase {
    const char* name;
    std::function<void(const TempCatalogue&)> damage;
};

// Each case spoils either the list or a page it names. The oversized page is sparse, 100 shifted
// left by 30 or 107374182400 bytes in length, so it need not take up that much disk space.
const RefusedIndexCase kRefusedIndexCases[] = {
    {"no file list", [](const TempCatalogue& catalogue) { catalogue.remove("bandfilelist.txt"); }},
    {"a listed page missing", [](const TempCatalogue& catalogue) { catalogue.remove("b.html"); }},
    {"a listed page that is a folder",
     [](const TempCatalogue& catalogue) {
         // The page has to go first, since a folder cannot take a name that a file still holds.
         catalogue.remove("b.html");
         catalogue.makeFolder("b.html");
     }},
    {"a listed page that is a named pipe",
     [](const TempCatalogue& catalogue) {
         catalogue.remove("b.html");
         catalogue.makePipe("b.html");
     }},
    {"a listed page larger than any page",
     [](const TempCatalogue& catalogue) { catalogue.makeSparse("b.html", std::uint64_t{100} << 30); }},
    {"a list line holding a NUL",
     [](const TempCatalogue& catalogue) {
         // The length is given because a NUL would otherwise end the literal: 6 bytes of a.html, 2
         // of line end, then b, the NUL and 5 bytes of .html make 15.
         catalogue.write("bandfilelist.txt", std::string("a.html\r\nb\0.html", 15));
     }},
    {"a list line naming the list",
     [](const TempCatalogue& catalogue) { catalogue.write("bandfilelist.txt", "a.html\r\nbandfilelist.txt\r\n"); }},
};

// Whatever a search of the band names is refused, the reading of the index is refused alike.
TEST(BandIndex, aFileTheSearchRefuses_endsTheReadingWithTheSearchsFailure)
{
    for (const RefusedIndexCase& c : kRefusedIndexCases) {
        SCOPED_TRACE(c.name);
        // A fresh catalogue for each case keeps one case's damage out of the next.
        const TempCatalogue catalogue("band");
        c.damage(catalogue);
        RecordingHost host;
        SearchRun run(ScopeKind::BandNames, catalogue.folder(), *encodeSearchText("any"), host);
        const RunOutcome searched = run.execute();
        // The run must have failed before its failure is dereferenced for the comparison below.
        ASSERT_EQ(searched.end, RunEnd::Failed);

        const auto entries = readBandIndex(catalogue.folder());
        ASSERT_FALSE(entries);
        EXPECT_EQ(entries.failure(), *searched.failure);
    }
}

// With no folder at all, the failure names the file list, the first file the reading needs, and
// not the folder.
TEST(BandIndex, aMissingDataFolder_isAFailureOfTheList)
{
    const auto entries = readBandIndex("/nonexistent/morvane/orlentis");
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.failure().kind, FailureKind::OtherFileFailure);
    EXPECT_EQ(entries.failure().file, "bandfilelist.txt");
}

} // namespace
} // namespace morvane
