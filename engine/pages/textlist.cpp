#include "engine/pages/textlist.h"

#include <algorithm>

namespace morvane {
namespace {

// The first buffer is small, for the searches that keep a few rows; each next one twice the last,
// up to a mebibyte, or as large as the text that opens it.
constexpr std::size_t kFirstRoom = std::size_t{4} << 10;
constexpr std::size_t kLargestRoom = std::size_t{1} << 20;

} // namespace

void TextList::add(std::string_view text)
{
    if (chunks_.empty() || chunks_.back().bytes.capacity() - chunks_.back().bytes.size() < text.size()) {
        const std::size_t room =
            chunks_.empty() ? kFirstRoom : std::min(chunks_.back().bytes.capacity() * 2, kLargestRoom);
        Chunk& chunk = chunks_.emplace_back(Chunk{std::string(), texts_.size()});
        chunk.bytes.reserve(std::max(room, text.size()));
    }
    std::string& bytes = chunks_.back().bytes;
    texts_.push_back({static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(text.size())});
    bytes += text;
}

std::string_view TextList::operator[](std::size_t index) const
{
    const auto after = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                                        [](std::size_t text, const Chunk& chunk) { return text < chunk.firstText; });
    return textIn(*(after - 1), texts_[index]);
}

} // namespace morvane
