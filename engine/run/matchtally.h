#pragma once

#include "engine/run/searchhost.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace morvane {

// Counts the matches of a run, telling the host of each, and whether the page may skip its apology.
class MatchTally final {
public:
    explicit MatchTally(SearchHost& host)
        : host_(host)
    {
    }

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

// The match-count label for `count` matches ("0 Matches Found", "1 Match Found", "2 Matches Found"),
// made without a string of its own: a run may count hundreds of thousands of matches.
class MatchCountText final {
public:
    explicit MatchCountText(std::int64_t count);

    std::string_view view() const { return {text_.data(), size_}; }

private:
    static constexpr std::string_view kMany = " Matches Found";

    std::array<char, std::numeric_limits<std::int64_t>::digits10 + 2 + kMany.size()> text_;
    std::size_t size_;
};

} // namespace morvane
