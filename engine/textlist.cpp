#include "engine/scriptmatches.h"

namespace morvane {

void ScriptMatches::add(std::string_view row, const Values& values)
{
    texts_ += row;
    bounds_.push_back(texts_.size());
    for (const std::string_view value : values) {
        texts_ += value;
        bounds_.push_back(texts_.size());
    }
}

std::string_view ScriptMatches::textAt(std::size_t match, std::size_t text) const
{
    const std::size_t index = match * kTextsPerMatch + text;
    const std::size_t start = index == 0 ? 0 : bounds_[index - 1];
    return std::string_view(texts_).substr(start, bounds_[index] - start);
}

} // namespace morvane
