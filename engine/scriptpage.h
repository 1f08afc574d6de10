#pragma once

#include "engine/resultpage.h"
#include "engine/scriptmatches.h"
#include "engine/textfile.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

struct SearchText;

// One choice of the sort form: the radio button's value and the text beside it.
struct SortOption {
    std::string_view value;
    std::string_view label;
};

// What sets one script page apart from the other.
struct ScriptPageLayout {
    const PageVariant& page;
    std::array<std::string_view, kScriptFields> fields; // names of the result() fields, in argument order
    std::string_view scopeName;                         // the scope as the sorted view's summary names it
    std::span<const std::string_view> sortBranches;     // the four sort branches of sortIt(), line by line
    std::array<SortOption, 4> options;                  // the first one starts checked
};

// The last line of every sort branch: the sorted view's footer. Its Back link reloads the page,
// since the sorted view replaces the static list without leaving an entry in the history.
inline constexpr std::string_view kSortedViewFooter =
    R"js(    resultstring += "</font> </td>  </tr></table><P><a href=\"javascript:location.reload()\"><img src=\"prev.gif\" width=\"30\" height=\"30\" align=\"bottom\" alt=\"Previous Results\" border=\"0\"> <font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">Back</font></a></BODY></HTML>";)js";

// `value` made safe inside a double-quoted string of the page script: backslash, double quote,
// "<" (so that no value can close the script) and line feed are escaped.
std::string scriptStringEscaped(std::string_view value);

// The same, appended to `out`.
void appendScriptStringEscaped(std::string& out, std::string_view value);

// Writes a result page whose head holds the matches as script objects and a function that
// rebuilds the page sorted by one of four orders. It only formats what the scope hands it.
class ScriptPage final {
public:
    ScriptPage(LineSink& out, const ScriptPageLayout& layout, const SearchText& text);

    // Everything before the first match: the title, the style sheet and the script's constructor.
    void writeHead();

    // The rest, once every match is known: one script object per match, the sort function, the
    // body head, the static list, the sort form from six matches on, and the closing lines.
    void writeRest(const ScriptMatches& matches, bool anyMatch);

private:
    void writeResultLines(const ScriptMatches& matches);
    void writeSortFunction();
    void writeSortForm();

    LineSink& out_;
    const ScriptPageLayout& layout_;
    const SearchText& text_;
    ResultPage page_;
};

} // namespace morvane
