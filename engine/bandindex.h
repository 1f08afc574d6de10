#pragma once

#include "engine/failure.h"
#include "engine/rowwriter.h"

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

// The link to the band's section in one entry line, cleaned as the band-name search cleans it, as the
// page writes it: the address and the name's markup of the first link with an address after the last
// bullet picture. None when the line holds no such link, or the link is not closed.
std::optional<LinkedBand> entryLinkOf(std::string_view cleanedLine);

// The entry of one entry line, cleaned as the band-name search cleans it: its link, read as the page
// shows it, or none when the line holds no link with both an address and a name.
std::optional<BandIndexEntry> bandIndexEntryOf(std::string_view cleanedLine);

// Every band entry of the index pages the band-name search reads, in list and page order. The file
// list and its pages are opened as the search opens them, and refused alike; the first file that
// cannot be read ends the reading.
Expected<std::vector<BandIndexEntry>> readBandIndex(const std::string& dataFolder);

} // namespace morvane
