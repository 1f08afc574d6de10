/*
 * Holds the generator's settings: defaults for seed and scale, the scale's upper limit and the
 * output folder.
 */
#pragma once

#include <cstdint>
#include <filesystem>

namespace morvane {

struct GeneratorOptions final {
    static constexpr std::uint64_t defaultSeed = 2003;
    static constexpr int largestScale = 100;

    std::uint64_t seed = defaultSeed;
    int scale = 1;
    std::filesystem::path outputFolder;
};

} // namespace morvane
