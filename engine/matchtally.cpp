/*
 * Builds the match-count label, singular for a count of exactly one.
 */
#include "engine/matchtally.h"

namespace morvane {

std::string matchCountText(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " Match Found" : " Matches Found");
}

} // namespace morvane
