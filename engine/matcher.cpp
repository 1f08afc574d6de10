#include "engine/matcher.h"

#include "engine/textcase.h"

namespace morvane {
namespace {

FoldedText tailAfter(const FoldedText& text, const Needle& marker, std::size_t skip)
{
    const std::size_t position = findLast(text, marker);
    if (position == kNotFound) {
        return {};
    }
    const std::size_t start = position + marker.size() + skip;
    if (start >= text.raw.size()) {
        return {};
    }
    return {text.raw.substr(start), text.folded.substr(start)};
}

} // namespace

Needle::Needle(std::string_view text) : text_(text), folded_(morvane::folded(text)) {}

bool contains(const FoldedText& text, const Needle& needle)
{
    return text.folded.find(needle.folded()) != std::string_view::npos;
}

std::size_t findLast(const FoldedText& text, const Needle& needle)
{
    return text.folded.rfind(needle.folded());
}

std::string_view restAfter(const FoldedText& text, const Needle& marker, std::size_t skip)
{
    return tailAfter(text, marker, skip).raw;
}

std::optional<std::string_view> cut(const FoldedText& text, const Needle& marker, std::size_t skip,
                                    const Needle& closing)
{
    const FoldedText rest = tailAfter(text, marker, skip);
    const std::size_t end = findLast(rest, closing);
    if (end == kNotFound) {
        return std::nullopt;
    }
    return rest.raw.substr(0, end);
}

bool containsIgnoringCase(std::string_view text, const Needle& needle)
{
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
        start = found + from.size();
    }
    result.append(text.substr(start));
    return result;
}

} // namespace morvane
