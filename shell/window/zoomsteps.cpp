#include "shell/window/zoomsteps.h"

#include <algorithm>
#include <array>

namespace morvane {
namespace {

constexpr std::array kSteps{0.25F, 0.33F, 0.5F,  0.67F, 0.75F, 0.8F, 0.9F, 1.0F, 1.1F,
                            1.25F, 1.5F,  1.75F, 2.0F,  2.5F,  3.0F, 4.0F, 5.0F};

// A saved or stepped factor may differ from its step in the last digits.
constexpr float kSameStep = 0.001F;

} // namespace

float ZoomSteps::larger(float zoom)
{
    const auto* step = std::find_if(kSteps.begin(), kSteps.end(), [zoom](float s) { return s > zoom + kSameStep; });
    return step == kSteps.end() ? kLargest : *step;
}

float ZoomSteps::smaller(float zoom)
{
    const auto step = std::find_if(kSteps.rbegin(), kSteps.rend(), [zoom](float s) { return s < zoom - kSameStep; });
    return step == kSteps.rend() ? kSmallest : *step;
}

float ZoomSteps::bounded(float zoom)
{
    return std::clamp(zoom, kSmallest, kLargest);
}

} // namespace morvane
