/*
 * Formats the lines that stand around the rows of a result page and passes each straight to the
 * sink. Nothing records what has been written, so the order of calls is the caller's to keep.
 * writeHead() does the whole top of a page without a script, while ScriptPage calls the smaller
 * steps itself to put its script inside the head. writeBodyHead() leaves a table cell open for the
 * rows, and writeClosing() closes it.
 */
#include "engine/pages/resultpage.h"

#include <string>

namespace morvane {
namespace {

constexpr std::string_view kTable = "<P><table width=\"90%\" border=\"0\" cellspacing=\"5\" cellpadding=\"5\">";
constexpr std::string_view kIndentCell = "<td width=\"10%\">&nbsp;</td>";
constexpr std::string_view kSummaryStart =
    "<td colspan=\"3\"><b><font face=\"Arial, Helvetica, Verdana, sans-serif\" color=\"#CC9933\">Search Results for \"";

} // namespace

// The sink, the layout and both texts are held by reference or view, so they must outlive the
// page.
ResultPage::ResultPage(LineSink& out, const PageLayout& layout, std::string_view scopeCaption,
                       std::string_view searchText)
    : out_(out),
      layout_(layout),
      scopeCaption_(scopeCaption),
      searchText_(searchText)
{
}

void ResultPage::writeHead()
{
    writeTitle();
    writeStyleSheet();
    // In the joined style the style sheet line has already closed the head, so no second end may
    // follow.
    if (layout_.head == HeadStyle::SeparateHeadEnd) {
        writeHeadEnd();
    }
    writeBodyHead();
}

void ResultPage::writeTitle()
{
    out_.writeLine("<HTML><HEAD><TITLE>" + std::string(kProductName) + "</TITLE>");
}

void ResultPage::writeStyleSheet()
{
    out_.writeLine(layout_.head == HeadStyle::SeparateHeadEnd
                       ? "<LINK REL=\"stylesheet\" TYPE=\"Text/css\" HREF=\"standard.css\" TITLE=\"standard\">"
                       : "<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"standard.css\" TITLE=\"standard\"></HEAD>");
}

void ResultPage::writeHeadEnd()
{
    out_.writeLine("</HEAD>");
}

void ResultPage::writeBodyHead()
{
    const std::string product(kProductName);
    out_.writeLine("<BODY  BGCOLOR=\"#FFFFFF\" link=\"#006666\" text=\"#663300\" vlink=\"#CC33FF\">");
    out_.writeLine("<CENTER><P><A HREF=\"morvane.html\" target=\"_top\"><IMG SRC=\"morvane.jpg\" WIDTH=\"149\" "
                   "HEIGHT=\"180\" BORDER=\"0\" ALT=\""
                   + product + " - Main Page\"></A>");
    out_.writeLine("<H2><font face=\"Arial, Helvetica, Verdana, sans-serif\" color=\"#CC9933\">Search "
                   "Results</font></H2></CENTER>");
    out_.writeLine(kTable);
    out_.writeLine("<tr>");
    out_.writeLine(kIndentCell);
    out_.writeLine("<td colspan=\"3\"><HR SIZE=\"4\"></td>");
    out_.writeLine("</tr>");
    out_.writeLine("</TABLE>");
    out_.writeLine(kTable);
    out_.writeLine("<tr>");
    out_.writeLine(kIndentCell);
    // kSummaryStart ends with the opening quote. For the text tide in a scope captioned Titles,
    // the single line reads Search Results for "tide" in:- Titles; when split, the second line
    // starts with tide.
    const std::string summaryEnd =
        std::string(searchText_) + "\" in:- " + std::string(scopeCaption_) + "</font></b> </td>";
    if (layout_.summary == SummaryLayout::SplitLines) {
        out_.writeLine(kSummaryStart);
        out_.writeLine(summaryEnd);
    } else {
        out_.writeLine(std::string(kSummaryStart) + summaryEnd);
    }
    out_.writeLine("</tr>");
    out_.writeLine("<tr>");
    out_.writeLine("<td>&nbsp;</td>");
    out_.writeLine("<td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">");
}

void ResultPage::writeLine(std::string_view line)
{
    out_.writeLine(line);
}

void ResultPage::writeNoMatch()
{
    out_.writeLine("<P>Sorry no match found.");
}

void ResultPage::writeClosing()
{
    // These lines close, innermost first, what writeBodyHead() left open: font, cell, row and
    // table.
    out_.writeLine("</font> </td>");
    out_.writeLine("  </tr>");
    out_.writeLine("</table>");
    if (!layout_.endLine.empty()) {
        out_.writeLine(layout_.endLine);
    }
}

void ResultPage::writeEnd(bool anyMatch)
{
    // The apology belongs in the cell that is still open, so it goes before the closing lines.
    if (!anyMatch) {
        writeNoMatch();
    }
    writeClosing();
}

} // namespace morvane
