#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// How common a byte is in folded catalogue pages, roughly: running English text inside HTML markup.
// Higher is more common; only the order matters.
unsigned byteCommonness(char folded);

// A text to look for, folded once so that every test against it ignores letter case.
class Needle final {
public:
    explicit Needle(std::string_view text);

    std::string_view text() const { return text_; }
    std::string_view folded() const { return folded_; }
    std::size_t size() const { return folded_.size(); }

    // Position of the first occurrence in folded text at or after `from`, or kNotFound.
    std::size_t findIn(std::string_view foldedText, std::size_t from = 0) const;

    // Position of the last occurrence in folded text, or kNotFound.
    std::size_t findLastIn(std::string_view foldedText) const;

private:
    std::string text_;
    std::string folded_;
    // Candidates are found by the needle's least common byte in catalogue pages, then compared.
    std::size_t rareOffset_ = 0;
};

// A text together with its folded form (same length, same positions). Matching runs on the folded
// form; values are cut from the original.
struct FoldedText {
    std::string_view raw;
    std::string_view folded;
};

// Does `text` hold `needle` anywhere, ignoring letter case?
bool contains(const FoldedText& text, const Needle& needle);

// Position of the last occurrence of `needle` in `text`, ignoring letter case, or kNotFound.
std::size_t findLast(const FoldedText& text, const Needle& needle);

// The cut of the page-line rules: take `text` from `skip` characters after the last occurrence of
// `marker` to its end, and keep what stands before the last occurrence of `closing` in that part.
// Empty when the marker is absent or the closing text does not follow it (a malformed line).
std::optional<std::string_view> cut(const FoldedText& text, const Needle& marker, std::size_t skip,
                                    const Needle& closing);

// The rest of `text` from `skip` characters after the last occurrence of `marker`, or empty when
// the marker is absent or the position lies beyond the end.
std::string_view restAfter(const FoldedText& text, const Needle& marker, std::size_t skip);

// Convenience for texts that are not folded yet; folds a copy of `text`.
bool containsIgnoringCase(std::string_view text, const Needle& needle);

// `text` with every occurrence of `from` replaced by `to`, from left to right, comparing exactly.
std::string replacedAll(std::string_view text, std::string_view from, std::string_view to);

} // namespace morvane
