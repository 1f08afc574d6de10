#pragma once

#include "engine/run/pageexaminer.h"
#include "engine/scopes/scope.h"
#include "engine/run/searchrun.h"
#include "engine/text/searchtext.h"

#include "tests/support/golden.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::testkit {

// Searches `catalogue` in `scope` for `typed` and expects a completed run of `matches` matches, each
// told to the host, that leaves the golden page `goldenPage`: with the rule shown only the lines of
// its triggers and shown every line, each with the pages read on the run's own thread and read
// ahead by several threads, none of which the host must be able to tell apart.
// Returns what the host heard, for the caller's further checks.
inline RecordingHost expectGoldenRun(const TempCatalogue& catalogue, ScopeKind scope, std::string_view typed,
                                     std::string_view goldenPage, std::int64_t matches)
{
    struct Walk {
        LineWalk walk;
        const char* name;
    };
    std::vector<RecordingHost> hosts;
    for (const Walk walk :
         {Walk{LineWalk::TriggerLines, "the triggers' lines"}, Walk{LineWalk::EveryLine, "every line"}}) {
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(std::string(walk.name) + ", " + std::to_string(threads) + " reading threads");
            RecordingHost& host = hosts.emplace_back();
            SearchRun run(scope, catalogue.folder(), *encodeSearchText(typed), host);
            run.setLineWalk(walk.walk);
            run.setReadahead(readaheadWith(threads));
            const RunOutcome outcome = run.execute();
            EXPECT_EQ(outcome.end, RunEnd::Completed);
            EXPECT_EQ(outcome.matches, matches);
            EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(goldenPage)));
            EXPECT_EQ(host.callsStartingWith("match ").size(), static_cast<std::size_t>(matches));
            EXPECT_EQ(host.calls, hosts.front().calls);
        }
    }
    return hosts.front();
}

} // namespace morvane::testkit
