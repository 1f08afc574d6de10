/*
 * Runs one scope over pages given as lists of lines and returns the outcome together with the text
 * of the result page. runOverPages writes the pages and their list into a temporary catalogue,
 * executes the search there and reads the page back. The methods of the returned value only scan
 * that saved text, so they work after the catalogue is gone.
 */
#pragma once

#include "engine/run/searchrun.h"

#include "tests/engine/sectionlines.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane::testkit {

// A run of one scope over pages p1.html, p2.html ... given as their lines.
struct ScriptScopeRun {
    RunOutcome outcome;
    std::string page; // the result page as the run left it

    // The page's lines that start with `prefix`, without their line ends.
    std::vector<std::string> linesStartingWith(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Only CR LF ends a line here, and text after the last one is left out: "a\r\nb" yields
        // "a" alone.
        for (std::size_t end = page.find("\r\n"); end != std::string::npos; end = page.find("\r\n", start)) {
            const std::string_view line = std::string_view(page).substr(start, end - start);
            if (line.starts_with(prefix)) {
                lines.emplace_back(line);
            }
            start = end + 2;
        }
        return lines;
    }

    std::vector<std::string> resultLines() const { return linesStartingWith("results["); }
    std::vector<std::string> rows() const { return linesStartingWith(kBullet); }
    // The CR LF on both sides makes the apology count only as a whole line.
    bool apologises() const { return page.find("\r\n<P>Sorry no match found.\r\n") != std::string::npos; }
};

inline ScriptScopeRun runOverPages(ScopeKind scope, const std::vector<std::vector<std::string>>& pages,
                                   std::string_view typed)
{
    TempCatalogue catalogue;
    std::string list;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string name = "p" + std::to_string(i + 1) + ".html";
        std::string text;
        for (const std::string& line : pages[i]) {
            text += line + "\r\n";
        }
        catalogue.write(name, text);
        list += name + "\r\n";
    }
    // The list name is fixed, so the scope passed in must be one that reads its pages from this
    // list.
    catalogue.write("mainfilelist.txt", list);
    RecordingHost host;
    SearchRun run(scope, catalogue.folder(), *encodeSearchText(typed), host);
    const RunOutcome outcome = run.execute();
    return {outcome, catalogue.read("result.html")};
}

} // namespace morvane::testkit
