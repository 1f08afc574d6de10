/*
 * Invents the catalogue in stages that build on each other: names and page layout by letter, then
 * history, line-up and records for each band, then the stories, and last the compilations. All
 * stages draw on one generator started from the seed, so their order is part of the result. Bands
 * are stored in page order, which lets a page describe its bands by a first index and a count.
 */
#include "catalogueplanner.h"

#include "asciifold.h"
#include "bandstory.h"
#include "compilationplanner.h"
#include "discographymaker.h"
#include "htmltext.h"
#include "wordtables.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace morvane {
namespace {

// Main pages per letter at scale 1, roughly as band names spread over the alphabet.
constexpr std::array<int, 26> pagesPerLetter{
    16, 26, 24, 15, 9, 14, 13, 15, 6, 9, 8, 14, 20, 9, 7, 18, 2, 16, 33, 24, 4, 7, 14, 1, 3, 2,
};
// Stops the build if the table and the constant disagree; the entries add up to 329, so a change
// to one letter must be matched there or by another letter.
static_assert(std::accumulate(pagesPerLetter.begin(), pagesPerLetter.end(), 0)
              == static_cast<int>(CataloguePlanner::mainPagesPerScale));

constexpr int firstFormedYear = 1958;
// Must stay below lastSplitYear, or the cap in inventHistory could put a split before the
// founding.
constexpr int lastFormedYear = 1976;
constexpr int lastSplitYear = 1981;

constexpr std::array coreInstruments = std::to_array<std::string_view>({"Vocals", "Lead Guitar", "Bass", "Drums"});
constexpr std::array trioInstruments = std::to_array<std::string_view>({"Vocals, Guitar", "Bass", "Drums"});
constexpr std::array extraInstruments = std::to_array<std::string_view>({
    "Rhythm Guitar",
    "Keyboards",
    "Organ",
    "Saxophone",
    "Harmonica",
    "Flute",
    "Violin",
    "Percussion",
    "Trumpet",
    "Piano",
    "Vocals, Rhythm Guitar",
    "Backing Vocals",
    "Mellotron",
    "Twelve-string Guitar",
    "Cello",
});

char lowerLetter(char letter)
{
    return static_cast<char>(letter - 'A' + 'a');
}

// The first part has no number: letter A gives index_a.html, then index_a2.html for part 2.
std::string indexPageName(char letter, int part)
{
    std::string name = "index_";
    name += lowerLetter(letter);
    if (part > 1) {
        name += std::to_string(part);
    }
    return name + ".html";
}

} // namespace

// names_ is built on random_, so random_ must be declared before it in the class: members are
// initialised in order of declaration, not in the order written here.
CataloguePlanner::CataloguePlanner(std::uint64_t seed, int scale)
    : random_(seed),
      names_(random_),
      scale_(scale)
{
    catalogue_.scale = scale;
}

// Call once per planner: the finished catalogue is moved out at the end, and the anchors and
// generator are not reset.
Catalogue CataloguePlanner::plan()
{
    for (std::size_t letter = 0; letter < pagesPerLetter.size(); ++letter) {
        planLetter(static_cast<char>('A' + letter), pagesPerLetter[letter] * scale_);
    }
    DiscographyMaker discography(random_, names_);
    for (auto& band : catalogue_.bands) {
        inventHistory(band);
        inventLineUp(band);
        discography.invent(band);
    }
    // The stories wait until every band has its page and members, since a story may link to any
    // other band and add to its line-up.
    BandStory story(random_, catalogue_);
    for (std::size_t band = 0; band < catalogue_.bands.size(); ++band) {
        story.tell(band);
    }
    CompilationPlanner compilations(random_, names_, catalogue_, anchors_);
    compilations.plan(compilationsPerScale * static_cast<std::size_t>(scale_));
    return std::move(catalogue_);
}

