/*
 * Describes each search scope as one row of a constant table and looks rows up by kind or by
 * command word. A row joins the data a run needs (file list, page folder, page layout, order of
 * work) to a function pointer that builds the scope's line rule, so code holding a row can make
 * the rule without knowing its class. Both lookups hand out rows of the table itself, which lives
 * as long as the program.
 */
#include "engine/scopes/scope.h"

#include "engine/scopes/alltextscope.h"
#include "engine/scopes/bandscope.h"
#include "engine/scopes/compilationscope.h"
#include "engine/pages/discographypage.h"
#include "engine/scopes/discographyscope.h"
#include "engine/pages/personnelpage.h"
#include "engine/scopes/personnelscope.h"

#include <algorithm>
#include <array>

namespace morvane {
namespace {

// Each instance has the signature of RuleFactory, so its address can stand in the constant table;
// a class used here must derive from ScopeRule and take these two arguments.
template <class Rule>
std::unique_ptr<ScopeRule> makeRule(const SearchText& text, Printer& printer)
{
    return std::make_unique<Rule>(text, printer);
}

// Three scopes read the same main file list and differ in their rule and page. The array's size
// follows from its rows, and every ScopeKind needs a row here because scopeInfo counts on finding
// one.
constexpr std::array kScopeTable{
    ScopeInfo{.kind = ScopeKind::BandNames,
              .command = "band-names",
              .summaryCaption = "Band Names",
              .listFile = "bandfilelist.txt",
              .pageFolder = "",
              .listOrder = ListOrder::ReadThenYield,
              .page = {HeadStyle::SeparateHeadEnd, SummaryLayout::OneLine, "</BODY></HTML>"},
              .rows = Rows::Collected,
              .makeRule = &makeRule<BandScope>},
    ScopeInfo{.kind = ScopeKind::PersonnelListings,
              .command = "personnel",
              .summaryCaption = "Personnel Listings",
              .listFile = "mainfilelist.txt",
              .pageFolder = "",
              .listOrder = ListOrder::YieldThenRead,
              .page = {HeadStyle::SeparateHeadEnd, SummaryLayout::SplitLines, "</BODY></HTML>", &kPersonnelPageLayout},
              .rows = Rows::Collected,
              .makeRule = &makeRule<PersonnelScope>},
    ScopeInfo{.kind = ScopeKind::Discographies,
              .command = "discographies",
              .summaryCaption = "Discographies",
              .listFile = "mainfilelist.txt",
              .pageFolder = "",
              .listOrder = ListOrder::YieldThenRead,
              .page = {HeadStyle::SeparateHeadEnd, SummaryLayout::SplitLines, "", &kDiscographyPageLayout},
              .rows = Rows::Collected,
              .makeRule = &makeRule<DiscographyScope>},
    ScopeInfo{.kind = ScopeKind::Compilations,
              .command = "compilations",
              .summaryCaption = "Compilation Listings",
              .listFile = "compfilelist.txt",
              .pageFolder = "comps/",
              .listOrder = ListOrder::YieldThenRead,
              .page = {HeadStyle::JoinedHeadEnd, SummaryLayout::OneLine, "</body></html>"},
              .rows = Rows::Streamed,
              .makeRule = &makeRule<CompilationScope>},
    ScopeInfo{.kind = ScopeKind::AllText,
              .command = "all-text",
              .summaryCaption = "Main Text",
              .listFile = "mainfilelist.txt",
              .pageFolder = "",
              .listOrder = ListOrder::YieldThenRead,
              .page = {HeadStyle::JoinedHeadEnd, SummaryLayout::OneLine, "</body></html>"},
              .rows = Rows::Streamed,
              .makeRule = &makeRule<AllTextScope>},
};

} // namespace

// The header's extern declaration gives this const object external linkage, which namespace-scope
// constants otherwise lack.
const std::span<const ScopeInfo> kScopes = kScopeTable;

const ScopeInfo& scopeInfo(ScopeKind kind)
{
    // The result is dereferenced without a test for the end, which holds as long as each
    // enumerator has its row.
    return *std::ranges::find(kScopes, kind, &ScopeInfo::kind);
}

const ScopeInfo* scopeNamed(std::string_view command)
{
    // The comparison is exact, letter case included: "personnel" finds its row, "Personnel" gives
    // null.
    const auto found = std::ranges::find(kScopes, command, &ScopeInfo::command);
    return found == kScopes.end() ? nullptr : &*found;
}

} // namespace morvane
