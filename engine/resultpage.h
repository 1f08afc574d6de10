#pragma once

#include "engine/textfile.h"

#include <string_view>

namespace morvane {

inline constexpr std::string_view kProductName = "Morvane";

enum class HeadStyle {
    SeparateHeadEnd, // "Text/css" style sheet line, then "</HEAD>" on a line of its own
    JoinedHeadEnd,   // "text/css" style sheet line that closes the head itself
};

enum class SummaryLayout {
    OneLine,    // the search text stands on the summary line
    SplitLines, // the summary line ends with the opening quote; the search text begins the next line
};

// How the result page of one scope differs from the others.
struct PageVariant {
    std::string_view caption; // the tail of the summary line, starting with the closing quote
    HeadStyle head;
    SummaryLayout summary;
    std::string_view endLine; // empty for a page that ends with its table
};

inline constexpr PageVariant kBandNamesPage{"\" in:- Band Names</font></b> </td>", HeadStyle::SeparateHeadEnd,
                                            SummaryLayout::OneLine, "</BODY></HTML>"};
inline constexpr PageVariant kPersonnelPage{"\" in:- Personnel Listings</font></b> </td>",
                                            HeadStyle::SeparateHeadEnd, SummaryLayout::SplitLines,
                                            "</BODY></HTML>"};
inline constexpr PageVariant kDiscographiesPage{"\" in:- Discographies</font></b> </td>",
                                                HeadStyle::SeparateHeadEnd, SummaryLayout::SplitLines, ""};
inline constexpr PageVariant kCompilationsPage{"\" in:- Compilation Listings</font></b> </td>",
                                               HeadStyle::JoinedHeadEnd, SummaryLayout::OneLine, "</body></html>"};
inline constexpr PageVariant kAllTextPage{"\" in:- Main Text</font></b> </td>", HeadStyle::JoinedHeadEnd,
                                          SummaryLayout::OneLine, "</body></html>"};

// Writes the lines every result page shares, in the form of one scope's variant. It only formats:
// which parts are written, and when, is the scope's decision.
class ResultPage final {
public:
    // `searchText` is the text as the page shows it (already made safe for HTML).
    ResultPage(LineSink& out, const PageVariant& variant, std::string_view searchText);

    // Everything up to the cell that holds the rows, for the pages without a script.
    void writeHead();

    void writeTitle();
    void writeStyleSheet();
    void writeHeadEnd();
    void writeBodyHead();

    void writeRow(std::string_view row);
    void writeNoMatch();
    void writeClosing();
    // The apology when nothing matched, then the closing lines.
    void writeEnd(bool anyMatch);

private:
    LineSink& out_;
    const PageVariant& variant_;
    std::string_view searchText_;
};

} // namespace morvane
