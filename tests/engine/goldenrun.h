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

namespace morvane::testing {

// Searches `catalogue` in `scope` for `typed` and expects a completed run of `matches` matches, each
// told to the host, that leaves the golden page `goldenPage`. Returns what the host heard, for the
// caller's further checks.
inline RecordingHost expectGoldenRun(const TempCatalogue& catalogue, ScopeKind scope, std::string_view typed,
                                     std::string_view goldenPage, std::int64_t matches)
{
    RecordingHost host;
    SearchRun run(scope, catalogue.folder(), *encodeSearchText(typed), host);
    const RunOutcome outcome = run.execute();
    EXPECT_EQ(outcome.end, RunEnd::Completed);
    EXPECT_EQ(outcome.matches, matches);
    EXPECT_TRUE(sameBytes(catalogue.read("result.html"), golden(goldenPage)));
    EXPECT_EQ(host.callsStartingWith("match ").size(), static_cast<std::size_t>(matches));
    return host;
}

} // namespace morvane::testing
