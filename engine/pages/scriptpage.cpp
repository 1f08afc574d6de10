/*
 * Writes a result page that carries its matches twice: as rows in the body, and as objects in a
 * script that can re-sort them in the browser. writeHead() needs no match; it opens the script and
 * defines the constructor. writeRest() must follow it once the matches are known, and adds the
 * objects, the sort function, the body and its rows, and the form if there are enough matches.
 * Field names, branches and options come from the ScriptPageLayout, the common page lines from
 * ResultPage. Match values and the search text are escaped before they enter script strings.
 */
#include "engine/pages/scriptpage.h"

#include <array>

namespace morvane {
namespace {

// The sort form is offered only when there is something worth re-sorting.
constexpr std::size_t kMatchesForSortForm = 6;

// The start of sortIt(), up to the sorted view's logo line.
constexpr std::string_view kSortFunctionStart[] = {
    R"js(function sortIt(form){)js",
    R"js(var resultstring="")js",
    R"js(sortedresult = new Array(2))js",
    R"js(resultstring = "<HEAD><LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"standard.css\" TITLE=\"standard\"></HEAD><BODY  BGCOLOR=\"#FFFFFF\" link=\"#006666\" text=\"#663300\" vlink=\"#CC33FF\">")js",
};

// The sorted view's heading tables, after its logo line, up to the opening quote of the search text
// in its summary.
constexpr std::string_view kSortedViewHeadings[] = {
    R"js(resultstring += "<H2><font face=\"Arial, Helvetica, Verdana, sans-serif\" color=\"#CC9933\">Search Results</font></H2></CENTER>")js",
    R"js(resultstring += "<P><table width=\"90%\" border=\"0\" cellspacing=\"5\" cellpadding=\"5\"><tr><td width=\"10%\">&nbsp;</td>")js",
    R"js(resultstring += "<td colspan=\"3\"><HR SIZE=\"4\"></td></tr></TABLE>")js",
    R"js(resultstring += "<P><table width=\"90%\" border=\"0\" cellspacing=\"5\" cellpadding=\"5\"><tr><td width=\"10%\">&nbsp;</td>")js",
    R"js(resultstring += "<td colspan=\"3\"><b><font face=\"Arial, Helvetica, Verdana, sans-serif\" color=\"#CC9933\">Search Results for \"")js",
};

constexpr std::string_view kSortLoopStart = R"js(for (var i=0; i<form.sortby.length; i++) {)js";

// The first brace ends the loop over the buttons, the second sortIt() itself.
constexpr std::string_view kSortFunctionEnd[] = {
    R"js(})js", R"js(document.write(resultstring);)js", R"js(document.close())js", R"js(})js", R"js(</script>)js",
};

// An empty result means that the character needs no escape. The less-than sign is escaped because
// a closing script tag ends the script even inside a string; the script reads \x3C back as the
// same character.
constexpr std::string_view escapeOf(char c)
{
    switch (c) {
    case '\\':
        return "\\\\";
    case '"':
        return "\\\"";
    case '<':
        return "\\x3C";
    case '\n':
        return "\\n";
    default:
        return {};
    }
}

// Filled at compile time from escapeOf(), so a case added there takes effect here too.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < escaped.size(); ++c) {
        escaped[c] = !escapeOf(static_cast<char>(c)).empty();
    }
    return escaped;
}();

void appendScriptString(std::string& out, std::string_view value)
{
    out += '"';
    appendScriptStringEscaped(out, value);
    out += '"';
}

} // namespace

// The bytes between escapes go in as whole runs: most values need no escape at all.
void appendScriptStringEscaped(std::string& out, std::string_view value)
{
    // For say "hi", the quote at 4 adds the run before it and an escape, the quote at 7 adds hi
    // and an escape, and the last run, from 8, is empty.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // char may be signed, and without the cast a byte such as 0xE9 would then index as -23.
        if (kEscaped[static_cast<unsigned char>(value[i])]) {
            out += value.substr(runStart, i - runStart);
            out += escapeOf(value[i]);
            runStart = i + 1;
        }
    }
    out += value.substr(runStart);
}

std::string scriptStringEscaped(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    appendScriptStringEscaped(escaped, value);
    return escaped;
}

ScriptPage::ScriptPage(ResultPage& page, const ScriptPageLayout& layout)
    : page_(page),
      layout_(layout)
{
}

