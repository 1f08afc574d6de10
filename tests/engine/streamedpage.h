#pragma once

// Helpers for the scopes that write each row the moment its line is read: a small catalogue per
// case, and the result page expected around the rows.

#include "engine/scopes/scope.h"
#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"

#include "tests/support/golden.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::testkit {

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

// A case of a scope's line rule: the pages searched for `typed`, and the rows the run writes.
struct RowsCase {
    const char* name;
    const char* typed;
    std::vector<ListedPage> pages;
    std::string rows; // what stands between the head and the closing lines
    std::int64_t matches;
};

// Runs `scope` over each case's pages and expects a completed run with the case's rows and count.
inline void expectRowsOfEachCase(ScopeKind scope, std::span<const RowsCase> cases)
{
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempCatalogue catalogue;
        writeListedPages(catalogue, scope, c.pages);
        RecordingHost host;
        SearchRun run(scope, catalogue.folder(), *encodeSearchText(c.typed), host);
        const RunOutcome outcome = run.execute();
        EXPECT_EQ(outcome.end, RunEnd::Completed);
        EXPECT_EQ(outcome.matches, c.matches);
        EXPECT_TRUE(sameBytes(rowsOf(catalogue.read("result.html")), c.rows));
    }
}

} // namespace morvane::testkit
