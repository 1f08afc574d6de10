#pragma once

#include "engine/hitlines.h"
#include "engine/matcher.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace morvane {

// One line of a catalogue page as a rule sees it: its bytes, which of the rule's markers it holds
// (most lines are settled by their markers alone), and where their last occurrences start.
class PageLine final {
public:
    // `lastAt`, by marker: where the marker's last occurrence starts, from the line's start; only
    // the entries of the markers held count.
    PageLine(std::string_view raw, NeedleSet held, const std::size_t* lastAt)
        : raw_(raw),
          held_(held),
          lastAt_(lastAt)
    {
    }

    std::string_view raw() const { return raw_; }

    // Whether the line holds the rule's marker number `marker`, ignoring letter case.
    bool holds(std::size_t marker) const { return ((held_ >> marker) & 1u) != 0; }

    // Where the last occurrence of the marker number `marker`, which the line holds, starts.
    std::size_t lastAt(std::size_t marker) const { return lastAt_[marker]; }

private:
    std::string_view raw_;
    NeedleSet held_;
    const std::size_t* lastAt_;
};

// Does the line hold `needle` anywhere, ignoring letter case? For texts that are not among the
// rule's markers.
bool contains(const PageLine& line, const Needle& needle);

// Whether the line holds the rule's marker number `marker`, `markerText`, with one of `followers`
// (none empty) right after it somewhere: a marker text followed by another text, as a cell followed by its
// first words. The marker's last occurrence, which the line knows, settles most lines.
bool followedSomewhere(const PageLine& line, std::size_t marker, const Needle& markerText,
                       std::span<const Needle> followers);
inline bool holdsFollowedBy(const PageLine& line, std::size_t marker, const Needle& markerText,
                            std::span<const Needle> followers)
{
    // Inline, as most lines a rule is shown do not hold the marker.
    return line.holds(marker) && followedSomewhere(line, marker, markerText, followers);
}

// The cut of the page-line rules (matcher.h) from the rule's marker number `marker`, `markerText`,
// which the line holds: its last occurrence is known, so only the closing text is looked for.
std::optional<std::string_view> cut(const PageLine& line, std::size_t marker, const Needle& markerText,
                                    std::size_t skip, const Needle& closing);

// A page line that breaks the markup: a marker without the closing text that must follow it.
struct LineFault {
    std::string_view missingText;
};
using LineVerdict = std::optional<LineFault>;

// The line rule of one search scope: it examines the lines of every listed page and reports what it
// finds to the printer it was made with; it never writes the page itself.
class ScopeRule {
public:
    ScopeRule() = default;
    virtual ~ScopeRule() = default;
    // A rule's markers point into the rule itself.
    ScopeRule(const ScopeRule&) = delete;
    ScopeRule& operator=(const ScopeRule&) = delete;

    // A listed page begins; `listLine` names it as the file list does.
    virtual void startPage(std::string_view listLine) { (void)listLine; }
    virtual LineVerdict examine(const PageLine& line) = 0;

    // The texts the run looks for in every line, all at once over the whole page, so that each line
    // tells which of them it holds (PageLine::holds); at most kMaxNeedleSet. A rule without markers
    // is shown every line.
    virtual std::span<const Needle* const> markers() const { return {}; }

    // The markers of which every line that can change anything, with the rule as it stands, holds at
    // least one: the rule is shown only such lines. Asked again before every line, as what matters
    // changes with the rule's state (inside a table or outside it).
    virtual NeedleSet triggers() const { return 0; }
};

} // namespace morvane