void ScriptPage::writeHead()
{
    page_.writeTitle();
    page_.writeStyleSheet();
    page_.writeLine(R"(<script language="JavaScript">)");
    // For the discography page this gives function result(bandurl, bandname, title, catno, year) {
    std::string constructor = "function result(";
    for (std::size_t i = 0; i < kScriptFields; ++i) {
        constructor += (i == 0 ? "" : ", ") + std::string(layout_.fields[i]);
    }
    page_.writeLine(constructor + ") {");
    for (const std::string_view field : layout_.fields) {
        page_.writeLine(" this." + std::string(field) + " = " + std::string(field));
    }
    page_.writeLine("}");
    // Script arrays grow on assignment, so the 2 sets no limit on the matches.
    page_.writeLine("results = new Array(2)");
}

void ScriptPage::writeRest(const TextList& values, const TextList& rows, bool anyMatch)
{
    writeResultLines(values);
    writeSortFunction();
    // The head ends only here, after the script, so the layout must use SeparateHeadEnd; the
    // joined style would have closed it before the script.
    page_.writeHeadEnd();
    page_.writeBodyHead();
    rows.forEach([&](std::string_view row) { page_.writeLine(row); });
    // Matches are counted by their values, as a match may have no rows: 30 values are 6 matches
    // and bring the form, 25 are 5 and do not.
    if (values.size() / kScriptFields >= kMatchesForSortForm) {
        writeSortForm();
    }
    page_.writeEnd(anyMatch);
}

// The values come kScriptFields to a match, in order.
void ScriptPage::writeResultLines(const TextList& values)
{
    std::string line;
    std::size_t index = 0;
    std::size_t field = 0;
    values.forEach([&](std::string_view value) {
        // The first value of a match starts the line afresh: the sixth value of the list opens
        // results[1].
        if (field == 0) {
            line = "results[";
            line += std::to_string(index);
            line += "] = new result(";
        } else {
            line += ", ";
        }
        appendScriptString(line, value);
        if (++field == kScriptFields) {
            line += ')';
            page_.writeLine(line);
            field = 0;
            ++index;
        }
    });
}

void ScriptPage::writeSortFunction()
{
    for (const std::string_view line : kSortFunctionStart) {
        page_.writeLine(line);
    }
    page_.writeLine(
        R"js(resultstring += "<CENTER><P><A HREF=\"morvane.html\" target=\"_top\"><IMG SRC=\"morvane.jpg\" WIDTH=\"149\" HEIGHT=\"180\" BORDER=\"0\" ALT=\")js"
        + std::string(kProductName) + R"js( - Main Page\"></A>")js");
    for (const std::string_view line : kSortedViewHeadings) {
        page_.writeLine(line);
    }
    // The search text ends up in the sorted view's markup, so it is written as the summary shows it.
    page_.writeLine(
        "resultstring += \"" + scriptStringEscaped(page_.searchText()) + "\\\" in:- "
        + std::string(page_.scopeCaption())
        + R"js(</font></b><P><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">Results sorted by")js");
    // The branches must stand inside this loop, as they leave it by setting i.
    page_.writeLine(kSortLoopStart);
    for (const std::string_view line : layout_.sortBranches) {
        page_.writeLine(line);
    }
    for (const std::string_view line : kSortFunctionEnd) {
        page_.writeLine(line);
    }
}

void ScriptPage::writeSortForm()
{
    page_.writeLine(R"(<HR SIZE="4">)");
    page_.writeLine("<FORM>");
    page_.writeLine("<P>Sort results by:");
    for (const SortOption& option : layout_.options) {
        // This compares addresses, so option must stay a reference to the element itself. With the
        // first button checked from the start, sortIt() finds a branch to run even if the visitor
        // chooses nothing.
        const bool first = &option == &layout_.options.front();
        page_.writeLine(R"(<INPUT TYPE="radio" VALUE=")" + std::string(option.value) + R"(" NAME="sortby")"
                        + (first ? " CHECKED>" : ">") + std::string(option.label));
    }
    page_.writeLine(
        R"html(<P><INPUT TYPE="button" NAME="sortresults" VALUE="Sort Results" onClick="sortIt(this.form)">)html");
    page_.writeLine(R"(<HR SIZE="4">)");
    page_.writeLine("</FORM>");
}

} // namespace morvane
