#include "engine/run/pageexaminer.h"

#include "engine/match/closingscan.h"
#include "engine/text/linesplitter.h"
#include "engine/text/textcase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace morvane {

void FoundLines::clear(bool withFacts)
{
    lines_.clear();
    lastAt_.clear();
    cuts_.clear();
    withFacts_ = withFacts;
    found_ = false;
}

void FoundLines::add(const HitLines::Line& line, std::string_view page, const LineFactRules& rules)
{
    Line& added = lines_.emplace_back(Line{line.start, line.end, line.held, 0, lastAt_.size(), cuts_.size()});
    // The facts are all a rule takes from the last occurrences.
    if (!withFacts_) {
        for (NeedleSet held = line.held; held != 0; held &= held - 1) {
            lastAt_.push_back(line.lastAt[std::countr_zero(held)]);
        }
        return;
    }
    const LineFacts facts =
        morvane::factsOf(page.substr(line.start, line.end - line.start), line.held, line.lastAt, rules);
    added.followed = facts.followed;
    for (std::size_t i = 0; i < rules.cuts.size(); ++i) {
        if (((line.held >> rules.cuts[i].marker) & 1u) != 0) {
            cuts_.push_back(facts.cuts[i]);
        }
    }
}

void FoundLines::lastAtOf(const Line& line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const
{
    std::size_t from = line.lastAtFrom;
    for (NeedleSet held = line.held; held != 0; held &= held - 1) {
        lastAt[static_cast<std::size_t>(std::countr_zero(held))] = lastAt_[from++];
    }
}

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

void LineFinder::find(std::string_view page, FoundLines& found, std::size_t from)
{
    found.clear(withFacts_);
    hitLines_.reset(page, from);
    for (std::span<const HitLines::Line> lines = hitLines_.nextLines(); !lines.empty(); lines = hitLines_.nextLines()) {
        for (const HitLines::Line& line : lines) {
            found.add(line, page, rules_);
        }
    }
    if (from == 0) {
        found.markFound();
    }
}

namespace {

// Where the line holding `position` of `page` starts, and where it ends, at its CR or the page's
// end; `position` holds no LF that belongs to a line end.
std::size_t lineStartAt(std::string_view page, std::size_t position)
{
    const void* cr = ::memrchr(page.data(), '\r', position);
    if (cr == nullptr) {
        return 0;
    }
    const std::size_t after = static_cast<std::size_t>(static_cast<const char*>(cr) - page.data()) + 1;
    return after < position && page[after] == '\n' ? after + 1 : after;
}

std::size_t lineEndAt(std::string_view page, std::size_t position)
{
    const void* cr = std::memchr(page.data() + position, '\r', page.size() - position);
    return cr == nullptr ? page.size() : static_cast<std::size_t>(static_cast<const char*>(cr) - page.data());
}

// The markers the quiet walk cannot look for across a page by themselves: one that holds a line
// end could stand across two lines there.
NeedleSet markersHoldingLineEnds(std::span<const Needle* const> markers)
{
    NeedleSet holding = 0;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (markers[i]->folded().find_first_of("\r\n") != std::string_view::npos) {
            holding |= NeedleSet{1} << i;
        }
    }
    return holding;
}

NeedleSet bit(std::size_t marker)
{
    return NeedleSet{1} << marker;
}

// One probe past the first byte of each of the (folded) markers, into `probes`, and how many: one
// for all where they hold the same byte at the same place (the least common such byte), so that a
// scan compares as few bytes as it can; else the least common byte of each.
std::size_t probesAfterTheFirstByte(std::span<const std::string_view> markers,
                                    std::array<ClosingScan::Probe, ClosingScan::kMaxMarkers>& probes)
{
    constexpr std::size_t kMostOffsets = UINT8_MAX + 1;
    const std::size_t shortest = std::min(std::ranges::min(markers, {}, &std::string_view::size).size(), kMostOffsets);
    std::array<char, kMostOffsets> shared{};
    std::array<std::size_t, kMostOffsets> offsets{};
    std::size_t sharedCount = 0;
    for (std::size_t offset = 1; offset < shortest; ++offset) {
        if (std::ranges::all_of(markers,
                                [&](std::string_view marker) { return marker[offset] == markers[0][offset]; })) {
            shared[sharedCount] = markers[0][offset];
            offsets[sharedCount++] = offset;
        }
    }
    if (sharedCount > 0) {
        probes[0] = probeAt(markers[0], offsets[rarestByteOffset(std::string_view(shared.data(), sharedCount))]);
        return 1;
    }
    for (std::size_t i = 0; i < markers.size(); ++i) {
        probes[i] = probeAt(markers[i], rarestOffsetAfterTheFirst(markers[i], kMostOffsets));
    }
    return markers.size();
}

} // namespace

PageExaminer::PageExaminer(ScopeRule& rule, LineWalk walk, LineFinder* finder)
    : rule_(rule),
      markers_(rule.markers()),
      factRules_(rule.factRules()),
      walksFoundLines_(finder != nullptr && linesToFind(rule, walk).has_value()),
      finder_(finder),
      holdingLineEnds_(walksFoundLines_ ? markersHoldingLineEnds(markers_) : 0)
{
}

