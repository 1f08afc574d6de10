#pragma once

#include "engine/run/searchhost.h"

#include <functional>
#include <string>
#include <vector>

namespace morvane::testkit {

// A search host that writes every call as one line of text, so a whole run can be compared as one
// transcript. `onTurn` plays the reader's part inside each turn, numbered from 1, and gives the
// turn's answer; without it every turn goes on.
class RecordingHost final : public SearchHost {
public:
    std::vector<std::string> calls;
    std::function<Turn(int turnNumber)> onTurn;

    Turn takeTurn() override;
    void started() override;
    void pageSearched(int step, int total) override;
    void matchCounted(std::int64_t count) override;

    // The calls whose lines start with `prefix`, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

private:
    int turns_ = 0;
};

} // namespace morvane::testkit
