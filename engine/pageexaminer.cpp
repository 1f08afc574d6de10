/*
 * Takes one page at a time and feeds its lines to the rule, stopping at the first line the rule
 * finds fault with. There are two ways through a page: a walk that visits just the lines holding
 * markers, or a split into every line with the markers looked for in each. Both end in
 * examineLine, which hands over the line, its marker bits and their last positions, and turns a
 * fault into a Failure. The rule keeps its state between lines, so a page's lines must reach it in
 * page order.
 */
#include "engine/pageexaminer.h"

#include "engine/linesplitter.h"

namespace morvane {

PageExaminer::PageExaminer(ScopeRule& rule, LineWalk walk)
    : rule_(rule),
      markers_(rule.markers())
{
    // An empty marker makes canWalk refuse, and the page is then split into every line even though
    // TriggerLines was asked for.
    if (walk == LineWalk::TriggerLines && !markers_.empty() && HitLines::canWalk(markers_)) {
        hitLines_.emplace(markers_);
    }
}

Status PageExaminer::examine(std::string_view listLine, const std::string& name, std::string_view contents)
{
    // Comes before either walk, as the trigger walk asks the rule for its triggers before showing
    // it a line.
    rule_.startPage(listLine);
    return hitLines_ ? examineTriggerLines(name, contents) : examineEveryLine(name, contents);
}

Status PageExaminer::examineTriggerLines(const std::string& name, std::string_view page)
{
    hitLines_->reset(page);
    // The triggers change only when the rule has examined a line.
    NeedleSet triggers = rule_.triggers();
    for (std::span<const HitLines::Line> lines = hitLines_->nextLines(); !lines.empty();
         lines = hitLines_->nextLines()) {
        for (const HitLines::Line& line : lines) {
            // Both sets number the markers alike: a line holding markers 0 and 2 has 0b101, and
            // with triggers 0b010 the rule never sees it.
            if ((line.held & triggers) == 0) {
                continue;
            }
            if (Status status = examineLine(name, page, line.start, line.end, line.held, line.lastAt)) {
                return status;
            }
            // Read again within the batch: its lines were gathered for any marker they hold, so a
            // changed set already decides about the next one.
            triggers = rule_.triggers();
        }
    }
    return std::nullopt;
}

Status PageExaminer::examineEveryLine(const std::string& name, std::string_view page)
{
    LineSplitter lines(page);
    while (!lines.atEnd()) {
        const std::size_t start = lines.position();
        const std::string_view line = lines.next();
        std::array<std::size_t, kMaxNeedleSet> lastAt{};
        const NeedleSet held = markersIn(line, lastAt);
        // The end leaves out the CR and LF, as HitLines::Line::end does, so the rule gets the same
        // text from either walk.
        if (Status status = examineLine(name, page, start, start + line.size(), held, lastAt.data())) {
            return status;
        }
    }
    return std::nullopt;
}

Status PageExaminer::examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                                 NeedleSet held, const std::size_t* lastAt)
{
    // The positions belong to the walker's current batch or to the caller's local array, so they
    // are good only while this line is examined.
    const PageLine line(page.substr(start, end - start), held, lastAt);
    if (const LineVerdict fault = rule_.examine(line)) {
        return malformedLine(name, page, start, *fault);
    }
    return std::nullopt;
}

// Apart from examineLine, which every line shown goes through.
Failure PageExaminer::malformedLine(const std::string& name, std::string_view page, std::size_t start,
                                    const LineFault& fault)
{
    return Failure{.kind = FailureKind::MalformedLine,
                   .file = name,
                   .line = lineNumberAt(page, start),
                   .missingText = std::string(fault.missingText)};
}

// Each marker looked for in the line on its own, the plain way, with no walk across the page; the
// last occurrences of those held into `lastAt`.
NeedleSet PageExaminer::markersIn(std::string_view line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const
{
    NeedleSet held = 0;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        // A marker not in the line leaves kNotFound here and its bit clear.
        lastAt[i] = markers_[i]->findLastIn(line);
        if (lastAt[i] != kNotFound) {
            held |= NeedleSet{1} << i;
        }
    }
    return held;
}

} // namespace morvane
