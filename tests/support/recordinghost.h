#pragma once

#include "engine/searchhost.h"

#include <functional>
#include <string>
#include <vector>

namespace morvane::testing {

// A search host that writes every call as one line of text, so a whole run can be compared as one
// transcript. `onYield` runs inside each yield, numbered from 1, to play the reader's part.
class RecordingHost final : public SearchHost {
public:
    std::vector<std::string> calls;
    bool shown = true;
    bool running = true;
    std::function<void(int yieldNumber)> onYield;

    void setProgressValue(float percent) override;
    void setProgressVisible(bool visible) override;
    void setPercentText(std::string_view text) override;
    void setPercentVisible(bool visible) override;
    void repaintPercent() override;
    void setMatchText(std::string_view text) override;
    void setMatchVisible(bool visible) override;
    void yield() override;
    bool stillShown() override;
    bool searchRunning() override;
    void clearSearchRunning() override;
    void finish() override;
    void reset() override;

    // The calls whose lines start with `prefix`, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

private:
    int yields_ = 0;
};

} // namespace morvane::testing
