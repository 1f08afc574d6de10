/*
 * Adds compilations to the catalogue, series by series, until the requested count is reached.
 * plan() names a series and decides its volumes, and invent() makes each volume with its tracks
 * and notes. The bands and their songs must be in place beforehand, since linked tracks store a
 * band's index and borrow its song titles. Everything is drawn from the shared random source, so
 * adding, removing or moving a draw changes what the same seed produces.
 */
#include "compilationplanner.h"

#include "asciifold.h"
#include "htmltext.h"
#include "namemaker.h"
#include "random.h"
#include "wordtables.h"

#include <algorithm>
#include <set>

namespace morvane {
namespace {

constexpr int firstCompilationYear = 1978;
constexpr int lastCompilationYear = 2002;
constexpr int firstCdYear = 1988;
constexpr int linkedTrackPercent = 65;

// Changes only a first letter from a to z, whatever the locale; other text comes back as it was.
std::string capitalised(std::string_view text)
{
    std::string result(text);
    if (!result.empty() && result.front() >= 'a' && result.front() <= 'z') {
        result.front() = static_cast<char>(result.front() - 'a' + 'A');
    }
    return result;
}

} // namespace

CompilationPlanner::CompilationPlanner(Random& random, NameMaker& names, Catalogue& catalogue,
                                       const std::unordered_set<std::string>& bandAnchors)
    : random_(random),
      names_(names),
      catalogue_(catalogue),
      bandAnchors_(bandAnchors)
{
}

void CompilationPlanner::plan(std::size_t count)
{
    // Widening the numbers with the count keeps all file names equally long: 375 compilations give
    // comp001.html, 1500 give comp0001.html.
    numberWidth_ = std::max(3, static_cast<int>(std::to_string(count).size()));
    std::set<std::string> seriesNames;
    while (catalogue_.compilations.size() < count) {
        auto name = names_.seriesName();
        // A name already used is dropped and another one drawn, so no two series share a name.
        if (!seriesNames.insert(name).second) {
            continue;
        }
        const std::size_t series = catalogue_.compilationSeries.size();
        catalogue_.compilationSeries.push_back(std::move(name));
        // The last series is cut to fit: with 370 of 375 made, a draw of 12 gives 5 volumes.
        const auto left = count - catalogue_.compilations.size();
        const int volumes =
            static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(random_.between(1, 16))));
        for (int volume = 1; volume <= volumes; ++volume) {
            // File numbers count from 1 through all series, while volume starts again with each
            // one. Volumes are appended one after another, which the page writer needs to find a
            // series by its neighbours.
            catalogue_.compilations.push_back(invent(catalogue_.compilations.size() + 1, series, volume, volumes));
        }
    }
}

Compilation CompilationPlanner::invent(std::size_t number, std::size_t series, int volume, int volumes)
{
    Compilation compilation;
    compilation.fileName = numberedPageName("comp", number, numberWidth_);
    compilation.series = series;
    compilation.title = catalogue_.compilationSeries[series];
    if (volumes > 1) {
        compilation.title += " Volume " + std::to_string(volume);
    }
    if (random_.chance(35)) {
        compilation.title += ": " + subtitle();
    }
    compilation.year = random_.between(firstCompilationYear, lastCompilationYear);
    // Before 1988 the chance is not drawn at all and the format is LP.
    compilation.format = compilation.year >= firstCdYear && random_.chance(70) ? "CD" : "LP";
    const auto& label = random_.pick(words::reissueLabels());
    compilation.label = names_.catalogueNumber(label, true);
    const int trackCount = random_.between(12, 20);
    for (int track = 0; track < trackCount; ++track) {
        compilation.tracks.push_back(inventTrack());
    }
    // The notes come last because they quote the format and the number of tracks.
    compilation.notes = notesFor(compilation, label.name);
    return compilation;
}

std::string CompilationPlanner::subtitle()
{
    // The span ends in 1972 + 5 = 1977 at the latest, a year before the earliest compilation.
    const int from = random_.between(1962, 1972);
    const int to = from + random_.between(2, 5);
    const auto style = random_.pick(words::styles());
    const auto region = random_.pick(words::regions());
    return capitalised(style) + " from " + std::string(region) + " " + std::to_string(from) + "-" + std::to_string(to);
}

Track CompilationPlanner::inventTrack()
{
    Track track;
    if (random_.chance(linkedTrackPercent)) {
        // Needs at least one band in the catalogue.
        const std::size_t band = random_.below(catalogue_.bands.size());
        const auto& songs = catalogue_.bands[band].songs;
        track.band = band;
        // A band may have no songs, as only two-sided records and single acetates add any; its
        // track then gets a new title.
        track.title = songs.empty() ? names_.songTitle() : random_.pick(songs);
        return track;
    }
    track.artist = outsideArtist();
    track.title = names_.songTitle();
    return track;
}

std::string CompilationPlanner::outsideArtist()
{
    if (random_.chance(50)) {
        return names_.personName();
    }
    // An invented name the catalogue happens to cover would wrongly be left without its link.
    while (true) {
        const auto name = names_.bandName(static_cast<char>('A' + random_.below(26)));
        // Compares anchors instead of spellings, so an invented name that leads to an existing
        // band's anchor is rejected too.
        if (!bandAnchors_.contains(anchorName(name.text + name.superscript))) {
            return name.text;
        }
    }
}

std::string CompilationPlanner::notesFor(const Compilation& compilation, std::string_view labelName)
{
    const auto trackCount = compilation.tracks.size();
    // With 12 to 20 tracks the upper bound is 6 to 10, so the range is never reversed.
    const auto firstTime = random_.between(2, static_cast<int>(trackCount / 2));
    return "Compiled by " + escapeHtml(names_.personName()) + " for " + escapeHtml(labelName)
         + " from original singles, acetates and tapes; " + std::to_string(firstTime) + " of these "
         + std::to_string(trackCount) + " tracks appear on " + compilation.format + " for the first time.";
}

} // namespace morvane
