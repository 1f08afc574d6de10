// The Search dialog inside the whole program, worked by a reader drawn from a seed. The normal run
// takes a few seeds of a few hundred steps; MORVANE_STRESS_SEEDS (how many), MORVANE_STRESS_FIRST_SEED
// and MORVANE_STRESS_STEPS make it longer, or replay one seed; MORVANE_STRESS_VERBOSE=1 prints the
// steps as they are taken.

#include "tests/stress/dialogstress.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace morvane::testing {
namespace {

constexpr int kDefaultSeeds = 3;
constexpr int kDefaultSteps = 200;

int fromEnvironment(const char* name, int fallback)
{
    bool valid = false;
    const int value = qEnvironmentVariableIntValue(name, &valid);
    return valid && value > 0 ? value : fallback;
}

std::vector<unsigned> seeds()
{
    const int first = fromEnvironment("MORVANE_STRESS_FIRST_SEED", 1);
    std::vector<unsigned> all;
    for (int seed = first; seed < first + fromEnvironment("MORVANE_STRESS_SEEDS", kDefaultSeeds); ++seed) {
        all.push_back(static_cast<unsigned>(seed));
    }
    return all;
}

class ProgramStressTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(ProgramStressTest, readerPressingAnythingAnytime_neverCrashesHangsOrLeavesAWrongPage)
{
    DialogStress stress(GetParam(), fromEnvironment("MORVANE_STRESS_STEPS", kDefaultSteps),
                        qEnvironmentVariableIsSet("MORVANE_STRESS_VERBOSE"));
    stress.run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProgramStressTest, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "seed" + std::to_string(info.param);
                         });

} // namespace
} // namespace morvane::testing
