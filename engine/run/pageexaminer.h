#pragma once

#include "engine/files/failure.h"
#include "engine/match/hitlines.h"
#include "engine/scopes/scoperule.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

// Which lines of a page a rule is shown.
enum class LineWalk {
    TriggerLines, // only the lines that hold one of the rule's triggers, found across the whole page
    EveryLine,    // every line, its markers looked for in it alone: the same ending, the slow way
};

// The lines of one page that hold at least one of a rule's markers, in page order, each with the
// markers it holds, where their last occurrences start and, when they were found with it, its
// facts: what a walk across the page finds, kept so that the rule can be shown them later, on
// another thread.
class FoundLines final {
public:
    struct Line {
        std::size_t start;
        std::size_t end; // one past the line's last byte
        NeedleSet held;
        std::uint32_t followed; // the facts' follower tests
        std::size_t lastAtFrom; // where the line's last occurrences start in lastAt_, by marker held, without facts
        std::size_t cutsFrom;   // where its cuts start in cuts_, by cut of a marker held
    };

    void clear(bool withFacts);
    void add(const HitLines::Line& line, std::string_view page, const LineFactRules& rules);
    // Whether they are the lines of a whole page: true once a LineFinder found them across one,
    // until they are cleared.
    bool found() const { return found_; }
    void markFound() { found_ = true; }

    std::span<const Line> lines() const { return lines_; }
    bool haveFacts() const { return withFacts_; }
    // Where the last occurrences of the markers `line` holds start, by marker, into `lastAt`, unless
    // haveFacts().
    void lastAtOf(const Line& line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const;
    // The facts found with `line`, by `rules`, when haveFacts().
    LineFacts factsOf(const Line& line, const LineFactRules& rules) const;

private:
    std::vector<Line> lines_;
    std::vector<std::size_t> lastAt_;  // for each line, one entry per marker it holds, in marker order
    std::vector<LineFacts::Cut> cuts_; // for each line, one entry per cut of a marker it holds
    bool withFacts_ = false;
    bool found_ = false;
};

// Finds the lines of pages that hold a rule's markers, on any thread, with their facts when asked:
// each thread has a finder of its own, and the rule's markers, cuts and follower tests must
// outlive it.
class LineFinder final {
public:
    LineFinder(const LineFactRules& rules, bool withFacts);

    // The lines of `page` from `from` on, which starts one of its lines.
    void find(std::string_view page, FoundLines& found, std::size_t from = 0);

private:
    LineFactRules rules_;
    bool withFacts_;
    HitLines hitLines_;
};

// Shows a scope's rule the lines of one page after another, each line with the rule's markers it
// holds. A rule without markers is shown every line, whatever the walk. Where the rule is shown the
// lines that hold its triggers, they are found across the whole page, by the examiner's finder or
// ahead of it; but a page that does not hold the search text is shown only the few lines the rule's
// quiet page asks for, found marker by marker, unless a line among the others might fail.
class PageExaminer final {
public:
    // `finder`, which must outlive the examiner, finds the lines of linesToFind(rule, walk) when
    // there are any, and may be null only when there are none.
    PageExaminer(ScopeRule& rule, LineWalk walk, LineFinder* finder);

    // The rules of the lines to be found across each page before it is examined; none when the
    // examiner looks for the markers in every line itself.
    static std::optional<LineFactRules> linesToFind(const ScopeRule& rule, LineWalk walk);

    // The page `contents`, listed as `listLine` and opened as `name`, which a malformed line's
    // failure names. `found` holds its lines for linesToFind() when they were found ahead; else the
    // examiner finds them there when it needs them.
    Completion examine(std::string_view listLine, const std::string& name, std::string_view contents,
                       FoundLines& found);

private:
    // The lines a quiet page asks to be shown, in page order, and where the lines shown as on any
    // page begin.
    struct QuietLines {
        std::vector<std::pair<std::size_t, std::size_t>> lines; // start and end of each
        std::size_t settled;
    };

    Completion examineMarkedLines(const std::string& name, std::string_view page, FoundLines& found);
    Completion examineFoundLines(const std::string& name, std::string_view page, const FoundLines& found);
    Completion examineEveryLine(const std::string& name, std::string_view page);
    Completion examineQuietLines(const std::string& name, std::string_view page, const QuietLines& quiet);
    bool findQuietLines(std::string_view page, const QuietPage& quietPage, QuietLines& quiet) const;
    bool addLastLinesOf(std::string_view page, std::size_t marker, std::size_t end, QuietLines& quiet) const;
    void addEveryLineOf(std::string_view page, std::size_t marker, std::size_t end, QuietLines& quiet) const;
    bool settledCutsClose(std::string_view settled, std::span<const std::size_t> cuts) const;
    Completion examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                           NeedleSet held, const LineFacts& facts);
    static Failure malformedLine(const std::string& name, std::string_view page, std::size_t start,
                                 const LineFault& fault);
    NeedleSet markersIn(std::string_view line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const;

    ScopeRule& rule_;
    std::span<const Needle* const> markers_;
    LineFactRules factRules_;
    bool walksFoundLines_;
    LineFinder* finder_;
    NeedleSet holdingLineEnds_; // markers the quiet walk cannot look for across a page
    QuietLines quiet_;          // the room of the last quiet page's lines, kept for the next
};

} // namespace morvane
