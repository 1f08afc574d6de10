// The markup the search scopes read: marker lines with their closing texts, the band sections and
// their tables, the index entries, the compilation items, and links that lead where they say.

#include "tests/catalogue/generatedcatalogue.h"

#include "engine/text/linesplitter.h"
#include "engine/match/matcher.h"
#include "engine/text/textcase.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

using testkit::defaultCatalogue;

// Reads the generated pages line by line and by marker, as the search scopes do, and fails where a
// scope could not cut out its value. The needles and cut rules come first and are shared by the
// tests below them. One group of tests checks closing texts and counts the tables of each band
// section; another compares index entries with the anchors on the main pages and checks the
// compilation items. The last test follows the links of all HTML pages through the whole folder.
constexpr std::string_view bullet = R"(<img src="blob.gif" width="10" height="10">)";
const Needle anchorMarker("<a name=");
const Needle headingMarker(R"(<h3 align="left"><font face="Verdana, Arial, Helvetica, sans-serif"><b>)");
const Needle personnelHeader("<TD WIDTH=250><B>Personnel");
const Needle titleCell("<TD WIDTH=300>");
// The same cell holds a person's name in a personnel table and a label in a discography, so only
// the table around it tells which is meant.
const Needle labelOrNameCell("<TD WIDTH=250>");
const Needle instrumentCell("<TD WIDTH=150>");
// Without a width this marker cannot match the other cells, which continue with a space after TD.
const Needle yearCell("<TD>");
const Needle tableEnd("</table");
const Needle compilationTitle("<Title>");
// Since a cut runs to the last closing text, inner tags stay in the value: "<TD>a<B>b</B></TD>"
// gives "a<B>b</B>".
const Needle cellEnd("<");

// No marker is the beginning of another, so a type cell matches only one of them and its index can
// stand for the type.
const std::array<Needle, 12> recordTypeMarkers{
    Needle("<TD WIDTH=50><B>ALBUM"),
    Needle("<TD WIDTH=50><B>45"),
    Needle("<TD WIDTH=50><B>CD"),
    Needle("<TD WIDTH=50><B>EP"),
    Needle("<TD WIDTH=50><B>12\""),
    Needle("<TD WIDTH=50><B>Unreleased Demos/Acetates"),
    Needle("<TD WIDTH=50><B>10\""),
    Needle("<TD WIDTH=50><B>Acetate"),
    Needle("<TD WIDTH=50><B>RETROSPECTIVE "),
    Needle("<TD WIDTH=50><B>Special Juke Box Disc"),
    Needle("<TD WIDTH=50><B>MINI ALBUM"),
    Needle("<TD WIDTH=50><B>Reissue"),
};

// A scope cuts a value from a fixed number of characters after the last occurrence of its marker up
// to the last occurrence of a closing text in the rest of the line; without that text the run fails.
struct CutRule {
    // Also the key under which marker lines are counted, so names must differ within one set of
    // rules.
    std::string_view name;
    Needle marker;
    // Characters passed over between the end of the marker and the start of the value.
    std::size_t skip;
    Needle closing;
};

// The anchor rule must stay first, because anchorOf takes it by index. Its marker ends before the
// opening quote, which the skip of 1 passes over: <a name="b3"> gives b3.
const std::array<CutRule, 6> mainPageRules{{
    {"anchor", anchorMarker, 1, Needle("\">")},
    {"heading", headingMarker, 0, Needle("</b></font></h3>")},
    {"title cell", titleCell, 0, cellEnd},
    {"label or name cell", labelOrNameCell, 0, cellEnd},
    {"instrument cell", instrumentCell, 0, cellEnd},
    {"year cell", yearCell, 0, cellEnd},
}};

const std::array<CutRule, 1> compilationRules{{{"title", compilationTitle, 0, cellEnd}}};

std::optional<std::string_view> cutBy(std::string_view line, const CutRule& rule)
{
    return cut(line, rule.marker, rule.skip, rule.closing);
}

