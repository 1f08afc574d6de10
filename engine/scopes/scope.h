#pragma once

#include "engine/pages/resultpage.h"

#include <memory>
#include <span>
#include <string_view>

namespace morvane {

class Printer;
class ScopeRule;
struct SearchText;

enum class ScopeKind { BandNames, PersonnelListings, Discographies, Compilations, AllText };

// When a scope reads its next file list line: before giving the window its turn, or after.
enum class ListOrder { ReadThenYield, YieldThenRead };

// When the result page gets a scope's rows: as they are found, or all after the last page.
enum class Rows { Streamed, Collected };

// Makes the rule of one run, reporting to `printer`.
using RuleFactory = std::unique_ptr<ScopeRule> (*)(const SearchText& text, Printer& printer);

// Everything that sets one search scope apart from the others in the search. The Search dialog keeps
// its own columns, the option button of each scope, on its side, keyed by `kind`.
struct ScopeInfo {
    ScopeKind kind;
    std::string_view command;        // the scope's name on the command line
    std::string_view summaryCaption; // the scope as the result page's summary names it
    std::string_view listFile;       // the file list, in the data folder
    std::string_view pageFolder;     // prefix of every page named by the list, relative to the data folder
    ListOrder listOrder;
    PageLayout page;
    Rows rows; // Collected for a page with a sort script, whose head lists every match
    RuleFactory makeRule;
};

// One row per scope, in the order the Search dialog offers them; the last is what the dialog
// searches when no option is chosen.
extern const std::span<const ScopeInfo> kScopes;

const ScopeInfo& scopeInfo(ScopeKind kind);
// The scope named `command` on the command line, or none.
const ScopeInfo* scopeNamed(std::string_view command);

} // namespace morvane
