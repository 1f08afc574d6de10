#include "engine/scope.h"

#include "engine/alltextscope.h"
#include "engine/bandscope.h"
#include "engine/compilationscope.h"
#include "engine/discographyscope.h"
#include "engine/personnelscope.h"

#include <algorithm>

namespace morvane {

bool contains(const PageLine& line, const Needle& needle)
{
    return contains(line.raw(), needle);
}

std::optional<std::string_view> cut(const PageLine& line, std::size_t marker, const Needle& markerText,
                                    std::size_t skip, const Needle& closing)
{
    return cutAt(line.raw(), line.lastAt(marker) + markerText.size() + skip, closing);
}

const ScopeInfo& scopeInfo(ScopeKind kind)
{
    return *std::find_if(kScopes.begin(), kScopes.end(), [&](const ScopeInfo& info) { return info.kind == kind; });
}

std::optional<ScopeKind> scopeNamed(std::string_view command)
{
    const auto* found = std::find_if(kScopes.begin(), kScopes.end(),
                                     [&](const ScopeInfo& info) { return info.command == command; });
    if (found == kScopes.end()) {
        return std::nullopt;
    }
    return found->kind;
}

bool scopeAvailable(ScopeKind kind)
{
    switch (kind) {
    case ScopeKind::BandNames:
    case ScopeKind::PersonnelListings:
    case ScopeKind::Discographies:
    case ScopeKind::Compilations:
    case ScopeKind::AllText:
        return true;
    }
    return false;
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
    return nullptr;
}

} // namespace morvane