std::optional<LineFactRules> PageExaminer::linesToFind(const ScopeRule& rule, LineWalk walk)
{
    const std::span<const Needle* const> markers = rule.markers();
    if (walk != LineWalk::TriggerLines || markers.empty() || !HitLines::canWalk(markers)) {
        return std::nullopt;
    }
    return rule.factRules();
}

Completion PageExaminer::examine(std::string_view listLine, const std::string& name, std::string_view contents,
                                 FoundLines& found)
{
    rule_.startPage(listLine);
    Completion done = walksFoundLines_ ? examineMarkedLines(name, contents, found) : examineEveryLine(name, contents);
    rule_.endPage();
    return done;
}

// Lines found ahead are used as they are; else a quiet page is shown what it asks for, and any
// other has its lines found here.
Completion PageExaminer::examineMarkedLines(const std::string& name, std::string_view page, FoundLines& found)
{
    if (!found.found()) {
        if (const std::optional<QuietPage> quietPage = rule_.quietPage();
            quietPage && findQuietLines(page, *quietPage, quiet_)) {
            if (Completion done = examineQuietLines(name, page, quiet_); done.failed()) {
                return done;
            }
            if (quiet_.settled == page.size()) {
                return {};
            }
            finder_->find(page, found, quiet_.settled);
            return examineFoundLines(name, page, found);
        }
        finder_->find(page, found);
    }
    return examineFoundLines(name, page, found);
}

// The facts of a line are found for the lines the rule is shown only, unless they were found with
// the lines, on another thread.
Completion PageExaminer::examineFoundLines(const std::string& name, std::string_view page, const FoundLines& found)
{
    // The triggers change only when the rule has examined a line.
    NeedleSet triggers = rule_.triggers();
    std::array<std::size_t, kMaxNeedleSet> lastAt{};
    for (const FoundLines::Line& line : found.lines()) {
        if ((line.held & triggers) == 0) {
            continue;
        }
        LineFacts facts;
        if (found.haveFacts()) {
            facts = found.factsOf(line, factRules_);
        } else {
            found.lastAtOf(line, lastAt);
            facts = factsOf(page.substr(line.start, line.end - line.start), line.held, lastAt.data(), factRules_);
        }
        if (Completion done = examineLine(name, page, line.start, line.end, line.held, facts); done.failed()) {
            return done;
        }
        triggers = rule_.triggers();
    }
    return {};
}

// Whether the page, which must hold no line with the search text, can be walked as `quietPage`
// asks, and its lines for that walk, into `quiet`. It cannot where a line the walk would not show
// might fail, nor where the page lacks the settler.
bool PageExaminer::findQuietLines(std::string_view page, const QuietPage& quietPage, QuietLines& quiet) const
{
    quiet.lines.clear();
    if (markers_[quietPage.text]->findIn(page) != kNotFound) {
        return false;
    }
    quiet.settled = page.size();
    if (quietPage.settler) {
        const Needle& settler = *markers_[*quietPage.settler];
        const bool holdsLineEnd = (holdingLineEnds_ & bit(*quietPage.settler)) != 0;
        const std::size_t last = holdsLineEnd ? kNotFound : settler.findLastIn(page);
        if (last == kNotFound) {
            return false;
        }
        quiet.settled = lineStartAt(page, last);
        // The settler's line is shown in a state the lines before may have left otherwise than the
        // whole walk would: it must not fail in either.
        if (!settledCutsClose(page.substr(0, lineEndAt(page, last)), quietPage.settledCuts)) {
            return false;
        }
    }
    for (std::size_t marker = 0; marker < markers_.size(); ++marker) {
        const bool last = (quietPage.lastLine & bit(marker)) != 0;
        const bool every = (quietPage.everyLine & bit(marker)) != 0;
        if ((last || every) && (holdingLineEnds_ & bit(marker)) != 0) {
            return false;
        }
        if (every) {
            addEveryLineOf(page, marker, quiet.settled, quiet);
        } else if (last && !addLastLinesOf(page, marker, quiet.settled, quiet)) {
            return false;
        }
    }
    std::sort(quiet.lines.begin(), quiet.lines.end());
    quiet.lines.erase(std::unique(quiet.lines.begin(), quiet.lines.end()), quiet.lines.end());
    return true;
}

