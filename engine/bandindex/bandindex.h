#pragma once

#include "engine/scopes/bandentry.h"
#include "engine/files/failure.h"

#include <string>
#include <vector>

namespace morvane {

// Every band entry of the index pages the band-name search reads, in list and page order. The file
// list and its pages are opened as the search opens them, and refused alike; the first file that
// cannot be read ends the reading.
Expected<std::vector<BandIndexEntry>> readBandIndex(const std::string& dataFolder);

} // namespace morvane
