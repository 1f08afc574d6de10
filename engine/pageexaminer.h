#pragma once

#include "engine/failure.h"
#include "engine/hitlines.h"
#include "engine/scoperule.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// Which lines of a page a rule is shown.
enum class LineWalk {
    TriggerLines, // only the lines that hold one of the rule's triggers, found across the whole page
    EveryLine,    // every line, its markers looked for in it alone: the same ending, the slow way
};

// Shows a scope's rule the lines of one page after another, each line with the rule's markers it
// holds. A rule without markers is shown every line, whatever the walk.
class PageExaminer final {
public:
    PageExaminer(ScopeRule& rule, LineWalk walk);

    // The page `contents`, listed as `listLine` and opened as `name`, which a malformed line's
    // failure names.
    Status examine(std::string_view listLine, const std::string& name, std::string_view contents);

private:
    Status examineTriggerLines(const std::string& name, std::string_view page);
    Status examineEveryLine(const std::string& name, std::string_view page);
    Status examineLine(const std::string& name, std::string_view page, std::size_t start, std::size_t end,
                       NeedleSet held, const std::size_t* lastAt);
    static Failure malformedLine(const std::string& name, std::string_view page, std::size_t start,
                                 const LineFault& fault);
    NeedleSet markersIn(std::string_view line, std::array<std::size_t, kMaxNeedleSet>& lastAt) const;

    ScopeRule& rule_;
    std::span<const Needle* const> markers_;
    std::optional<HitLines> hitLines_; // for the trigger lines, when the rule has markers a walk can find
};

} // namespace morvane
