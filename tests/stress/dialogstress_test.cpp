// The Search dialog inside the whole program, worked by a reader drawn from a seed. The normal run
// takes three seeds of a few hundred steps each, one in each of three lanes that CTest can run side
// by side. For a longer run set MORVANE_STRESS_SEEDS (how many seeds, from MORVANE_STRESS_FIRST_SEED
// on, dealt out to the lanes in turn) and MORVANE_STRESS_STEPS; MORVANE_STRESS_VERBOSE=1 prints the
// steps as they are taken.

#include "tests/stress/dialogstress.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace morvane::testkit {
namespace {

constexpr int kLanes = 3;
constexpr int kDefaultSteps = 300;

int fromEnvironment(const char* name, int fallback)
{
    bool valid = false;
    const int value = qEnvironmentVariableIntValue(name, &valid);
    return valid && value > 0 ? value : fallback;
}

class ProgramStressTest : public testing::TestWithParam<int> {};

TEST_P(ProgramStressTest, readerPressingAnythingAnytime_neverCrashesHangsOrLeavesAWrongPage)
{
    const int first = fromEnvironment("MORVANE_STRESS_FIRST_SEED", 1);
    const int seeds = fromEnvironment("MORVANE_STRESS_SEEDS", kLanes);
    const int steps = fromEnvironment("MORVANE_STRESS_STEPS", kDefaultSteps);
    const bool verbose = qEnvironmentVariableIsSet("MORVANE_STRESS_VERBOSE");
    for (int seed = first + GetParam() - 1; seed < first + seeds && !HasFailure(); seed += kLanes) {
        DialogStress(static_cast<unsigned>(seed), steps, verbose).run();
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, ProgramStressTest, testing::Range(1, kLanes + 1),
                         [](const testing::TestParamInfo<int>& info) { return "lane" + std::to_string(info.param); });

} // namespace
} // namespace morvane::testkit