// Tries each rule on each line of the given pages. A failed ASSERT leaves only this helper, at the
// first bad line, and the final loop makes sure that a rule did not pass merely because its marker
// never occurred.
void expectEveryMarkerLineClosed(const std::vector<std::string>& pages, std::span<const CutRule> rules)
{
    const auto& catalogue = defaultCatalogue();
    std::map<std::string_view, std::size_t> markerLines;
    for (const auto& page : pages) {
        const auto lines = catalogue.lines(page);
        for (std::size_t number = 0; number < lines.size(); ++number) {
            const std::string_view line = lines[number];
            for (const auto& rule : rules) {
                // A line without the marker has nothing to cut, so it must be passed over before a
                // missing value can count as a failure.
                if (!contains(line, rule.marker)) {
                    continue;
                }
                ++markerLines[rule.name];
                const auto value = cutBy(line, rule);
                ASSERT_TRUE(value.has_value()) << rule.name << " without its closing text: " << page << " line "
                                               << number + 1 << ": " << lines[number];
                ASSERT_FALSE(value->empty()) << rule.name << " with an empty value: " << page << " line " << number + 1;
            }
        }
    }
    for (const auto& rule : rules) {
        // Looking up a rule that was never counted creates a zero, which then fails here.
        EXPECT_GT(markerLines[rule.name], 0u) << "no " << rule.name << " line at all";
    }
}

TEST(CatalogueMarkup, everyMarkerLineOfTheMainPagesCarriesItsClosingText)
{
    expectEveryMarkerLineClosed(defaultCatalogue().mainPages(), mainPageRules);
}

TEST(CatalogueMarkup, everyTitleLineOfTheCompilationPagesCarriesItsClosingText)
{
    expectEveryMarkerLineClosed(defaultCatalogue().compilationPages(), compilationRules);
}

// Tallies for one band, from its anchor line up to the next anchor or the end of the page.
// Instruments are counted only directly below a name row, so a count equal to people means that
// each name has its instrument row.
struct Section {
    std::string page;
    bool heading = false;
    int personnelTables = 0;
    int people = 0;
    int instruments = 0;
    int records = 0;
    int titles = 0;
    int labels = 0;
    int years = 0;
};

// Gives the index into recordTypeMarkers, or nothing for a line that does not start a record.
std::optional<std::size_t> recordTypeOf(std::string_view line)
{
    for (std::size_t type = 0; type < recordTypeMarkers.size(); ++type) {
        if (contains(line, recordTypeMarkers[type])) {
            return type;
        }
    }
    return std::nullopt;
}

// Reads a main page the way the personnel and discography scopes do: tables are entered by their
// header or record-type lines and left at "</table".
void readSections(const std::string& page, std::vector<Section>& sections, std::set<std::size_t>& recordTypes)
{
    bool inPersonnel = false;
    bool inDiscography = false;
    bool afterNameRow = false;
    for (const std::string_view line : defaultCatalogue().lines(page)) {
        if (contains(line, anchorMarker)) {
            sections.push_back({page});
        }
        // Lines above the first anchor belong to no band and are not counted.
        if (sections.empty()) {
            continue;
        }
        auto& section = sections.back();
        section.heading = section.heading || contains(line, headingMarker);
        // The flag still speaks of the line before. It has to be read here and cleared before this
        // line can set it again, so that it lasts for exactly one line.
        if (afterNameRow) {
            section.instruments += contains(line, instrumentCell);
        }
        afterNameRow = false;
        // The header line also contains labelOrNameCell; tested the other way round, the header of
        // a table already entered would count as a person.
        if (contains(line, personnelHeader)) {
            inPersonnel = true;
            ++section.personnelTables;
        } else if (inPersonnel && contains(line, labelOrNameCell)) {
            ++section.people;
            afterNameRow = true;
        }
        // Each record-type line counts as a record, including the later ones in a table that is
        // already open.
        if (const auto type = recordTypeOf(line)) {
            inDiscography = true;
            ++section.records;
            recordTypes.insert(*type);
        }
        // Comes after the type check so that cells on the record-type line itself are counted.
        // Outside a discography the 250 wide cell holds a person, not a label.
        if (inDiscography) {
            section.titles += contains(line, titleCell);
            section.labels += contains(line, labelOrNameCell);
            section.years += contains(line, yearCell);
        }
        // Tested last, so cells on the closing line still belong to their table. The closing text
        // does not say which table ends, so both flags are cleared.
        if (contains(line, tableEnd)) {
            inPersonnel = false;
            inDiscography = false;
        }
    }
}

