/*
 * Collects the marker-holding lines of a page and shows them to a scope's rule until one proves
 * malformed. LineFinder fills a FoundLines, either with finished facts or with the last marker
 * positions from which PageExaminer works them out later. When the rule's lines can't be found
 * that way, PageExaminer splits the page itself and shows every line. Markers are known throughout
 * by their index, which is also their bit in a NeedleSet.
 */
#include "engine/pageexaminer.h"

#include "engine/linesplitter.h"

#include <bit>

namespace morvane {

// The form chosen here holds for all lines added until the next clear, since add and the readers
// both depend on it.
void FoundLines::clear(bool withFacts)
{
    lines_.clear();
    lastAt_.clear();
    cuts_.clear();
    withFacts_ = withFacts;
}

void FoundLines::add(const HitLines::Line& line, std::string_view page, const LineFactRules& rules)
{
    // The current sizes of the two shared lists mark where this line's entries begin; they must be
    // taken before anything is pushed.
    Line& added = lines_.emplace_back(Line{line.start, line.end, line.held, 0, lastAt_.size(), cuts_.size()});
    // The facts are all a rule takes from the last occurrences.
    if (!withFacts_) {
        // Each round drops the lowest set bit, so positions are stored in marker order: held
        // 0b1010 stores those of markers 1 and 3. No count is needed, as held tells it.
        for (NeedleSet held = line.held; held != 0; held &= held - 1) {
            lastAt_.push_back(line.lastAt[std::countr_zero(held)]);
        }
        return;
    }
    const LineFacts facts =
        morvane::factsOf(page.substr(line.start, line.end - line.start), line.held, line.lastAt, rules);
    added.followed = facts.followed;
    for (std::size_t i = 0; i < rules.cuts.size(); ++i) {
        // Only cuts whose marker is held are stored. With cut markers 0, 2, 2 and held 0b100, two
        // entries are pushed, for cuts 1 and 2.
        if (((line.held >> rules.cuts[i].marker) & 1u) != 0) {
            cuts_.push_back(facts.cuts[i]);
        }
    }
}

// Reverses the packing done by add without facts. Entries of markers not held keep their old
// values, so read `lastAt` only together with `held`.
void FoundLines::lastAtOf(const Line& line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const
{
    std::size_t from = line.lastAtFrom;
    for (NeedleSet held = line.held; held != 0; held &= held - 1) {
        lastAt[static_cast<std::size_t>(std::countr_zero(held))] = lastAt_[from++];
    }
}

// Needs the same rules as add, in the same order, since the stored cuts don't say which rule they
// belong to. Cuts whose marker is not held stay as LineFacts initializes them.
LineFacts FoundLines::factsOf(const Line& line, const LineFactRules& rules) const
{
    LineFacts facts;
    facts.followed = line.followed;
    std::size_t from = line.cutsFrom;
    for (std::size_t i = 0; i < rules.cuts.size(); ++i) {
        if (((line.held >> rules.cuts[i].marker) & 1u) != 0) {
            facts.cuts[i] = cuts_[from++];
        }
    }
    return facts;
}

LineFinder::LineFinder(const LineFactRules& rules, bool withFacts)
    : rules_(rules),
      withFacts_(withFacts),
      hitLines_(rules.markers)
{
}

void LineFinder::find(std::string_view page, FoundLines& found)
{
    found.clear(withFacts_);
    hitLines_.reset(page);
    // Lines come in batches, and an empty batch means the page is done.
    for (std::span<const HitLines::Line> lines = hitLines_.nextLines(); !lines.empty(); lines = hitLines_.nextLines()) {
        for (const HitLines::Line& line : lines) {
            found.add(line, page, rules_);
        }
    }
}

PageExaminer::PageExaminer(ScopeRule& rule, LineWalk walk)
    : rule_(rule),
      markers_(rule.markers()),
      factRules_(rule.factRules()),
      walksFoundLines_(walk == LineWalk::TriggerLines && !markers_.empty() && HitLines::canWalk(markers_))
{
}

// With nullopt, examine does not look at its `found` argument; otherwise `found` must have been
// filled for the same page with these rules.
std::optional<LineFactRules> PageExaminer::linesToFind() const
{
    if (!walksFoundLines_) {
        return std::nullopt;
    }
    return factRules_;
}

Status PageExaminer::examine(std::string_view listLine, const std::string& name, std::string_view contents,
                             const FoundLines& found)
{
    rule_.startPage(listLine);
    Status status = walksFoundLines_ ? examineFoundLines(name, contents, found) : examineEveryLine(name, contents);
    // Reached after a malformed line too, so each startPage is paired with an endPage before the
    // status is returned.
    rule_.endPage();
    return status;
}

// The facts of a line are found for the lines the rule is shown only, unless they were found with
// the lines, on another thread.
Status PageExaminer::examineFoundLines(const std::string& name, std::string_view page, const FoundLines& found)
{
    // The triggers change only when the rule has examined a line.
    NeedleSet triggers = rule_.triggers();
    std::array<std::size_t, kMaxNeedleSet> lastAt{};
    for (const FoundLines::Line& line : found.lines()) {
        // Held 0b011 with triggers 0b100 is passed over without working out any facts.
        if ((line.held & triggers) == 0) {
            continue;
        }
        LineFacts facts;
        // Either form can arrive, depending on how the finder was made; the rule gets its facts
        // both ways.
        if (found.haveFacts()) {
            facts = found.factsOf(line, factRules_);
        } else {
            found.lastAtOf(line, lastAt);
            facts = factsOf(page.substr(line.start, line.end - line.start), line.held, lastAt.data(), factRules_);
        }
        if (Status status = examineLine(name, page, line.start, line.end, line.held, facts)) {
            return status;
        }
        // Examining a line may change what the rule waits for, so the next line is tested against
        // the new triggers.
        triggers = rule_.triggers();
    }
    return std::nullopt;
}

Status PageExaminer::examineEveryLine(const std::string& name, std::string_view page)
{
    LineSplitter lines(page);
    while (!lines.atEnd()) {
        // Taken before next(), which moves the position past the line.
        const std::size_t start = lines.position();
        const std::string_view line = lines.next();
        std::array<std::size_t, kMaxNeedleSet> lastAt{};
        const NeedleSet held = markersIn(line, lastAt);
        const LineFacts facts = factsOf(line, held, lastAt.data(), factRules_);
        if (Status status = examineLine(name, page, start, start + line.size(), held, facts)) {
            return status;
        }
    }
    return std::nullopt;
}

Status PageExaminer::examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                                 NeedleSet held, const LineFacts& facts)
{
    const PageLine line(page.substr(start, end - start), held, facts);
    // A verdict that holds a fault ends the page; the line number is worked out only then.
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
    // Bit i stands for marker i, so there may be no more markers than `lastAt` has entries. The
    // bit is shifted as a NeedleSet so that high indexes fit.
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
