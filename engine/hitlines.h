#pragma once

#include "engine/matcher.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

// Walks, in page order, the lines of a folded page that hold at least one of a set of needles,
// without looking at the lines in between: each needle is searched for in the whole page, and only
// where one stands is its line marked out. Lines follow the line rule (CR ends a line, an LF right
// after it belongs to the line end); a needle that would run over a line end is no occurrence.
class HitLines final {
public:
    struct Line {
        std::size_t start;
        std::size_t end; // one past the line's last byte, at its CR or the page's end
    };

    void reset(std::string_view foldedPage, std::span<const Needle* const> needles);

    // The next line holding a needle; false once there is none.
    bool next(Line& line);

private:
    struct Cursor {
        const Needle* needle;
        std::size_t next; // the needle's next occurrence at or after floor_
    };

    std::size_t lineStartBefore(std::size_t position) const;
    std::size_t lineEndFrom(std::size_t position) const;
    void moveCursorsTo(std::size_t floor);

    std::string_view page_;
    std::vector<Cursor> cursors_;
    std::size_t floor_ = 0; // where the next line may start: everything before is walked
};

// The number, counted from 1, of the line that starts at `offset` of `page`.
long lineNumberAt(std::string_view page, std::size_t offset);

} // namespace morvane
