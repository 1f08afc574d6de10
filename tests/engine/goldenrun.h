#pragma once

#include "engine/scope.h"
#include "engine/searchrun.h"
#include "engine/searchtext.h"

#include "tests/support/golden.h"
#include "tests/support/recordinghost.h"
#include "tests/support/tempcatalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::testing {

// Searches `catalogue` in `scope` for `typed` and expects a completed run of `matches` matches, each
// told to the host, that leaves the golden page `goldenPage`: with the pages read on the run's own
// thread, and read ahead by several threads, which the host must not be able to tell apart.
// Returns what the host heard, for the caller's further checks.
inline RecordingHost expectGoldenRun(const TempCatalogue& catalogue, ScopeKind scope, std::string_view typed,
                                     std::string_view goldenPage, std::int64_t matches)
{
    std::vector<RecordingHost> hosts;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " reading threads");
        RecordingHost& host = hosts.emplace_back();
        SearchRun run(scope, catalogue.folder(), *encodeSearchText(typed), host);
        run.setReadahead(readaheadWith(threads));
        const RunOutcome outcome = run.execute();
        EXPECT_EQ(outcome.end, RunEnd::Completed);
        EXPECT_EQ(outcome.matches, matches);
        EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(goldenPage)));
        EXPECT_EQ(host.callsStartingWith("match ").size(), static_cast<std::size_t>(matches));
    }
    EXPECT_EQ(hosts.front().calls, hosts.back().calls);
    return hosts.front();
}

} // namespace morvane::testing
