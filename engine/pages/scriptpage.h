#pragma once

#include "engine/pages/printer.h"
#include "engine/pages/resultpage.h"
#include "engine/pages/textlist.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// One choice of the sort form: the radio button's value and the text beside it.
struct SortOption {
    std::string_view value;
    std::string_view label;
};

// What sets one script page apart from the other. The sorted view names the scope as the page's
// summary does.
struct ScriptPageLayout {
    std::array<std::string_view, kScriptFields> fields; // names of the result() fields, in argument order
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
// rebuilds the page sorted by one of four orders, on the lines every result page shares. It only
// formats what the printer hands it.
class ScriptPage final {
public:
    ScriptPage(ResultPage& page, const ScriptPageLayout& layout);

    // Everything before the first match: the title, the style sheet and the script's constructor.
    void writeHead();

    // The rest, once every match is known: one script object per match (`values` holds
    // kScriptFields of them for each), the sort function, the body head, the static list (`rows`),
    // the sort form from six matches on, and the closing lines.
    void writeRest(const TextList& values, const TextList& rows, bool anyMatch);

private:
    void writeResultLines(const TextList& values);
    void writeSortFunction();
    void writeSortForm();

    ResultPage& page_;
    const ScriptPageLayout& layout_;
};

} // namespace morvane
