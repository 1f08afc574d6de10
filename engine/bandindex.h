#pragma once

#include "engine/failure.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// One band of the band index: its name as the index page shows it and the link to its section.
struct BandIndexEntry {
    std::string name; // UTF-8: the link's text without markup, character references read, spaces collapsed
    std::string link; // UTF-8: the link's address as written, character references read; relative to the data folder

    friend bool operator==(const BandIndexEntry&, const BandIndexEntry&) = default;
};

// The entry of one entry line, cleaned as the band-name search cleans it: the first link after the
// bullet picture, or none when the line holds no link with both an address and a name.
std::optional<BandIndexEntry> bandIndexEntryOf(std::string_view cleanedLine);

// Every band entry of the index pages the band-name search reads, in list and page order. The file
// list and its pages are opened as the search opens them, and refused alike; the first file that
// cannot be read ends the reading.
Expected<std::vector<BandIndexEntry>> readBandIndex(const std::string& dataFolder);

} // namespace morvane
