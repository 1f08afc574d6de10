#pragma once

#include "engine/failure.h"
#include "engine/filetable.h"
#include "engine/hitlines.h"
#include "engine/matchtally.h"
#include "engine/scope.h"
#include "engine/searchhost.h"
#include "engine/searchtext.h"

#include <cstdint>
#include <functional>
#include <memory>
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

// One search over the pages of a file list: opens the list and the result page, writes the page's
// head, reads every listed page line by line through the scope's rule, writes the rest of the page
// and hands the end over to the host.
class SearchRun final {
public:
    SearchRun(ScopeKind scope, std::string dataFolder, SearchText text, SearchHost& host);
    SearchRun(const ScopeInfo& scope, const RuleFactory& makeRule, std::string dataFolder, SearchText text,
              SearchHost& host);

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
    void showProgress(int pageStep);
    RunOutcome failed(Failure failure);
    RunOutcome ended(RunEnd end);

    const ScopeInfo& scope_;
    SearchText text_;
    SearchHost& host_;
    MatchTally tally_;
    std::unique_ptr<ScopeRule> rule_;
    FileTable files_;
    OutputFile* result_ = nullptr;
    bool closedFromOutside_ = false;
    std::string folded_;
    HitLines hitLines_;
};

} // namespace morvane
