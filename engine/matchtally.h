#pragma once

#include "engine/searchhost.h"

#include <cstdint>
#include <string>

namespace morvane {

// Counts the matches of a run, telling the host of each, and whether the page may skip its apology.
class MatchTally final {
public:
    explicit MatchTally(SearchHost& host) : host_(host) {}

    std::int64_t recorded() const { return recorded_; }
    bool anyMatch() const { return anyMatch_; }

    // A match found: counted, and the host told its number.
    void record()
    {
        anyMatch_ = true;
        host_.matchCounted(++recorded_);
    }

    // The search text seen where it counts, without a match.
    void markAnyMatch() { anyMatch_ = true; }

private:
    SearchHost& host_;
    std::int64_t recorded_ = 0;
    bool anyMatch_ = false;
};

// The match-count label for `count` matches ("0 Matches Found", "1 Match Found", "2 Matches Found").
std::string matchCountText(std::int64_t count);

} // namespace morvane
