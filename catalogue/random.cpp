#include "random.h"

namespace morvane {

Random::Random(std::uint64_t seed)
    : state_(seed)
{
}

std::uint64_t Random::next()
{
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::size_t Random::below(std::size_t bound)
{
    // Multiply and shift: exact integer arithmetic, so every platform draws the same numbers. The slight
    // bias towards small results does not matter for invented text.
    const std::uint64_t high = next() >> 32;
    return static_cast<std::size_t>((high * static_cast<std::uint64_t>(bound)) >> 32);
}

int Random::between(int low, int high)
{
    return low + static_cast<int>(below(static_cast<std::size_t>(high - low + 1)));
}

bool Random::chance(int percent)
{
    return static_cast<int>(below(100)) < percent;
}

} // namespace morvane
