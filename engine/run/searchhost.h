#pragma once

#include <cstdint>

namespace morvane {

// What the window that started a run answers when the run gives it its turn.
enum class Turn {
    GoOn,         // still shown, the search still running: on to the next page
    DialogClosed, // the window was closed meanwhile
    Cancelled,    // the reader pressed Cancel meanwhile
    Superseded,   // Cancel was pressed and a newer search has taken the window over since
};

// Whoever runs a search: told what the run does, and asked once per page whether to go on. The
// calls carry plain numbers, so a host can tell cheaply when what it shows would not change. How
// the run ends comes back once, as its outcome, and not through the host.
class SearchHost {
public:
    virtual ~SearchHost() = default;

    // Handles pending window events (the reader may press Cancel or close the window meanwhile),
    // then answers whether the run goes on.
    virtual Turn takeTurn() = 0;

    // The result page's head is written and the pages are about to be searched.
    virtual void started() {}
    // A page has been searched; progress stands at `step` of `total`, the lines of the file list,
    // one page ahead of the pages searched, and `step` never passes `total`.
    virtual void pageSearched(int step, int total)
    {
        (void)step;
        (void)total;
    }
    // The run has found its `count`-th match.
    virtual void matchCounted(std::int64_t count) { (void)count; }
};

// The whole percent of progress at `step` of `total`, rounded down, as the percent label shows it.
// A list may hold millions of lines, so the product is taken in 64 bits.
constexpr int percentOf(int step, int total)
{
    return static_cast<int>(std::int64_t{step} * 100 / total);
}

} // namespace morvane
