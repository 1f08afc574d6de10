#include "shell/window/zoomsteps.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ZoomSteps, stepFromAnyFactorToTheNextStepThatWay_heldToTheirRange)
{
    const struct {
        float from;
        float larger;
        float smaller;
    } cases[] = {
        {1, 1.1F, 0.9F},
        {1.1F, 1.25F, 1},
        {0.25F, 0.33F, 0.25F},
        {5, 5, 4},
        // A factor between the steps, as a saved zoom may be, goes to the nearest step each way.
        {1.3F, 1.5F, 1.25F},
        {0.7F, 0.75F, 0.67F},
        // Beyond the range, the steps lead back into it.
        {0.1F, 0.25F, 0.25F},
        {9, 5, 5},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.from);
        EXPECT_FLOAT_EQ(ZoomSteps::larger(row.from), row.larger);
        EXPECT_FLOAT_EQ(ZoomSteps::smaller(row.from), row.smaller);
    }
}

TEST(ZoomSteps, boundedKeepsAFactorWithinAQuarterAndFiveTimes)
{
    EXPECT_FLOAT_EQ(ZoomSteps::bounded(0), 0.25F);
    EXPECT_FLOAT_EQ(ZoomSteps::bounded(-3), 0.25F);
    EXPECT_FLOAT_EQ(ZoomSteps::bounded(1.3F), 1.3F);
    EXPECT_FLOAT_EQ(ZoomSteps::bounded(12), 5);
}

} // namespace
} // namespace morvane
