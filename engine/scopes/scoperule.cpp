/*
 * Works out, for one line, the facts a rule later reads through PageLine: where each cut lies and
 * which follower tests hold. factsOf goes through the rule's cuts and tests, skips those whose
 * marker the line does not hold, and passes the others to cutFrom and followedSomewhere. Cuts are
 * stored as offsets, so they mean something only together with the same line.
 */
#include "engine/scopes/scoperule.h"

#include "engine/files/failure.h"
#include "engine/text/textcase.h"

#include <algorithm>

namespace morvane {

bool contains(const PageLine& line, const Needle& needle)
{
    return contains(line.raw(), needle);
}

namespace {

// Whether the marker, which the line holds and whose last occurrence starts at `last`, stands
// right before one of `followers` somewhere.
bool followedSomewhere(std::string_view text, std::size_t last, const Needle& markerText,
                       std::span<const Needle> followers)
{
    const auto followed = [&](std::size_t at) {
        const std::size_t after = at + markerText.size();
        // A marker that ends the line has nothing after it, and the size test keeps text[after] in
        // range.
        return after < text.size() && std::any_of(followers.begin(), followers.end(), [&](const Needle& follower) {
                   // Followers begin differently, so their first letters settle most of them.
                   return kFoldedByte[static_cast<unsigned char>(text[after])]
                           == static_cast<unsigned char>(follower.folded()[0])
                       && follower.standsAt(text, after);
               });
    };
    // The last occurrence is already known, so testing it first can save the search.
    if (followed(last)) {
        return true;
    }
    // The earlier occurrences, in the text they can start in: the last one cannot.
    const std::string_view before = text.substr(0, last + markerText.size() - 1);
    // With a marker of 4 characters last seen at 10, `before` has 13 characters: a start at 9
    // still fits, 10 does not. Stepping by one also finds overlapping occurrences.
    for (std::size_t at = markerText.findIn(before); at != kNotFound; at = markerText.findIn(before, at + 1)) {
        if (followed(at)) {
            return true;
        }
    }
    return false;
}

// Keeps offsets within 32 bits and a real size from being taken for kMissing.
static_assert(kLargestReadFile < LineFacts::Cut::kMissing);

LineFacts::Cut cutOf(std::size_t start, std::size_t size)
{
    return {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(size)};
}

LineFacts::Cut cutFrom(std::string_view text, std::size_t start, const MarkerCut& cut)
{
    if (cut.end == MarkerCut::End::FirstClosingOrLine) {
        // A skip may lead past the line's end; start 12 in a line of 10 becomes 10, an empty cut
        // and not a missing one.
        const std::size_t from = std::min(start, text.size());
        const std::size_t closing = cut.closing->findIn(text, from);
        return cutOf(from, (closing == kNotFound ? text.size() : closing) - from);
    }
    const std::optional<std::string_view> value = cutAt(text, start, *cut.closing);
    if (!value) {
        // A default Cut has size kMissing, which PageLine::cut turns into no value.
        return {};
    }
    return cutOf(static_cast<std::size_t>(value->data() - text.data()), value->size());
}

} // namespace

LineFacts factsOf(std::string_view line, NeedleSet held, const std::size_t* lastAt, const LineFactRules& rules)
{
    LineFacts facts;
    for (std::size_t i = 0; i < rules.cuts.size(); ++i) {
        const MarkerCut& cut = rules.cuts[i];
        if (((held >> cut.marker) & 1u) != 0) {
            // The entry of `lastAt` is read only for a held marker. A 14-character marker last
            // found at 0, with no skip, starts its cut at 14.
            facts.cuts[i] = cutFrom(line, lastAt[cut.marker] + rules.markers[cut.marker]->size() + cut.skip, cut);
        }
    }
    for (std::size_t i = 0; i < rules.followers.size(); ++i) {
        const MarkerFollowers& test = rules.followers[i];
        if (((held >> test.marker) & 1u) != 0
            && followedSomewhere(line, lastAt[test.marker], *rules.markers[test.marker], test.followers)) {
            // Bit i answers test i, so the order of the rule's tests must match the numbers it
            // asks for.
            facts.followed |= std::uint32_t{1} << i;
        }
    }
    return facts;
}

} // namespace morvane
