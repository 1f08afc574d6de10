#pragma once

namespace morvane {

// The zoom factors the reader steps through with the zoom keys and the wheel, from a quarter of
// the pages' size up to five times it.
class ZoomSteps final {
public:
    static constexpr float kNormal = 1;
    static constexpr float kSmallest = 0.25F;
    static constexpr float kLargest = 5;

    // The next step above `zoom`, or the largest.
    static float larger(float zoom);
    // The next step below `zoom`, or the smallest.
    static float smaller(float zoom);
    // `zoom` held to the range the web view takes.
    static float bounded(float zoom);
};

} // namespace morvane
