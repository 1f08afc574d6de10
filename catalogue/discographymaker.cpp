/*
 * Invents the records of one band from a weighted table of record kinds. invent() draws the kinds,
 * puts reissues last, makes a record from each and finally sorts them by year. Making a record
 * also has side effects: titles of singles and acetates are added to band.songs, and reissues look
 * up earlier entries in band.records. The band's formed and split years must be set before, as
 * every date is derived from them.
 */
#include "discographymaker.h"

#include "namemaker.h"
#include "random.h"
#include "wordtables.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace morvane {

namespace {

constexpr int lastYear = 2002;

enum class Timing { WhileActive, AfterSplit };
enum class TitleStyle { TwoSides, Album, Song, Retrospective, Reissue };
enum class LabelStyle { Original, Studio, Reissue };

// A kind's weight is its share of the total, and an earliestYear of 0 sets no limit. The timing is
// a wish: a WhileActive kind whose earliestYear lies after the split is dated like a late release.
struct RecordKind {
    std::string_view format;
    int weight;
    Timing timing;
    int earliestYear;
    TitleStyle title;
    LabelStyle label;
    bool longPlayer;
};

// Every format begins with the text of one record-type cell, so each row opens a discography table.
constexpr std::array<RecordKind, 12> kinds{{
    {"ALBUM", 16, Timing::WhileActive, 0, TitleStyle::Album, LabelStyle::Original, true},
    {"45", 30, Timing::WhileActive, 0, TitleStyle::TwoSides, LabelStyle::Original, false},
    {"CD", 7, Timing::AfterSplit, 1986, TitleStyle::Retrospective, LabelStyle::Reissue, true},
    {"EP", 8, Timing::WhileActive, 0, TitleStyle::Album, LabelStyle::Original, false},
    {"12\" single", 4, Timing::WhileActive, 1977, TitleStyle::TwoSides, LabelStyle::Original, false},
    {"Unreleased Demos/Acetates", 4, Timing::WhileActive, 0, TitleStyle::Album, LabelStyle::Studio, false},
    {"10\" LP", 3, Timing::WhileActive, 0, TitleStyle::Album, LabelStyle::Original, true},
    {"Acetate", 4, Timing::WhileActive, 0, TitleStyle::Song, LabelStyle::Studio, false},
    {"RETROSPECTIVE LP", 5, Timing::AfterSplit, 1975, TitleStyle::Retrospective, LabelStyle::Reissue, true},
    {"Special Juke Box Disc", 2, Timing::WhileActive, 0, TitleStyle::TwoSides, LabelStyle::Original, false},
    {"MINI ALBUM", 4, Timing::AfterSplit, 1980, TitleStyle::Album, LabelStyle::Reissue, true},
    {"Reissue", 8, Timing::AfterSplit, 1975, TitleStyle::Reissue, LabelStyle::Reissue, true},
}};

// Summed from the table, so a changed weight needs no second edit. The weights now add up to 95,
// which gives "45" a chance of 30 in 95.
constexpr int totalWeight()
{
    int total = 0;
    for (const auto& kind : kinds) {
        total += kind.weight;
    }
    return total;
}

// For a band that split in 1974 this is false for the 12" single, which starts in 1977.
bool releasedWhileActive(const Band& band, const RecordKind& kind)
{
    return kind.timing == Timing::WhileActive && kind.earliestYear <= band.split;
}

} // namespace

DiscographyMaker::DiscographyMaker(Random& random, NameMaker& names)
    : random_(random),
      names_(names)
{
}

void DiscographyMaker::invent(Band& band)
{
    const int count = random_.between(3, 12);
    std::vector<std::size_t> chosen;
    // The same kind may be drawn more than once, so a band can have several albums.
    for (int i = 0; i < count; ++i) {
        chosen.push_back(pickKind());
    }
    // Reissues take the titles of the band's albums, so they are made after everything else.
    std::stable_partition(chosen.begin(), chosen.end(),
                          [](std::size_t kind) { return kinds[kind].title != TitleStyle::Reissue; });
    for (const std::size_t kind : chosen) {
        band.records.push_back(makeRecord(band, kind));
    }
    // A stable sort keeps records of the same year in the order they were made, so the result does
    // not depend on the library's sorting method.
    std::stable_sort(band.records.begin(), band.records.end(),
                     [](const Record& a, const Record& b) { return a.year < b.year; });
}