TEST(CatalogueMarkup, mainPagesHoldSixToTenSectionsWithALineUpAndADiscography)
{
    // Collected over all main pages, since a single page need not show all twelve record types.
    std::set<std::size_t> recordTypes;
    std::size_t sectionCount = 0;
    for (const auto& page : defaultCatalogue().mainPages()) {
        std::vector<Section> sections;
        readSections(page, sections, recordTypes);
        SCOPED_TRACE(page);
        EXPECT_GE(sections.size(), 6u);
        EXPECT_LE(sections.size(), 10u);
        sectionCount += sections.size();
        for (const auto& section : sections) {
            EXPECT_TRUE(section.heading);
            EXPECT_EQ(section.personnelTables, 1);
            EXPECT_GE(section.people, 3);
            EXPECT_LE(section.people, 8);
            EXPECT_EQ(section.instruments, section.people) << "a name row not followed by its instrument row";
            EXPECT_GE(section.records, 3);
            EXPECT_LE(section.records, 12);
            EXPECT_EQ(section.titles, section.records);
            EXPECT_EQ(section.labels, section.records);
            EXPECT_EQ(section.years, section.records);
        }
    }
    // 329 pages with at least six sections each make 1974; the total guards against a short list
    // of pages, which the checks per page would not notice.
    EXPECT_GE(sectionCount, 329u * 6u);
    EXPECT_EQ(recordTypes.size(), recordTypeMarkers.size()) << "some record types never occur";
}

TEST(CatalogueMarkup, eachAnchorLineIsFollowedByItsHeadingLine)
{
    for (const auto& page : defaultCatalogue().mainPages()) {
        const auto lines = defaultCatalogue().lines(page);
        for (std::size_t number = 0; number < lines.size(); ++number) {
            if (contains(lines[number], anchorMarker)) {
                // An anchor on the last line has no heading after it; stopping here keeps the next
                // read inside the page.
                ASSERT_LT(number + 1, lines.size());
                EXPECT_TRUE(contains(lines[number + 1], headingMarker)) << page << " line " << number + 2;
            }
        }
    }
}

// Callers pass lines that contain the anchor marker; when no value can be cut, the result is an
// empty string.
std::string anchorOf(std::string_view line)
{
    return std::string(cutBy(line, mainPageRules[0]).value_or(""));
}

TEST(CatalogueIndex, everyEntryLineCarriesTheBulletAndEveryBandHasOneEntry)
{
    const auto& catalogue = defaultCatalogue();
    // A multiset keeps repeats, so a band entered twice makes the final comparison fail just as a
    // missing entry does.
    std::multiset<std::string> entries;
    std::size_t withNonBreakingSpace = 0;
    std::size_t withSuperscript = 0;
    std::set<char> letters;
    for (const auto& page : catalogue.indexPages()) {
        SCOPED_TRACE(page);
        std::size_t otherLines = 0;
        for (const auto& line : catalogue.lines(page)) {
            const auto link = line.find(".html#");
            if (!line.starts_with(bullet)) {
                ++otherLines;
                EXPECT_EQ(link, std::string::npos) << "a section link without the bullet: " << line;
                continue;
            }
            ASSERT_NE(link, std::string::npos) << line;
            // The 6 is the length of href=" and leads to the target, which is kept whole, page and
            // anchor together.
            const auto start = line.find("href=\"") + 6;
            const auto target = line.substr(start, line.find('"', start) - start);
            entries.insert(target);
            // The first > after the target closes the link tag, so the character behind it is the
            // first of the band's name.
            const auto nameStart = line.find('>', start) + 1;
            const char initial = line[nameStart];
            // The first letter of the page name tells the letter a band is filed under: a target
            // beginning with b must belong to a name beginning with B.
            EXPECT_EQ(initial, static_cast<char>(target.front() - 'a' + 'A'))
                << "filed under the wrong letter: " << line;
            letters.insert(initial);
            withNonBreakingSpace += line.find("&nbsp;") != std::string::npos;
            withSuperscript += line.find("<SUP>") != std::string::npos && line.find("</SUP>") != std::string::npos;
        }
        EXPECT_GT(otherLines, 0u) << "an index page has headings and navigation too";
    }
    EXPECT_EQ(letters.size(), 26u);
    EXPECT_GT(withNonBreakingSpace, 0u);
    EXPECT_GT(withSuperscript, 0u);

    std::multiset<std::string> sections;
    for (const auto& page : catalogue.mainPages()) {
        for (const auto& line : catalogue.lines(page)) {
            if (contains(line, anchorMarker)) {
                // Built in the same form as the link targets, page, # and anchor, so that the two
                // multisets can be compared directly.
                sections.insert(page + "#" + anchorOf(line));
            }
        }
    }
    EXPECT_EQ(entries, sections);
    // The page is part of each entry, so the same anchor may appear on two pages but not twice on
    // one.
    EXPECT_EQ(std::set<std::string>(sections.begin(), sections.end()).size(), sections.size())
        << "two sections share an anchor";
}

