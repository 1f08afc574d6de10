/*
 * Searches folded text for a needle by looking for its least common byte first, and cuts values
 * out of the original text at the positions found. A table built at compile time ranks the bytes,
 * and each Needle picks its search byte from it once, when constructed. The free functions search
 * the folded view and slice the raw one, which works because both have the same length and
 * positions.
 */
#include "engine/matcher.h"

#include "engine/textcase.h"

#include <array>
#include <cstring>

namespace morvane {
namespace {

// Later steps overwrite earlier ones, so their order matters: a digit first gets 60 as printable,
// then 130.
constexpr std::array<unsigned char, 256> makeByteCommonness()
{
    std::array<unsigned char, 256> commonness{};
    for (auto& value : commonness) {
        value = 40;
    }
    for (int c = 0x20; c < 0x7F; ++c) {
        commonness[static_cast<std::size_t>(c)] = 60;
    }
    for (int c = '0'; c <= '9'; ++c) {
        commonness[static_cast<std::size_t>(c)] = 130;
    }
    // English letters by frequency, then the bytes of markup and line ends.
    constexpr std::string_view kByFrequency = " etaoinsrhldcumfpgwybvkxjqz";
    // Falls by 6 a place: space gets 250, 'e' 244 and 'z', at index 26, 94, so the values stay
    // within a byte.
    for (std::size_t i = 0; i < kByFrequency.size(); ++i) {
        commonness[static_cast<unsigned char>(kByFrequency[i])] = static_cast<unsigned char>(250 - 6 * i);
    }
    for (const char c : std::string_view("<>/\"=")) {
        commonness[static_cast<unsigned char>(c)] = 238;
    }
    for (const char c : std::string_view("\r\n,.")) {
        commonness[static_cast<unsigned char>(c)] = 150;
    }
    return commonness;
}

constexpr std::array<unsigned char, 256> kByteCommonness = makeByteCommonness();

// For "the" the values are 238, 196 and 244, so the offset is 1. A tie keeps the earlier byte, and
// an empty needle gives 0, which must not be used as an index.
std::size_t rarestByteOffset(std::string_view folded)
{
    std::size_t rarest = 0;
    for (std::size_t i = 1; i < folded.size(); ++i) {
        if (byteCommonness(folded[i]) < byteCommonness(folded[rarest])) {
            rarest = i;
        }
    }
    return rarest;
}

FoldedText tailAfter(const FoldedText& text, const Needle& marker, std::size_t skip)
{
    const std::size_t position = findLast(text, marker);
    if (position == kNotFound) {
        return {};
    }
    // A start at or past the end gives two empty views; substr would throw for one past it.
    const std::size_t start = position + marker.size() + skip;
    if (start >= text.raw.size()) {
        return {};
    }
    return {text.raw.substr(start), text.folded.substr(start)};
}

} // namespace

unsigned byteCommonness(char folded)
{
    // A plain char may be negative, so it is converted before it indexes the table.
    return kByteCommonness[static_cast<unsigned char>(folded)];
}

// The offset is computed from folded_, so folded_ must stay declared before rareOffset_.
Needle::Needle(std::string_view text)
    : text_(text), folded_(morvane::folded(text)), rareOffset_(rarestByteOffset(folded_))
{
}

std::size_t Needle::findIn(std::string_view foldedText, std::size_t from) const
{
    const std::size_t size = folded_.size();
    // Comparing `from` first keeps the subtraction from wrapping below zero.
    if (from > foldedText.size() || foldedText.size() - from < size) {
        return kNotFound;
    }
    // An empty needle is found at `from` itself, even at the end of the text, and never reaches
    // the rare byte lookup.
    if (size == 0) {
        return from;
    }
    const char* const text = foldedText.data();
    const char rare = folded_[rareOffset_];
    // The rare byte of a candidate lies in [first, last]: the needle must fit around it.
    const char* candidate = text + from + rareOffset_;
    // For "the" in "see the", rareOffset_ is 1, so 'h' is sought in offsets 1 to 5; it stands at
    // 5, and the match starts at 4.
    const char* const last = text + foldedText.size() - (size - rareOffset_);
    while (candidate <= last) {
        const void* found = std::memchr(candidate, rare, static_cast<std::size_t>(last - candidate) + 1);
        if (found == nullptr) {
            return kNotFound;
        }
        const char* const start = static_cast<const char*>(found) - rareOffset_;
        if (std::memcmp(start, folded_.data(), size) == 0) {
            return static_cast<std::size_t>(start - text);
        }
        // Moves on by one byte only, so that overlapping candidates are not missed.
        candidate = static_cast<const char*>(found) + 1;
    }
    return kNotFound;
}

std::size_t Needle::findLastIn(std::string_view foldedText) const
{
    const std::size_t size = folded_.size();
    if (foldedText.size() < size) {
        return kNotFound;
    }
    // An empty needle is last found at the very end.
    if (size == 0) {
        return foldedText.size();
    }
    const char* const text = foldedText.data();
    const char rare = folded_[rareOffset_];
    // As findIn, from the end: the rare byte of a candidate lies in [first, last].
    const char* const first = text + rareOffset_;
    const char* last = text + foldedText.size() - (size - rareOffset_);
    while (last >= first) {
        const void* found = ::memrchr(first, rare, static_cast<std::size_t>(last - first) + 1);
        if (found == nullptr) {
            return kNotFound;
        }
        const char* const start = static_cast<const char*>(found) - rareOffset_;
        if (std::memcmp(start, folded_.data(), size) == 0) {
            return static_cast<std::size_t>(start - text);
        }
        last = static_cast<const char*>(found) - 1;
    }
    return kNotFound;
}

bool contains(const FoldedText& text, const Needle& needle)
{
    return needle.findIn(text.folded) != kNotFound;
}

std::size_t findLast(const FoldedText& text, const Needle& needle)
{
    return needle.findLastIn(text.folded);
}

std::string_view restAfter(const FoldedText& text, const Needle& marker, std::size_t skip)
{
    return tailAfter(text, marker, skip).raw;
}

std::optional<std::string_view> cut(const FoldedText& text, const Needle& marker, std::size_t skip,
                                    const Needle& closing)
{
    // The closing text is sought in the tail only, so one before the marker doesn't count. With
    // marker "<b>", closing "</b>" and skip 0, "<b>ab</b>" gives "ab"; "<b></b>" gives an empty
    // value, not nullopt.
    const FoldedText rest = tailAfter(text, marker, skip);
    const std::size_t end = findLast(rest, closing);
    if (end == kNotFound) {
        return std::nullopt;
    }
    return rest.raw.substr(0, end);
}

bool containsIgnoringCase(std::string_view text, const Needle& needle)
{
    // The FoldedText below only views this string, which must live until the search is done.
    const std::string foldedText = folded(text);
    return contains(FoldedText{text, foldedText}, needle);
}

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, start)) {
        result.append(text.substr(start, found - start));
        result.append(to);
        // Goes on behind the match in the source, so inserted text is never searched: "aaa" with
        // "aa" replaced by "b" becomes "ba".
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

} // namespace morvane
