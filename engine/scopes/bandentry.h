#pragma once

#include "engine/pages/rowwriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// How a band entry line of the band index pages reads: the band-name search and the band index
// read it alike.

// The bullet picture that stands in front of every band entry of an index page: a line that holds
// it, in any case, is an entry line.
inline constexpr std::string_view kBandEntryMarker = "<img src=\"blob.gif\" width=\"10\" height=\"10\">";

bool isBandEntryLine(std::string_view line);

// The entry line as the reader sees it: non-breaking spaces as plain spaces, superscripts run into
// the name. A pass whose text the line is known not to hold, in any case, may be left out.
std::string cleanedBandEntry(std::string_view line, bool mayHoldSpaces = true, bool mayHoldSuperscripts = true);

// The link to the band's section in one cleaned entry line, as the page writes it: the address and
// the name's markup of the first link with an address after the last bullet picture. None when the
// line holds no such link, or the link is not closed.
std::optional<LinkedBand> entryLinkOf(std::string_view cleanedLine);

// One band of the band index: its name as the index page shows it and the link to its section.
struct BandIndexEntry {
    std::string name; // UTF-8: the link's text without markup, character references read, spaces collapsed
    std::string link; // UTF-8: the link's address as written, character references read; relative to the data folder

    friend bool operator==(const BandIndexEntry&, const BandIndexEntry&) = default;
};

// The entry of one cleaned entry line: its link, read as the page shows it, or none when the line
// holds no link with both an address and a name.
std::optional<BandIndexEntry> bandIndexEntryOf(std::string_view cleanedLine);

} // namespace morvane