// Draws the size of each page first, because all names of the letter must be known and sorted
// before they are dealt out to the pages.
void CataloguePlanner::planLetter(char letter, int pageCount)
{
    std::vector<std::size_t> sections;
    for (int page = 0; page < pageCount; ++page) {
        sections.push_back(static_cast<std::size_t>(random_.between(6, 10)));
    }
    auto bands = inventNames(letter, std::accumulate(sections.begin(), sections.end(), std::size_t{0}));

    // Divides without remainder, as plan passes the table entry times the scale. Each part of the
    // index therefore covers as many pages as the letter has at scale 1.
    const int pagesPerPart = pageCount / scale_;
    const std::size_t firstPage = catalogue_.mainPages.size();
    const std::size_t firstIndexPage = catalogue_.indexPages.size();
    for (int part = 0; part < scale_; ++part) {
        IndexPage index;
        index.fileName = indexPageName(letter, part + 1);
        index.letter = letter;
        index.part = part + 1;
        index.parts = scale_;
        index.firstPage = firstPage + static_cast<std::size_t>(part * pagesPerPart);
        index.pageCount = static_cast<std::size_t>(pagesPerPart);
        catalogue_.indexPages.push_back(std::move(index));
    }

    std::size_t nextBand = 0;
    // At least two digits, more once the letter passes 99 pages: S has 33 pages, so scale 3 gives
    // 99 and width 2, scale 4 gives 132 and width 3.
    const int numberWidth = pageCount > 99 ? static_cast<int>(std::to_string(pageCount).size()) : 2;
    for (int number = 1; number <= pageCount; ++number) {
        MainPage page;
        page.fileName =
            numberedPageName(std::string(1, lowerLetter(letter)), static_cast<std::size_t>(number), numberWidth);
        page.letter = letter;
        page.number = number;
        page.firstBand = catalogue_.bands.size();
        page.bandCount = sections[static_cast<std::size_t>(number - 1)];
        // For letter A at scale 2 there are 16 pages per part: page 16 gives 15 / 16 = 0, the
        // first index page, and page 17 gives 16 / 16 = 1, the second.
        page.indexPage = firstIndexPage + static_cast<std::size_t>((number - 1) / pagesPerPart);
        for (std::size_t i = 0; i < page.bandCount; ++i) {
            // The page is appended only after this loop, so the current size is the index it will
            // get.
            bands[nextBand].page = catalogue_.mainPages.size();
            catalogue_.bands.push_back(std::move(bands[nextBand]));
            ++nextBand;
        }
        catalogue_.mainPages.push_back(std::move(page));
    }
}

std::vector<Band> CataloguePlanner::inventNames(char letter, std::size_t count)
{
    std::vector<Band> bands;
    while (bands.size() < count) {
        auto invented = names_.bandName(letter);
        auto anchor = anchorName(invented.text + invented.superscript);
        // Anchors are unique over all letters, not just this one. A name whose anchor is taken is
        // thrown away and another is drawn, so the loop goes on until there are enough different
        // names.
        if (!anchors_.insert(anchor).second) {
            continue;
        }
        Band band;
        // Must come before the moves below, which empty the invented name. "Mañana Drive" with a
        // raised 2 sorts as "manana drive2" and has the anchor "mananadrive2".
        band.sortKey = foldToAscii(invented.text) + invented.superscript;
        band.name = std::move(invented.text);
        band.superscript = std::move(invented.superscript);
        band.anchor = std::move(anchor);
        band.nonBreakingInIndex = band.name.find(' ') != std::string::npos && random_.chance(12);
        bands.push_back(std::move(band));
    }
    // Since no two anchors are equal, the order is fully determined and does not depend on how
    // std::sort treats ties.
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.anchor < b.anchor;
    });
    return bands;
}

void CataloguePlanner::inventHistory(Band& band)
{
    band.town = std::string(random_.pick(words::towns()));
    band.region = std::string(random_.pick(words::regions()));
    band.style = std::string(random_.pick(words::styles()));
    band.formed = random_.between(firstFormedYear, lastFormedYear);
    // Formed in 1976 with a draw of 8 would give 1984, which is cut to 1981.
    band.split = std::min(lastSplitYear, band.formed + random_.between(1, 9));
}

void CataloguePlanner::inventLineUp(Band& band)
{
    const auto count = static_cast<std::size_t>(random_.between(3, 8));
    std::vector<std::string_view> instruments;
    // Three members make a trio whose singer also plays guitar. Larger bands start from the four
    // core instruments, so a count of 6 adds two extras.
    if (count == 3) {
        instruments.assign(trioInstruments.begin(), trioInstruments.end());
    } else {
        instruments.assign(coreInstruments.begin(), coreInstruments.end());
    }
    while (instruments.size() < count) {
        const auto extra = random_.pick(extraInstruments);
        // An extra already in the line-up is drawn again; the list of extras is longer than the
        // number needed, so the loop can finish.
        if (std::find(instruments.begin(), instruments.end(), extra) == instruments.end()) {
            instruments.push_back(extra);
        }
    }
    const auto inLineUp = [&band](const std::string& name) {
        return std::any_of(band.members.begin(), band.members.end(),
                           [&name](const Member& member) { return member.name == name; });
    };
    for (const auto instrument : instruments) {
        auto name = names_.personName();
        // Names must differ within a band, because BandStory recognises a member by name alone
        // when it adds someone to a line-up.
        while (inLineUp(name)) {
            name = names_.personName();
        }
        band.members.push_back({std::move(name), std::string(instrument)});
    }
}

} // namespace morvane
