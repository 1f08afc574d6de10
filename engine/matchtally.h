#pragma once

#include "engine/searchhost.h"

#include <cstdint>
#include <string>

namespace morvane {

// Counts the matches of a run and keeps the match-count label up to date.
class MatchTally final {
public:
    explicit MatchTally(SearchHost& host) : host_(host) {}

    // The number the next match gets; one more than the matches recorded so far.
    std::int64_t next() const { return next_; }
    std::int64_t recorded() const { return next_ - 1; }
    bool anyMatch() const { return anyMatch_; }

    // Shows the count of the match being recorded ("1 Match Found", "2 Matches Found").
    void announce() const;
    void advance() { ++next_; }
    void markAnyMatch() { anyMatch_ = true; }

    // A match found: its count shown, then counted; the page is spared its apology.
    void record()
    {
        markAnyMatch();
        announce();
        advance();
    }

private:
    SearchHost& host_;
    std::int64_t next_ = 1;
    bool anyMatch_ = false;
};

// The match-count label for `count` matches.
std::string matchCountText(std::int64_t count);

} // namespace morvane
