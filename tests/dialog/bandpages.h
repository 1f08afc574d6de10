#pragma once

#include <vector>

namespace morvane::testkit {

class TempCatalogue;

// A band index page for each count, with that many bands named "Bandit ..." (and one other band);
// the band list names the pages in order.
void writeBandPages(const TempCatalogue& catalogue, const std::vector<int>& matchesPerPage);

} // namespace morvane::testkit
