/*
 * Drives one search from opening the list to telling the host how it ended. For each list line,
 * run() flushes the result page, gives the window a turn, searches the named page and shows the
 * progress; the tail is written after the last one. During that turn the window may call
 * closeAllFiles(), which reaches the loop through closedFromOutside_. The ways out of run() go
 * through failed() or ended(), so the outcome carries the matches recorded up to then.
 */
#include "engine/searchrun.h"

#include <new>

namespace morvane {

SearchRun::SearchRun(ScopeKind scope, std::string dataFolder, SearchText text, SearchHost& host)
    : SearchRun(
          scopeInfo(scope),
          [scope](const SearchText& searchText, MatchTally& tally) { return makeScopeRule(scope, searchText, tally); },
          std::move(dataFolder), std::move(text), host)
{
}

// The initializers depend on the order of the members in the class: the rule is made from text_
// and tally_, and markers_ is asked of the finished rule.
SearchRun::SearchRun(const ScopeInfo& scope, const RuleFactory& makeRule, std::string dataFolder, SearchText text,
                     SearchHost& host)
    : scope_(scope),
      text_(std::move(text)),
      host_(host),
      tally_(host),
      rule_(makeRule(text_, tally_)),
      markers_(rule_->markers()),
      files_(std::move(dataFolder))
{
    // When this leaves hitLines_ empty, searchPage examines every line, whatever setLineWalk()
    // asked for.
    if (!markers_.empty() && HitLines::canWalk(markers_)) {
        hitLines_.emplace(markers_);
    }
}

// Bounded inputs still leave memory that can run out: a list may name one large page many times,
// and the collecting scopes keep every row until the end. The run then fails like any other
// rather than ending the program.
RunOutcome SearchRun::execute()
{
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return failed(fileFailure(std::string(kResultPage), FileAccess::Write,
                                  std::make_error_code(std::errc::not_enough_memory)));
    }
}

RunOutcome SearchRun::run()
{
    auto list = files_.openForReading(std::string(scope_.listFile));
    if (!list) {
        return failed(list.failure());
    }
    auto result = files_.openForWriting(std::string(kResultPage));
    if (!result) {
        return failed(result.failure());
    }
    result_ = *result;
    rule_->writeHead(*result_);

    host_.setProgressValue(0);
    host_.setProgressVisible(true);
    host_.setPercentText("0%");
    host_.setPercentVisible(true);
    host_.repaintPercent();
    host_.setMatchText(matchCountText(0));
    host_.setMatchVisible(true);

    InputFile& listFile = **list;
    int pageStep = 1;
    while (!listFile.atEnd()) {
        std::string_view listLine;
        // The list order decides whether the next name is read before or after the window's turn.
        // In both cases a run whose files were closed during the turn returns before listLine is
        // used.
        if (scope_.listOrder == ListOrder::ReadThenYield) {
            auto line = listFile.readLine();
            if (!line) {
                return failed(line.failure());
            }
            listLine = *line;
        }
        // Flushing before the turn makes a write failure end the run here, before another page is
        // searched.
        if (Status status = result_->flush()) {
            return failed(*status);
        }
        if (const Turn turn = giveWindowItsTurn(); turn != Turn::Continue) {
            return ended(turn == Turn::Cancelled ? RunEnd::Cancelled : RunEnd::DialogClosed);
        }
        if (scope_.listOrder == ListOrder::YieldThenRead) {
            auto line = listFile.readLine();
            if (!line) {
                return failed(line.failure());
            }
            listLine = *line;
        }
        if (Status status = searchPage(listLine)) {
            return failed(*status);
        }
        // The step starts at 1 and is raised before it is shown, so with a pageTotal of 4 the
        // first page shows 50% and the third 100%. A longer list then stays at 100%.
        if (pageStep != scope_.pageTotal) {
            ++pageStep;
        }
        showProgress(pageStep);
    }

    rule_->writeTail(*result_);
    result_ = nullptr;
    // A failure while closing still turns the run into a failed one, and finish() is not called.
    if (Status status = files_.closeAll()) {
        return failed(*status);
    }
    host_.finish();
    return ended(RunEnd::Completed);
}

void SearchRun::closeAllFiles()
{
    // Read in giveWindowItsTurn() once yield() returns; it tells this run that its files are
    // closed already.
    closedFromOutside_ = true;
    result_ = nullptr;
    (void)files_.closeAll();
}

SearchRun::Turn SearchRun::giveWindowItsTurn()
{
    host_.yield();
    // Asked first, so that a window that is gone gets no reset(), only the cleared running state.
    if (!host_.stillShown()) {
        host_.clearSearchRunning();
        (void)files_.closeAll();
        return Turn::DialogClosed;
    }
    if (!host_.searchRunning()) {
        (void)files_.closeAll();
        host_.reset();
        return Turn::Cancelled;
    }
    if (closedFromOutside_) {
        // Cancelled and already reset by the press that closed our files; a newer search has
        // taken over the window since, so leave it alone.
        return Turn::Cancelled;
    }
    return Turn::Continue;
}

