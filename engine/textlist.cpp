/*
 * Appends texts to one string and finds each by the end before it: "ab", "cde" give ends 2, 5.
 */
#include "engine/textlist.h"

namespace morvane {

void TextList::add(std::string_view text)
{
    texts_ += text;
    ends_.push_back(texts_.size());
}

std::string_view TextList::operator[](std::size_t index) const
{
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(texts_).substr(start, ends_[index] - start);
}

} // namespace morvane
