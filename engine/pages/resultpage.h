#pragma once

#include "engine/files/textfile.h"

#include <string_view>

namespace morvane {

struct ScriptPageLayout;

inline constexpr std::string_view kProductName = "Morvane";

enum class HeadStyle {
    SeparateHeadEnd, // "Text/css" style sheet line, then "</HEAD>" on a line of its own
    JoinedHeadEnd,   // "text/css" style sheet line that closes the head itself
};

enum class SummaryLayout {
    OneLine,    // the search text stands on the summary line
    SplitLines, // the summary line ends with the opening quote; the search text begins the next line
};

// How the result page of one scope is laid out, where the pages differ.
struct PageLayout {
    HeadStyle head;
    SummaryLayout summary;
    std::string_view endLine; // empty for a page that ends with its table
    // The page's sort script, for a page that carries one; such a page lists its matches only
    // once the last page is read.
    const ScriptPageLayout* script = nullptr;
};

// Writes the lines every result page shares, in one scope's layout. It only formats: which parts
// are written, and when, is the printer's decision.
class ResultPage final {
public:
    // `scopeCaption` names the scope in the summary; `searchText` is the text as the page shows it
    // (already made safe for HTML).
    ResultPage(LineSink& out, const PageLayout& layout, std::string_view scopeCaption, std::string_view searchText);

    const PageLayout& layout() const { return layout_; }
    std::string_view scopeCaption() const { return scopeCaption_; }
    std::string_view searchText() const { return searchText_; }

    // Everything up to the cell that holds the rows, for the pages without a script.
    void writeHead();

    void writeTitle();
    void writeStyleSheet();
    void writeHeadEnd();
    void writeBodyHead();

    // A line of the page's own: a row, or a line of its script.
    void writeLine(std::string_view line);
    void writeNoMatch();
    void writeClosing();
    // The apology when nothing matched, then the closing lines.
    void writeEnd(bool anyMatch);

private:
    LineSink& out_;
    const PageLayout& layout_;
    std::string_view scopeCaption_;
    std::string_view searchText_;
};

} // namespace morvane
