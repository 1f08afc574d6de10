/*
 * Tests and cuts page lines around a rule's markers, looks scopes up in kScopes, and makes the
 * rule for a scope. The marker helpers start from the last occurrence that the PageLine already
 * knows, so they search the text only for earlier occurrences or for a closing text.
 */
#include "engine/scope.h"

#include "engine/alltextscope.h"
#include "engine/bandscope.h"
#include "engine/compilationscope.h"
#include "engine/discographyscope.h"
#include "engine/personnelscope.h"

#include "engine/textcase.h"

#include <algorithm>

namespace morvane {

bool contains(const PageLine& line, const Needle& needle)
{
    return contains(line.raw(), needle);
}

// The marker, which the line holds, with a follower right after it somewhere.
bool followedSomewhere(const PageLine& line, std::size_t marker, const Needle& markerText,
                       std::span<const Needle> followers)
{
    const std::string_view text = line.raw();
    const auto followed = [&](std::size_t at) {
        const std::size_t after = at + markerText.size();
        // A marker that ends the line has nothing after it, so the bound is tested before
        // text[after] is read. Reading folded()[0] relies on no follower being empty.
        return after < text.size() && std::any_of(followers.begin(), followers.end(), [&](const Needle& follower) {
                   // Followers begin differently, so their first letters settle most of them.
                   return kFoldedByte[static_cast<unsigned char>(text[after])]
                              == static_cast<unsigned char>(follower.folded()[0])
                          && follower.standsAt(text, after);
               });
    };
    const std::size_t last = line.lastAt(marker);
    if (followed(last)) {
        return true;
    }
    // The earlier occurrences, in the text they can start in: the last one cannot.
    const std::string_view before = text.substr(0, last + markerText.size() - 1);
    // With a 4-byte marker last found at 10, `before` is 13 bytes long, so a hit starts at 9 at
    // the latest. Resuming at `at + 1` also finds occurrences that overlap.
    for (std::size_t at = markerText.findIn(before); at != kNotFound; at = markerText.findIn(before, at + 1)) {
        if (followed(at)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string_view> cut(const PageLine& line, std::size_t marker, const Needle& markerText,
                                    std::size_t skip, const Needle& closing)
{
    // A marker of 4 bytes at 10 with a skip of 2 puts the start of the cut at 16.
    return cutAt(line.raw(), line.lastAt(marker) + markerText.size() + skip, closing);
}

// Needs a row for `kind` in kScopes, as the search result is dereferenced directly.
const ScopeInfo& scopeInfo(ScopeKind kind)
{
    return *std::find_if(kScopes.begin(), kScopes.end(), [&](const ScopeInfo& info) { return info.kind == kind; });
}

std::optional<ScopeKind> scopeNamed(std::string_view command)
{
    // The command must match exactly, letter case included; an unknown one gives nullopt.
    const auto* found = std::find_if(kScopes.begin(), kScopes.end(),
                                     [&](const ScopeInfo& info) { return info.command == command; });
    if (found == kScopes.end()) {
        return std::nullopt;
    }
    return found->kind;
}

std::unique_ptr<ScopeRule> makeScopeRule(ScopeKind kind, const SearchText& text, MatchTally& tally)
{
    switch (kind) {
    case ScopeKind::BandNames:
        return std::make_unique<BandScope>(text, tally);
    case ScopeKind::Compilations:
        return std::make_unique<CompilationScope>(text, tally);
    case ScopeKind::AllText:
        return std::make_unique<AllTextScope>(text, tally);
    case ScopeKind::PersonnelListings:
        return std::make_unique<PersonnelScope>(text, tally);
    case ScopeKind::Discographies:
        return std::make_unique<DiscographyScope>(text, tally);
    }
    // Reached only by a value that has no case above.
    return nullptr;
}

} // namespace morvane