Status SearchRun::searchPage(std::string_view listLine)
{
    // The two parts are joined with nothing between them, so pageFolder has to bring any separator
    // itself.
    const std::string name = std::string(scope_.pageFolder) + std::string(listLine);
    auto page = files_.openForReading(name);
    if (!page) {
        return page.failure();
    }
    rule_->startPage(listLine);
    const std::string_view contents = (*page)->contents();
    Status status = hitLines_ && lineWalk_ == LineWalk::TriggerLines ? examineTriggerLines(name, contents)
                                                                     : examineEveryLine(name, contents);
    // The walk reads the page through a view, so the page is closed only afterwards, also when a
    // line was at fault.
    files_.close(*page);
    return status;
}

Status SearchRun::examineTriggerLines(const std::string& name, std::string_view page)
{
    hitLines_->reset(page);
    // The triggers change only when the rule has examined a line.
    NeedleSet triggers = rule_->triggers();
    for (std::span<const HitLines::Line> lines = hitLines_->nextLines(); !lines.empty();
         lines = hitLines_->nextLines()) {
        for (const HitLines::Line& line : lines) {
            // Both sets use one bit per marker. A line holding 0b0110 is skipped while the
            // triggers are 0b1000, and shown once they include 0b0010.
            if ((line.held & triggers) == 0) {
                continue;
            }
            if (Status status = examineLine(name, page, line.start, line.end, line.held, line.lastAt)) {
                return status;
            }
            // Fetched again at once, since the new triggers already apply to the remaining lines
            // of this batch.
            triggers = rule_->triggers();
        }
    }
    return std::nullopt;
}

Status SearchRun::examineEveryLine(const std::string& name, std::string_view page)
{
    LineSplitter lines(page);
    while (!lines.atEnd()) {
        // Taken before next() moves the splitter on; examineLine needs the offset within the page.
        const std::size_t start = lines.position();
        const std::string_view line = lines.next();
        std::array<std::size_t, kMaxNeedleSet> lastAt{};
        const NeedleSet held = markersIn(line, lastAt);
        if (Status status = examineLine(name, page, start, start + line.size(), held, lastAt.data())) {
            return status;
        }
    }
    return std::nullopt;
}

Status SearchRun::examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                              NeedleSet held, const std::size_t* lastAt)
{
    const PageLine line(page.substr(start, end - start), held, lastAt);
    if (const LineVerdict fault = rule_->examine(line, *result_)) {
        // The line number is worked out only here, from the start offset, so lines without a fault
        // don't pay for it.
        return malformedLine(name, page, start, *fault);
    }
    return std::nullopt;
}

// Apart from examineLine, which every line shown goes through.
Failure SearchRun::malformedLine(const std::string& name, std::string_view page, std::size_t start,
                                 const LineFault& fault)
{
    return Failure{.kind = FailureKind::MalformedLine,
                   .file = name,
                   .line = lineNumberAt(page, start),
                   .missingText = std::string(fault.missingText)};
}

// Each marker looked for in the line on its own, the plain way, with no walk across the page; the
// last occurrences of those held into `lastAt`.
NeedleSet SearchRun::markersIn(std::string_view line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const
{
    NeedleSet held = 0;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        // Entries of markers not held stay at kNotFound. If only markers 0 and 2 are found, held
        // becomes 0b101.
        lastAt[i] = markers_[i]->findLastIn(line);
        if (lastAt[i] != kNotFound) {
            held |= NeedleSet{1} << i;
        }
    }
    return held;
}

void SearchRun::showProgress(int pageStep)
{
    // The bar gets the fraction while the text is cut to a whole number: step 2 of 3 gives about
    // 66.67 and "66%".
    host_.setProgressValue(static_cast<float>(pageStep) / static_cast<float>(scope_.pageTotal) * 100.0f);
    host_.setPercentText(std::to_string(pageStep * 100 / scope_.pageTotal) + "%");
    host_.setPercentVisible(true);
    host_.repaintPercent();
}

RunOutcome SearchRun::failed(Failure failure)
{
    // The status of this close is dropped so that the failure that ended the run is the one
    // reported.
    result_ = nullptr;
    (void)files_.closeAll();
    return RunOutcome{.end = RunEnd::Failed, .failure = std::move(failure), .matches = tally_.recorded()};
}

RunOutcome SearchRun::ended(RunEnd end)
{
    return RunOutcome{.end = end, .failure = std::nullopt, .matches = tally_.recorded()};
}

} // namespace morvane
