#pragma once

#include "engine/run/matchtally.h"
#include "engine/pages/printer.h"
#include "engine/pages/resultpage.h"
#include "engine/pages/rowwriter.h"
#include "engine/pages/textlist.h"

#include <cstdint>

namespace morvane {

class SearchHost;
struct ScopeInfo;
struct SearchText;

// Prints a run's matches on the result page, in its scope's layout: it owns the page's writer, the
// rows and script values held until the last page, and the tally of matches, whose count it tells
// the host as each match is found. Whether the rows go to the page as they are found or once the
// last page is read is the scope's, declared in its row of the scope table.
class ResultPagePrinter final : public Printer {
public:
    ResultPagePrinter(const ScopeInfo& scope, const SearchText& text, LineSink& page, SearchHost& host);

    // What the page holds before the first listed page is read.
    void printHead();
    void textSeen() override;
    MatchParts reads() const override;
    // The rest of the page, once the last listed page is read.
    void printRest();

    std::int64_t matches() const { return tally_.recorded(); }

private:
    void print(const Match& match) override;

    ResultPage page_;
    MatchTally tally_;
    TextList rowsKept_;
    TextList scriptValues_;
    RowWriter rows_;
};

} // namespace morvane
