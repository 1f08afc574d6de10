#pragma once

#include "engine/searchhost.h"

#include <string>

namespace morvane {

// Runs a search from the command line: nothing to cancel, nothing to close; progress goes to the
// terminal when there is one.
class ConsoleHost final : public SearchHost {
public:
    explicit ConsoleHost(bool showProgress);

    const std::string& matchText() const { return matchText_; }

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

    // Ends the progress line, so that what follows starts on a line of its own.
    void endProgressLine();

private:
    bool showProgress_;
    bool progressShown_ = false;
    std::string percentText_;
    std::string matchText_ = "0 Matches Found";
};

} // namespace morvane
