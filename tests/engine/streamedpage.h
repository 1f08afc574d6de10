#pragma once

// Helpers for the scopes that write each row the moment its line is read: a small catalogue per
// case, and the result page expected around the rows.

#include "engine/scope.h"

#include "tests/support/tempcatalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane::testing {

struct ListedPage {
    std::string listLine;
    std::string text;
};

// Writes the scope's file list naming `pages`, in order, and the pages in the scope's page folder.
inline void writeListedPages(const TempCatalogue& catalogue, ScopeKind scope, const std::vector<ListedPage>& pages)
{
    const ScopeInfo& info = scopeInfo(scope);
    std::string list;
    for (const ListedPage& page : pages) {
        list += page.listLine + "\r\n";
        catalogue.write(std::string(info.pageFolder) + page.listLine, page.text);
    }
    catalogue.write(info.listFile, list);
}

inline constexpr std::string_view kApologyLine = "<P>Sorry no match found.\r\n";

// The lines of `emptyListPage` up to the cell that holds the rows.
inline std::string headOf(std::string_view emptyListPage)
{
    return std::string(emptyListPage.substr(0, emptyListPage.find(kApologyLine)));
}

// The lines a run wrote between the head of its page and the four closing lines: its rows, or the
// apology. Empty when the page is shorter than head and closing together.
inline std::string rowsOf(std::string_view page)
{
    constexpr std::size_t kHeadLines = 19;
    constexpr std::size_t kClosingLines = 4;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < page.size();) {
        const std::size_t end = page.find("\r\n", start);
        const std::size_t next = end == std::string_view::npos ? page.size() : end + 2;
        lines.push_back(page.substr(start, next - start));
        start = next;
    }
    std::string rows;
    for (std::size_t line = kHeadLines; line + kClosingLines < lines.size(); ++line) {
        rows += lines[line];
    }
    return rows;
}

} // namespace morvane::testing