// The last line before `end` that holds `marker`, into `quiet`, when each such line finds the
// closing texts of the marker's cuts after the marker's last occurrence in it; false when one does
// not. A marker without cuts is looked for from the page's end only.
bool PageExaminer::addLastLinesOf(std::string_view page, std::size_t marker, std::size_t end, QuietLines& quiet) const
{
    const Needle& needle = *markers_[marker];
    const std::string_view before = page.substr(0, end);
    const bool cut = std::any_of(factRules_.cuts.begin(), factRules_.cuts.end(),
                                 [&](const MarkerCut& markerCut) { return markerCut.marker == marker; });
    if (!cut) {
        if (const std::size_t last = needle.findLastIn(before); last != kNotFound) {
            quiet.lines.emplace_back(lineStartAt(page, last), lineEndAt(page, last));
        }
        return true;
    }
    // A cut takes the line from where it starts to the line's end: where the line starts is not
    // needed but for the last line.
    const auto closes = [&](std::size_t lastAt, std::size_t lineEnd) {
        const std::string_view upToTheLineEnd = page.substr(0, lineEnd);
        return std::ranges::all_of(factRules_.cuts, [&](const MarkerCut& markerCut) {
            return markerCut.marker != marker || markerCut.end != MarkerCut::End::LastClosing
                || cutAt(upToTheLineEnd, lastAt + needle.size() + markerCut.skip, *markerCut.closing).has_value();
        });
    };
    std::size_t lastAt = kNotFound;
    std::size_t lastEnd = 0;
    for (std::size_t at = needle.findIn(before); at != kNotFound;) {
        const std::size_t lineEnd = lineEndAt(page, at);
        std::size_t next = needle.findIn(before, at + 1);
        for (; next != kNotFound && next < lineEnd; next = needle.findIn(before, next + 1)) {
            at = next;
        }
        if (!closes(at, lineEnd)) {
            return false;
        }
        lastAt = at;
        lastEnd = lineEnd;
        at = next;
    }
    if (lastAt != kNotFound) {
        quiet.lines.emplace_back(lineStartAt(page, lastAt), lastEnd);
    }
    return true;
}

void PageExaminer::addEveryLineOf(std::string_view page, std::size_t marker, std::size_t end, QuietLines& quiet) const
{
    const Needle& needle = *markers_[marker];
    const std::string_view before = page.substr(0, end);
    std::size_t lineEnd = 0;
    for (std::size_t at = needle.findIn(before); at != kNotFound; at = needle.findIn(before, at + 1)) {
        if (at >= lineEnd) {
            lineEnd = lineEndAt(page, at);
            quiet.lines.emplace_back(lineStartAt(page, at), lineEnd);
        }
    }
}

// Whether every line of `settled` that holds the marker of one of `cuts` finds that cut's closing
// text, told by one scan for all of them; a cut the scan cannot tell for counts as open: one that
// does not end at the last of a single byte without capitals that begins its marker and stands
// nowhere else in it, from the marker's end on.
bool PageExaminer::settledCutsClose(std::string_view settled, std::span<const std::size_t> cuts) const
{
    if (cuts.empty()) {
        return true;
    }
    if (cuts.size() > ClosingScan::kMaxMarkers) {
        return false;
    }
    const auto closingOf = [&](std::size_t cut) { return factRules_.cuts[cut].closing->folded(); };
    const unsigned char closing = static_cast<unsigned char>(closingOf(cuts.front())[0]);
    std::array<std::string_view, ClosingScan::kMaxMarkers> markers{};
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const MarkerCut& cut = factRules_.cuts[cuts[i]];
        markers[i] = markers_[cut.marker]->folded();
        if (cut.end != MarkerCut::End::LastClosing || cut.skip != 0 || closingOf(cuts[i]).size() != 1
            || static_cast<unsigned char>(closingOf(cuts[i])[0]) != closing || capitalBits(closing) != 0
            || markers[i].empty() || static_cast<unsigned char>(markers[i][0]) != closing
            || markers[i].find(static_cast<char>(closing), 1) != std::string_view::npos) {
            return false;
        }
    }
    std::array<ClosingScan::Probe, ClosingScan::kMaxMarkers> probes{};
    const std::size_t count = probesAfterTheFirstByte(std::span(markers.data(), cuts.size()), probes);
    return !ClosingScan(closing, std::span(probes.data(), count)).mayLeaveOpen(settled);
}

Completion PageExaminer::examineQuietLines(const std::string& name, std::string_view page, const QuietLines& quiet)
{
    NeedleSet triggers = rule_.triggers();
    std::array<std::size_t, kMaxNeedleSet> lastAt{};
    for (const auto& [start, end] : quiet.lines) {
        const std::string_view line = page.substr(start, end - start);
        const NeedleSet held = markersIn(line, lastAt);
        if ((held & triggers) == 0) {
            continue;
        }
        if (Completion done = examineLine(name, page, start, end, held, factsOf(line, held, lastAt.data(), factRules_));
            done.failed()) {
            return done;
        }
        triggers = rule_.triggers();
    }
    return {};
}

Completion PageExaminer::examineEveryLine(const std::string& name, std::string_view page)
{
    LineSplitter lines(page);
    while (!lines.atEnd()) {
        const std::size_t start = lines.position();
        const std::string_view line = lines.next();
        std::array<std::size_t, kMaxNeedleSet> lastAt{};
        const NeedleSet held = markersIn(line, lastAt);
        const LineFacts facts = factsOf(line, held, lastAt.data(), factRules_);
        if (Completion done = examineLine(name, page, start, start + line.size(), held, facts); done.failed()) {
            return done;
        }
    }
    return {};
}

Completion PageExaminer::examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                                     NeedleSet held, const LineFacts& facts)
{
    const PageLine line(page.substr(start, end - start), held, facts);
    if (const LineVerdict fault = rule_.examine(line)) {
        return malformedLine(name, page, start, *fault);
    }
    return {};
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