TEST(CatalogueCompilations, everyPageHasOneTitleAndLinkedAndBoldItems)
{
    const auto& catalogue = defaultCatalogue();
    std::size_t linkedItems = 0;
    std::size_t boldItems = 0;
    for (const auto& page : catalogue.compilationPages()) {
        SCOPED_TRACE(page);
        std::size_t titleLines = 0;
        std::size_t items = 0;
        for (const auto& line : catalogue.lines(page)) {
            titleLines += contains(line, compilationTitle);
            if (!line.starts_with("<LI>")) {
                continue;
            }
            ++items;
            // Compilation pages lie in comps/, so a link to a band page has to climb one folder
            // first. An item is either linked or bold, never both, as the two openings differ.
            const bool linked = line.starts_with("<LI><A HREF=\"../") && line.find("</A> - ") != std::string::npos;
            const bool bold = line.starts_with("<LI><B>") && line.find("</B> - ") != std::string::npos;
            EXPECT_TRUE(linked || bold) << line;
            linkedItems += linked;
            boldItems += bold;
        }
        EXPECT_EQ(titleLines, 1u);
        EXPECT_GE(items, 12u);
    }
    EXPECT_GT(linkedItems, 0u);
    EXPECT_GT(boldItems, 0u);
}

// Searches a folded copy to find HREF as well as href, but cuts from the original so that the
// links keep their case. This needs folded() to leave each character at its position.
std::vector<std::string> linksOf(const std::string& bytes)
{
    std::vector<std::string> links;
    const std::string foldedBytes = folded(bytes);
    for (auto at = foldedBytes.find("href=\""); at != std::string::npos; at = foldedBytes.find("href=\"", at + 1)) {
        const auto start = at + 6;
        links.push_back(bytes.substr(start, bytes.find('"', start) - start));
    }
    return links;
}

std::set<std::string> anchorsOf(const std::string& bytes)
{
    std::set<std::string> anchors;
    for (LineSplitter lines(bytes); !lines.atEnd();) {
        const std::string_view line = lines.next();
        if (contains(line, anchorMarker)) {
            anchors.insert(anchorOf(line));
        }
    }
    return anchors;
}

TEST(CatalogueLinks, everyLinkLeadsToAnExistingPageAndEveryAnchorExistsOnIt)
{
    const auto files = defaultCatalogue().everyFile();
    std::map<std::string, std::set<std::string>> anchorsByPage;
    std::size_t sectionLinks = 0;
    for (const auto& [page, bytes] : files) {
        if (!page.ends_with(".html")) {
            continue;
        }
        // Links are relative to the folder of the page that holds them; for a page at the top this
        // is empty.
        const auto folder = std::filesystem::path(page).parent_path();
        for (const auto& link : linksOf(bytes)) {
            const auto hash = link.find('#');
            const auto file = link.substr(0, hash);
            // A link that is only an anchor points into its own page. Otherwise "../a01.html" on a
            // page in comps/ becomes "comps/../a01.html" and then "a01.html"; generic_string keeps
            // forward slashes on Windows, as in the keys of files.
            const auto target = file.empty() ? page : (folder / file).lexically_normal().generic_string();
            const auto found = files.find(target);
            // The test must stop here, because found is dereferenced below. A link to another site
            // would fail as well, since only files of the folder are known.
            ASSERT_NE(found, files.end()) << page << " links to a missing page: " << link;
            if (hash == std::string::npos) {
                continue;
            }
            // Many links share a target page, so its anchors are read once and kept.
            if (!anchorsByPage.contains(target)) {
                anchorsByPage[target] = anchorsOf(found->second);
            }
            ASSERT_TRUE(anchorsByPage[target].contains(link.substr(hash + 1)))
                << page << " links to a missing anchor: " << link;
            ++sectionLinks;
        }
    }
    // Shows that the loop really met section links; the index alone should give one for each band.
    EXPECT_GT(sectionLinks, 2000u);
}

} // namespace
} // namespace morvane
