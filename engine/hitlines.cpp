/*
 * Keeps the next hit of each needle and repeatedly takes the earliest one. Until reset is called
 * next finds nothing, and the page and needles must outlive the walk, since only a view and
 * pointers are kept. next widens a hit to its line, then moves the floor and cursors past it, so a
 * line with several hits comes out once.
 */
#include "engine/hitlines.h"

#include "engine/linesplitter.h"

#include <cstring>

namespace morvane {

void HitLines::reset(std::string_view foldedPage, std::span<const Needle* const> needles)
{
    page_ = foldedPage;
    floor_ = 0;
    cursors_.clear();
    for (const Needle* needle : needles) {
        cursors_.push_back({needle, needle->findIn(page_, 0)});
    }
}

bool HitLines::next(Line& line)
{
    for (;;) {
        Cursor* earliest = nullptr;
        for (Cursor& cursor : cursors_) {
            if (cursor.next != kNotFound && (earliest == nullptr || cursor.next < earliest->next)) {
                earliest = &cursor;
            }
        }
        if (earliest == nullptr) {
            return false;
        }
        const std::size_t hit = earliest->next;
        const std::size_t end = lineEndFrom(hit);
        const bool inLineEnd = hit > 0 && page_[hit] == '\n' && page_[hit - 1] == '\r';
        // A hit that crosses the line's end is dropped: in "ab\rcd" the needle "b\rc" hits at 1
        // with end 2, and 1 + 3 > 2, so its search resumes at 2.
        if (inLineEnd || hit + earliest->needle->size() > end) {
            earliest->next = earliest->needle->findIn(page_, hit + 1);
            continue;
        }
        line = {lineStartBefore(hit), end};
        std::size_t floor = end == page_.size() ? end : end + 1;
        if (floor < page_.size() && page_[floor] == '\n') {
            ++floor;
        }
        moveCursorsTo(floor);
        return true;
    }
}

std::size_t HitLines::lineStartBefore(std::size_t position) const
{
    // Looking back no further than floor_ is enough, because floor_ is itself a line start.
    const void* cr = ::memrchr(page_.data() + floor_, '\r', position - floor_);
    if (cr == nullptr) {
        return floor_;
    }
    std::size_t start = static_cast<std::size_t>(static_cast<const char*>(cr) - page_.data()) + 1;
    if (start < page_.size() && page_[start] == '\n') {
        ++start;
    }
    return start;
}

std::size_t HitLines::lineEndFrom(std::size_t position) const
{
    const void* cr = std::memchr(page_.data() + position, '\r', page_.size() - position);
    return cr == nullptr ? page_.size() : static_cast<std::size_t>(static_cast<const char*>(cr) - page_.data());
}

void HitLines::moveCursorsTo(std::size_t floor)
{
    floor_ = floor;
    for (Cursor& cursor : cursors_) {
        // A cursor at or past the floor is still its needle's first hit there, so only those left
        // behind search again.
        if (cursor.next != kNotFound && cursor.next < floor) {
            cursor.next = cursor.needle->findIn(page_, floor);
        }
    }
}

long lineNumberAt(std::string_view page, std::size_t offset)
{
    // Counts the lines that start at or before offset, walking from the page's start on each call.
    LineSplitter lines(page);
    long number = 0;
    while (!lines.atEnd() && lines.position() <= offset) {
        (void)lines.next();
        ++number;
    }
    return number;
}

} // namespace morvane