std::size_t DiscographyMaker::pickKind()
{
    // Each row takes its weight off the roll until the rest falls inside a row. A roll of 50 loses
    // 16 for ALBUM and 30 for "45"; the remaining 4 is below 7, so CD is chosen.
    int roll = static_cast<int>(random_.below(totalWeight()));
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        if (roll < kinds[index].weight) {
            return index;
        }
        roll -= kinds[index].weight;
    }
    // The roll is below the sum of the weights, so the loop returns first; this only completes the
    // function.
    return 0;
}

Record DiscographyMaker::makeRecord(Band& band, std::size_t kindIndex)
{
    const auto& kind = kinds[kindIndex];
    Record record;
    record.format = std::string(kind.format);
    record.year = yearFor(band, kindIndex);
    record.title = titleFor(band, kindIndex);
    // An original kind that came too late for the band carries a reissue label, matching its year
    // after the split.
    const bool reissued =
        kind.label == LabelStyle::Reissue || (kind.label == LabelStyle::Original && !releasedWhileActive(band, kind));
    // Studio kinds have no catalogue number, so both label fields hold the same note.
    if (kind.label == LabelStyle::Studio) {
        record.labelName = std::string(random_.pick(words::studioNotes()));
        record.label = record.labelName;
    } else {
        const auto& labels = reissued ? words::reissueLabels() : words::originalLabels();
        const auto& label = random_.pick(labels);
        record.labelName = std::string(label.name);
        record.label = names_.catalogueNumber(label, kind.longPlayer);
    }
    return record;
}

int DiscographyMaker::yearFor(const Band& band, std::size_t kindIndex)
{
    const auto& kind = kinds[kindIndex];
    if (releasedWhileActive(band, kind)) {
        return random_.between(std::max(band.formed, kind.earliestYear), band.split);
    }
    // Late releases start two years after the split, but no later than 2002. A split in 2001 would
    // give 2003, which the minimum pulls back so that the range stays valid.
    const int earliest = std::min(lastYear, std::max(kind.earliestYear, band.split + 2));
    return random_.between(earliest, lastYear);
}

std::string DiscographyMaker::titleFor(Band& band, std::size_t kindIndex)
{
    switch (kinds[kindIndex].title) {
    case TitleStyle::TwoSides: {
        // Two statements fix which side is drawn first; within one expression C++ leaves that
        // order open, and the sides could differ between compilers.
        auto first = names_.songTitle();
        auto second = names_.songTitle();
        // Both sides are kept as songs of the band, where the compilation planner finds titles for
        // linked tracks.
        band.songs.push_back(first);
        band.songs.push_back(second);
        return first + " / " + second;
    }
    case TitleStyle::Song: {
        auto song = names_.songTitle();
        band.songs.push_back(song);
        return song;
    }
    case TitleStyle::Retrospective:
        return names_.retrospectiveTitle(band.formed, band.split);
    case TitleStyle::Reissue:
        return reissuedTitle(band);
    case TitleStyle::Album:
        break;
    }
    return names_.albumTitle();
}

std::string DiscographyMaker::reissuedTitle(const Band& band)
{
    // The pointers stay valid because the new record is appended only after its title has been
    // copied out.
    std::vector<const Record*> albums;
    for (const auto& record : band.records) {
        // These texts must equal the formats in the table of kinds; a change there without one
        // here would lose the albums.
        if (record.format == "ALBUM" || record.format == "10\" LP") {
            albums.push_back(&record);
        }
    }
    // Without an album to reissue, the record gets a new title.
    if (albums.empty()) {
        return names_.albumTitle();
    }
    return random_.pick(albums)->title;
}

} // namespace morvane
