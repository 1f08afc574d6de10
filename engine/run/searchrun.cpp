#include "engine/run/searchrun.h"

#include "engine/pages/printerpair.h"
#include "engine/files/resultfolder.h"
#include "engine/run/resultpageprinter.h"
#include "engine/scopes/scoperule.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

namespace morvane {
namespace {

// How a turn the host answers with anything but Turn::GoOn ends the run.
RunEnd endOf(Turn turn)
{
    switch (turn) {
    case Turn::DialogClosed:
        return RunEnd::DialogClosed;
    case Turn::Cancelled:
        return RunEnd::Cancelled;
    case Turn::Superseded:
        return RunEnd::Superseded;
    case Turn::GoOn:
        break;
    }
    return RunEnd::Completed;
}

// What comes before each page is searched: the list line is read, and the host takes its turn.
enum class PageStep { ReadListLine, TakeTurn };

// The two in the order the scope reads its list.
std::array<PageStep, 2> stepsBeforePage(ListOrder order)
{
    if (order == ListOrder::ReadThenYield) {
        return {PageStep::ReadListLine, PageStep::TakeTurn};
    }
    return {PageStep::TakeTurn, PageStep::ReadListLine};
}

} // namespace

SearchRun::SearchRun(const ScopeInfo& scope, std::string dataFolder, SearchText text, SearchHost& host)
    : scope_(scope),
      text_(std::move(text)),
      host_(host),
      files_(std::move(dataFolder))
{
}

SearchRun::SearchRun(ScopeKind scope, std::string dataFolder, SearchText text, SearchHost& host)
    : SearchRun(scopeInfo(scope), std::move(dataFolder), std::move(text), host)
{
}

// Bounded inputs still leave memory that can run out: a list may name one large page many times,
// and the collecting scopes keep every row until the end. The run then fails like any other
// rather than ending the program.
RunOutcome SearchRun::execute()
{
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return ended(RunEnd::Failed, fileFailure(std::string(kResultPage), FileAccess::Write,
                                                 std::make_error_code(std::errc::not_enough_memory)));
    }
}

RunOutcome SearchRun::run()
{
    auto list = files_.openForReading(std::string(scope_.listFile));
    if (!list) {
        return ended(RunEnd::Failed, list.failure());
    }
    const std::string page(kResultPage);
    const auto folder = ResultFolder::forSearch(files_.dataFolder(), page);
    if (!folder) {
        return ended(RunEnd::Failed, folder.failure());
    }
    auto result = files_.openForWriting(*folder, page);
    if (!result) {
        return ended(RunEnd::Failed, result.failure());
    }
    result_ = *result;
    resultPage_ = folder->pathOf(page);
    resultPageIsReadersOwn_ = folder->isReadersOwn();
    ResultPagePrinter& printer = printer_.emplace(scope_, text_, *result_, host_);
    Printer& reportedTo = alsoPrinter_ ? bothPrinters_.emplace(printer, *alsoPrinter_) : static_cast<Printer&>(printer);
    reportedTo_ = &reportedTo;
    rule_ = scope_.makeRule(text_, reportedTo);
    const std::optional<LineFactRules> linesToFind = PageExaminer::linesToFind(*rule_, lineWalk_);
    // The run finds the facts of the lines it is shown only.
    if (linesToFind) {
        finder_.emplace(*linesToFind, false);
    }
    PageExaminer examiner(*rule_, lineWalk_, finder_ ? &*finder_ : nullptr);
    const PageReading& reading = reading_.emplace(files_.pageReading());
    const NewRule newRule = [this](Printer& printer) { return scope_.makeRule(text_, printer); };
    pages_.emplace(reading, scope_.pageFolder, (*list)->contents(), linesToFind,
                   AheadRules{.make = newRule, .reported = reportedTo.reads()}, readahead_);

    printer.printHead();
    host_.started();
    const Expected<RunEnd> end = searchListedPages(**list, examiner);
    if (!end) {
        return ended(RunEnd::Failed, end.failure());
    }
    if (*end != RunEnd::Completed) {
        return ended(*end, std::nullopt);
    }
    printer.printRest();
    return ended(RunEnd::Completed, std::nullopt);
}

void SearchRun::closeAllFiles()
{
    stopReading();
    result_ = nullptr;
    (void)files_.closeAll();
}

// Progress runs against the lines of the list, counted once it is read in, by the rule its lines are
// read with; a file is read only up to kLargestReadFile bytes, so the count fits an int.
Expected<RunEnd> SearchRun::searchListedPages(InputFile& list, PageExaminer& examiner)
{
    static_assert(kLargestReadFile <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()));
    const int pageTotal = static_cast<int>(list.lineCount());
    int pageStep = 1;
    while (!list.atEnd()) {
        std::string_view listLine;
        for (const PageStep step : stepsBeforePage(scope_.listOrder)) {
            switch (step) {
            case PageStep::ReadListLine: {
                auto line = list.readLine();
                if (!line) {
                    return line.failure();
                }
                listLine = *line;
                break;
            }
            case PageStep::TakeTurn:
                if (const Completion flushed = result_->flush(); flushed.failed()) {
                    return flushed.failure();
                }
                if (const Turn turn = host_.takeTurn(); turn != Turn::GoOn) {
                    return endOf(turn);
                }
                break;
            }
        }
        if (const Completion searched = searchPage(listLine, examiner); searched.failed()) {
            return searched.failure();
        }
        if (pageStep != pageTotal) {
            ++pageStep;
        }
        host_.pageSearched(pageStep, pageTotal);
    }
    return RunEnd::Completed;
}

Completion SearchRun::searchPage(std::string_view listLine, PageExaminer& examiner)
{
    ListedPage& page = pages_->next();
    if (page.failure) {
        return *page.failure;
    }
    // A page examined ahead by a rule that stood as this one does now: its reports are made
    // again, in order, and its rule's state taken over.
    if (page.examinedAhead && rule_->standsNew()) {
        page.reportedAhead->reportTo(*reportedTo_);
        rule_->takeOver(*page.examinedAhead);
        return {};
    }
    pages_->hold(page);
    if (page.failure) {
        return *page.failure;
    }
    return examiner.examine(listLine, page.name, page.contents, page.found);
}

// The reading threads end before the files they read from are closed; what they read ahead is
// thrown away.
void SearchRun::stopReading()
{
    pages_.reset();
    reading_.reset();
}

// Every end closes the run's files and lets go of the rows its printer kept, which matters most
// when memory has run out; a completed run's page is written out by the closing, which may still
// fail. The rule, which reports to the printer, is not shown another line.
RunOutcome SearchRun::ended(RunEnd end, std::optional<Failure> failure)
{
    stopReading();
    const std::int64_t matches = printer_ ? printer_->matches() : 0;
    reportedTo_ = nullptr;
    bothPrinters_.reset();
    printer_.reset();
    result_ = nullptr;
    if (const Completion closing = files_.closeAll(); end == RunEnd::Completed && closing.failed()) {
        end = RunEnd::Failed;
        failure = closing.failure();
    }
    return RunOutcome{.end = end,
                      .failure = std::move(failure),
                      .matches = matches,
                      .resultPage = resultPage_,
                      .resultPageIsReadersOwn = resultPageIsReadersOwn_};
}

} // namespace morvane
