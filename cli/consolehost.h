#pragma once

#include "engine/run/searchhost.h"

#include <cstdint>

namespace morvane {

// Runs a search from the command line: nothing to cancel, nothing to close; progress goes to the
// terminal when there is one.
class ConsoleHost final : public SearchHost {
public:
    explicit ConsoleHost(bool showProgress);

    Turn takeTurn() override { return Turn::GoOn; }
    void started() override;
    void pageSearched(int step, int total) override;
    void matchCounted(std::int64_t count) override { matches_ = count; }

    // Ends the progress line, so that what follows starts on a line of its own.
    void endProgressLine();

private:
    void showProgress(int percent);

    bool showProgress_;
    bool progressShown_ = false;
    std::int64_t matches_ = 0;
};

} // namespace morvane
