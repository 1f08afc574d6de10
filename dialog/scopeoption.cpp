/*
 * Holds the fixed table of the dialog's option buttons and looks up a button's design by its scope
 * kind.
 */
#include "dialog/scopeoption.h"

#include <algorithm>
#include <array>

namespace morvane {
namespace {

constexpr std::array kScopeOptions{
    ScopeOption{ScopeKind::BandNames, QLatin1String("optBandNames"), QLatin1String("Band Names"), 1815},
    ScopeOption{ScopeKind::PersonnelListings, QLatin1String("optPersonnelListings"),
                QLatin1String("Personnel Listings"), 1815},
    ScopeOption{ScopeKind::Discographies, QLatin1String("optDiscographies"), QLatin1String("Discographies"), 1695},
    ScopeOption{ScopeKind::Compilations, QLatin1String("optCompilations"), QLatin1String("Compilations"), 1695},
    ScopeOption{ScopeKind::AllText, QLatin1String("optAllText"), QLatin1String("All Text"), 1815},
};

} // namespace

const ScopeOption& scopeOption(ScopeKind scope)
{
    // The result is dereferenced without a test for the end, so each kind passed in must have a
    // row above. The reference points into the constant table and stays valid.
    return *std::ranges::find(kScopeOptions, scope, &ScopeOption::scope);
}

} // namespace morvane
