/*
 * Prints matches in three stages: the head, then each match as it is reported, then the rest. The
 * layout's script pointer decides at each stage whether the page is built through ScriptPage, with
 * script values kept per match, or written plainly.
 */
#include "engine/run/resultpageprinter.h"

#include "engine/scopes/scope.h"
#include "engine/pages/scriptpage.h"
#include "engine/text/searchtext.h"

namespace morvane {

// Streamed rows go straight to the page; any others collect in rowsKept_, which is declared before
// rows_ and so already exists when rows_ is given it.
ResultPagePrinter::ResultPagePrinter(const ScopeInfo& scope, const SearchText& text, LineSink& page, SearchHost& host)
    : page_(page, scope.page, scope.summaryCaption, text.display),
      tally_(host),
      rows_(scope.rows == Rows::Streamed ? page : rowsKept_)
{
}

void ResultPagePrinter::printHead()
{
    if (const ScriptPageLayout* script = page_.layout().script) {
        ScriptPage(page_, *script).writeHead();
    } else {
        page_.writeHead();
    }
}

void ResultPagePrinter::print(const Match& match)
{
    tally_.record();
    match.writeRows(rows_);
    if (page_.layout().script != nullptr) {
        for (const std::string_view value : match.scriptValues()) {
            scriptValues_.add(value);
        }
    }
}

// The rows, and a page with a sort script its values; the fields the page never names.
MatchParts ResultPagePrinter::reads() const
{
    return {.rows = true, .scriptValues = page_.layout().script != nullptr, .fields = false};
}

void ResultPagePrinter::textSeen()
{
    tally_.markAnyMatch();
}

void ResultPagePrinter::printRest()
{
    if (const ScriptPageLayout* script = page_.layout().script) {
        ScriptPage(page_, *script).writeRest(scriptValues_, rowsKept_, tally_.anyMatch());
        return;
    }
    // With streamed rows nothing was kept, so this writes no row twice.
    rowsKept_.forEach([&](std::string_view row) { page_.writeLine(row); });
    page_.writeEnd(tally_.anyMatch());
}

} // namespace morvane
