#pragma once

#include "engine/failure.h"
#include "engine/filetable.h"
#include "engine/hitlines.h"
#include "engine/matchtally.h"
#include "engine/scope.h"
#include "engine/searchhost.h"
#include "engine/searchtext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace morvane {

enum class RunEnd {
    Completed,    // the file list was read to its end and the result page written
    Cancelled,    // the reader pressed Cancel while the run gave the window its turn
    DialogClosed, // the window was closed meanwhile
    Failed,       // a file could not be used or a page line is malformed
};

struct RunOutcome {
    RunEnd end;
    Status failure;        // set when end is Failed
    std::int64_t matches;  // matches recorded
};

using RuleFactory = std::function<std::unique_ptr<ScopeRule>(const SearchText&, MatchTally&)>;

// Which lines of a page a run shows its rule.
enum class LineWalk {
    TriggerLines, // only the lines that hold one of the rule's triggers, found across the whole page
    EveryLine,    // every line, its markers looked for in it alone: the same ending, the slow way
};

// One search over the pages of a file list: opens the list and the result page, writes the page's
// head, reads every listed page line by line through the scope's rule, writes the rest of the page
// and hands the end over to the host.
class SearchRun final {
public:
    SearchRun(ScopeKind scope, std::string dataFolder, SearchText text, SearchHost& host);
    SearchRun(const ScopeInfo& scope, const RuleFactory& makeRule, std::string dataFolder, SearchText text,
              SearchHost& host);

    // TriggerLines unless set otherwise before execute(); a rule without markers sees every line.
    void setLineWalk(LineWalk walk) { lineWalk_ = walk; }

    RunOutcome execute();

    // Closes the run's files from outside, as a Cancel press does while the run waits in its yield;
    // the run then ends without touching them again.
    void closeAllFiles();

    static constexpr std::string_view kResultPage = "result.html";

private:
    enum class Turn { Continue, Cancelled, DialogClosed };

    RunOutcome run();
    Turn giveWindowItsTurn();
    Status searchPage(std::string_view listLine);
    Status examineTriggerLines(const std::string& name, std::string_view page);
    Status examineEveryLine(const std::string& name, std::string_view page);
    Status examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                       NeedleSet held, const std::size_t* lastAt);
    static Failure malformedLine(const std::string& name, std::string_view page, std::size_t start,
                                 const LineFault& fault);
    NeedleSet markersIn(std::string_view line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const;
    void showProgress(int pageStep);
    RunOutcome failed(Failure failure);
    RunOutcome ended(RunEnd end);

    const ScopeInfo& scope_;
    SearchText text_;
    SearchHost& host_;
    MatchTally tally_;
    std::unique_ptr<ScopeRule> rule_;
    std::span<const Needle* const> markers_;
    std::optional<HitLines> hitLines_; // when the rule has markers that a walk can find
    LineWalk lineWalk_ = LineWalk::TriggerLines;
    FileTable files_;
    OutputFile* result_ = nullptr;
    bool closedFromOutside_ = false;
};

} // namespace morvane
