#include "engine/matchtally.h"

namespace morvane {

std::string matchCountText(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " Match Found" : " Matches Found");
}

void MatchTally::announce() const
{
    host_.setMatchText(matchCountText(next_));
    host_.setMatchVisible(true);
}

} // namespace morvane
