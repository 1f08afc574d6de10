#pragma once

#include "engine/match/hitlines.h"
#include "engine/match/matcher.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace morvane {

// A text a rule cuts from every line that holds one of its markers, from the marker's last
// occurrence: found with the line, before the rule sees it and perhaps on another thread, so that
// the rule need not read the line again (PageLine::cut).
struct MarkerCut {
    enum class End {
        LastClosing,        // up to the last occurrence of `closing` after it; none when it is missing
        FirstClosingOrLine, // up to the first occurrence of `closing` after it, else the line's end
    };

    std::size_t marker;
    std::size_t skip; // characters after the marker's end where the cut starts
    const Needle* closing;
    End end = End::LastClosing;
};

// Whether one of a rule's markers stands, somewhere in a line, right before one of `followers`
// (none empty): found with the line, as its cuts are (PageLine::followed).
struct MarkerFollowers {
    std::size_t marker;
    std::span<const Needle> followers;
};

inline constexpr std::size_t kMaxLineCuts = 8;
inline constexpr std::size_t kMaxLineFollowers = 8;

// What is found of a line for its rule besides its markers, by the number of each cut and of each
// follower test among the rule's; only those of the markers the line holds count.
struct LineFacts {
    // Offsets in a line: a page, and so a line, is smaller than the largest of them.
    struct Cut {
        static constexpr std::uint32_t kMissing = UINT32_MAX;
        std::uint32_t start = 0;
        std::uint32_t size = kMissing; // kMissing: the closing text is missing
    };
    std::array<Cut, kMaxLineCuts> cuts{};
    std::uint32_t followed = 0; // bit k: the follower test k holds
};

// The rule's cuts and follower tests, with its markers: what finding a line's facts needs.
struct LineFactRules {
    std::span<const Needle* const> markers;
    std::span<const MarkerCut> cuts;
    std::span<const MarkerFollowers> followers;
};

// The facts of the line `line`, which holds the markers `held`, whose last occurrences start at
// `lastAt` (by marker), by `rules`.
LineFacts factsOf(std::string_view line, NeedleSet held, const std::size_t* lastAt, const LineFactRules& rules);

// One line of a catalogue page as a rule sees it: its bytes, which of the rule's markers it holds
// (most lines are settled by their markers alone), and what was cut from it and found in it.
class PageLine final {
public:
    PageLine(std::string_view raw, NeedleSet held, const LineFacts& facts)
        : raw_(raw),
          held_(held),
          facts_(facts)
    {
    }

    std::string_view raw() const { return raw_; }

    // Whether the line holds the rule's marker number `marker`, ignoring letter case.
    bool holds(std::size_t marker) const { return ((held_ >> marker) & 1u) != 0; }

    // The rule's cut number `cut`, from a line that holds its marker; none when the closing text
    // it ends at is missing.
    std::optional<std::string_view> cut(std::size_t cut) const
    {
        const LineFacts::Cut& found = facts_.cuts[cut];
        if (found.size == LineFacts::Cut::kMissing) {
            return std::nullopt;
        }
        return raw_.substr(found.start, found.size);
    }

    // Whether the rule's follower test number `test` holds in the line.
    bool followed(std::size_t test) const { return ((facts_.followed >> test) & 1u) != 0; }

private:
    std::string_view raw_;
    NeedleSet held_;
    const LineFacts& facts_;
};

// Does the line hold `needle` anywhere, ignoring letter case? For texts that are not among the
// rule's markers.
bool contains(const PageLine& line, const Needle& needle);

// A page line that breaks the markup: a marker without the closing text that must follow it.
struct LineFault {
    std::string_view missingText;
};
using LineVerdict = std::optional<LineFault>;

// What a page none of whose lines holds the search text asks of a rule, as the rule stands when the
// page begins (ScopeRule::quietPage): few of its lines can change anything then, and of some of those
// only the last one counts. The markers named hold no line end.
struct QuietPage {
    std::size_t text; // the marker that is the search text

    // Every line that holds one of these is shown to the rule.
    NeedleSet everyLine = 0;
    // Of the lines that hold one of these, only the last one holding each is shown: what such a line
    // leaves depends on nothing but the line, and the next such line overwrites it. The cuts of such a
    // marker must still find their closing text on every line, since one that does not fails the run.
    NeedleSet lastLine = 0;

    // A marker whose last line on the page leaves the rule as it would be whatever the lines before it
    // did, but for what the markers above leave: that line and the lines after it are shown as on any
    // page, and before it only the lines the markers above ask for. The cuts in `settledCuts` must find
    // their closing text on every line up to that one that holds their marker, as the lines before it
    // are not shown, and it is shown to the rule in a state they may have left otherwise.
    std::optional<std::size_t> settler{};
    std::span<const std::size_t> settledCuts{};
};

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

    // What the rule cuts from and tests in the lines it is shown, at most kMaxLineCuts and
    // kMaxLineFollowers, each of a marker of its own.
    virtual std::span<const MarkerCut> cuts() const { return {}; }
    virtual std::span<const MarkerFollowers> followers() const { return {}; }

    // The page's lines are all shown: what the rule keeps of them must be its own from now on, as
    // the page's bytes go.
    virtual void endPage() {}

    // The markers, cuts and follower tests, for finding lines' facts.
    LineFactRules factRules() const { return {markers(), cuts(), followers()}; }

    // What a page without the search text asks of the rule as it stands now, asked when a page
    // begins; none when such a page asks as much as any other. The rule is then shown only the lines
    // it asks for, and ends the page exactly as it would have been shown every line that holds one of
    // its triggers.
    virtual std::optional<QuietPage> quietPage() const { return std::nullopt; }

    // A page may be examined ahead of the run by another rule of the same scope and text, started
    // in a new rule's state, which reports to a printer of its own. When that rule finds no fault
    // and everything it reported depended on the page alone (reportsOnItsPage, asked at each
    // report), and the run's rule stands as a new one does (standsNew) when it reaches the page,
    // the run's rule has the same reports made again and takes the state the page left the other
    // in (takeOver), in place of examining the page. All a rule's state is then either the same as
    // in a new rule, or taken over where the page sets it (the last band section, the last title),
    // or kept as it was where the page does not, which only a report can have read.
    virtual bool standsNew() const { return false; }
    virtual bool reportsOnItsPage() const { return false; }
    virtual void takeOver(const ScopeRule& ahead) { (void)ahead; }
    // Puts the rule back in the state of a new one, for the next page examined ahead.
    virtual void restart() {}
};

} // namespace morvane
