#pragma once

#include "engine/files/failure.h"
#include "engine/pages/printerpair.h"
#include "engine/files/filetable.h"
#include "engine/run/pageexaminer.h"
#include "engine/run/pagereadahead.h"
#include "engine/run/resultpageprinter.h"
#include "engine/scopes/scope.h"
#include "engine/scopes/scoperule.h"
#include "engine/run/searchhost.h"
#include "engine/text/searchtext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

enum class RunEnd {
    Completed,    // the file list was read to its end and the result page written
    Cancelled,    // the reader pressed Cancel while the run gave the window its turn
    DialogClosed, // the window was closed meanwhile
    Superseded,   // cancelled, and a newer search has taken the window over since
    Failed,       // a file could not be used or a page line is malformed
};

// How a run ended, the one report of its end. The run's files are closed by then.
struct RunOutcome {
    RunEnd end;
    std::optional<Failure> failure; // set when end is Failed
    std::int64_t matches;           // matches recorded
    // Where the result page was written, once it was opened: in the catalogue folder, or, when the
    // reader may not write there, in the reader's own result folder for the catalogue.
    std::string resultPage{};
    bool resultPageIsReadersOwn = false;
};

// One search over the pages of a file list: opens the list and the result page, has the scope's
// printer write the page's head, shows every listed page to the scope's rule, which reports its
// matches to the printer, has the printer write the rest, and tells the host what it does as it goes.
// The pages are read, and their marked lines found, by threads ahead of the run; the run itself
// goes through the list on the thread that executes it, in list order, and ends exactly as it
// would if it read every page itself when it reached it.
class SearchRun final {
public:
    SearchRun(const ScopeInfo& scope, std::string dataFolder, SearchText text, SearchHost& host);
    SearchRun(ScopeKind scope, std::string dataFolder, SearchText text, SearchHost& host);

    // TriggerLines unless set otherwise before execute().
    void setLineWalk(LineWalk walk) { lineWalk_ = walk; }
    // defaultReadahead() unless set otherwise before execute().
    void setReadahead(const Readahead& readahead) { readahead_ = readahead; }
    // Every match goes to `printer` as well, after the result page's printer has it; set before
    // execute(). What `printer` does with it leaves the page as it is.
    void alsoPrintTo(Printer& printer) { alsoPrinter_ = &printer; }

    RunOutcome execute();

    // Closes the run's files from outside, as a Cancel press does while the run waits for its turn;
    // the host then answers that turn with anything but Turn::GoOn, and the run ends without
    // touching the files again.
    void closeAllFiles();

    static constexpr std::string_view kResultPage = "result.html";

private:
    RunOutcome run();
    Expected<RunEnd> searchListedPages(InputFile& list, PageExaminer& examiner);
    Completion searchPage(std::string_view listLine, PageExaminer& examiner);
    void stopReading();
    RunOutcome ended(RunEnd end, std::optional<Failure> failure);

    const ScopeInfo& scope_;
    SearchText text_;
    SearchHost& host_;
    LineWalk lineWalk_ = LineWalk::TriggerLines;
    Readahead readahead_ = defaultReadahead();
    Printer* alsoPrinter_ = nullptr;
    FileTable files_;
    OutputFile* result_ = nullptr;
    std::string resultPage_;
    bool resultPageIsReadersOwn_ = false;
    std::optional<ResultPagePrinter> printer_; // from the opening of the result page to the run's end
    std::optional<PrinterPair> bothPrinters_;
    Printer* reportedTo_ = nullptr; // the rule's printer: the page's, or both

    // The rule's markers are read by the finder and the reading threads, which end before the rule does.
    std::unique_ptr<ScopeRule> rule_;
    std::optional<LineFinder> finder_; // the run's own, for the pages it examines itself
    std::optional<PageReading> reading_;
    std::optional<PageReadahead> pages_; // from the first page to the run's end
};

} // namespace morvane
