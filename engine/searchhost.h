#pragma once

#include <string_view>

namespace morvane {

// What a search run needs from the window that started it. The run pushes progress and match
// counts, gives the window a turn once per page, and asks whether it should go on.
class SearchHost {
public:
    virtual ~SearchHost() = default;

    virtual void setProgressValue(float percent) = 0; // 0 to 100, fraction included
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setPercentText(std::string_view text) = 0;
    virtual void setPercentVisible(bool visible) = 0;
    virtual void repaintPercent() = 0;
    virtual void setMatchText(std::string_view text) = 0;
    virtual void setMatchVisible(bool visible) = 0;

    // Handles pending window events; the reader may press Cancel or close the window meanwhile.
    virtual void yield() = 0;
    virtual bool stillShown() = 0;
    virtual bool searchRunning() = 0;
    virtual void clearSearchRunning() = 0;

    // End of a run that completed: show the result page and return the window to rest.
    virtual void finish() = 0;
    // End of a cancelled run.
    virtual void reset() = 0;
};

} // namespace morvane
