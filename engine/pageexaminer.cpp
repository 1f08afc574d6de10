#include "engine/pageexaminer.h"

#include "engine/linesplitter.h"

#include <bit>

namespace morvane {

void FoundLines::clear()
{
    lines_.clear();
    lastAt_.clear();
}

void FoundLines::add(const HitLines::Line& line)
{
    lines_.push_back({line.start, line.end, line.held, lastAt_.size()});
    for (NeedleSet held = line.held; held != 0; held &= held - 1) {
        lastAt_.push_back(line.lastAt[std::countr_zero(held)]);
    }
}

void FoundLines::lastAtOf(const Line& line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const
{
    std::size_t from = line.lastAtFrom;
    for (NeedleSet held = line.held; held != 0; held &= held - 1) {
        lastAt[static_cast<std::size_t>(std::countr_zero(held))] = lastAt_[from++];
    }
}

LineFinder::LineFinder(std::span<const Needle* const> markers)
    : hitLines_(markers)
{
}

void LineFinder::find(std::string_view page, FoundLines& found)
{
    found.clear();
    hitLines_.reset(page);
    for (std::span<const HitLines::Line> lines = hitLines_.nextLines(); !lines.empty(); lines = hitLines_.nextLines()) {
        for (const HitLines::Line& line : lines) {
            found.add(line);
        }
    }
}

PageExaminer::PageExaminer(ScopeRule& rule, LineWalk walk)
    : rule_(rule),
      markers_(rule.markers()),
      walksFoundLines_(walk == LineWalk::TriggerLines && !markers_.empty() && HitLines::canWalk(markers_))
{
}

std::optional<std::span<const Needle* const>> PageExaminer::markersToFind() const
{
    if (!walksFoundLines_) {
        return std::nullopt;
    }
    return markers_;
}

Status PageExaminer::examine(std::string_view listLine, const std::string& name, std::string_view contents,
                             const FoundLines& found)
{
    rule_.startPage(listLine);
    return walksFoundLines_ ? examineFoundLines(name, contents, found) : examineEveryLine(name, contents);
}

Status PageExaminer::examineFoundLines(const std::string& name, std::string_view page, const FoundLines& found)
{
    // The triggers change only when the rule has examined a line.
    NeedleSet triggers = rule_.triggers();
    std::array<std::size_t, kMaxNeedleSet> lastAt{};
    for (const FoundLines::Line& line : found.lines()) {
        if ((line.held & triggers) == 0) {
            continue;
        }
        found.lastAtOf(line, lastAt);
        if (Status status = examineLine(name, page, line.start, line.end, line.held, lastAt.data())) {
            return status;
        }
        triggers = rule_.triggers();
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
        if (Status status = examineLine(name, page, start, start + line.size(), held, lastAt.data())) {
            return status;
        }
    }
    return std::nullopt;
}

Status PageExaminer::examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                                 NeedleSet held, const std::size_t* lastAt)
{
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
        lastAt[i] = markers_[i]->findLastIn(line);
        if (lastAt[i] != kNotFound) {
            held |= NeedleSet{1} << i;
        }
    }
    return held;
}

} // namespace morvane
