#pragma once

#include <cstddef>
#include <cstdint>

namespace morvane {

// A small seeded generator (splitmix64). The catalogue must come out byte for byte the same with every
// compiler and standard library, which the std:: distributions do not promise. For the same reason
// no expression may hold two draws whose order the language leaves open (two arguments of one call,
// two operands of +): compilers evaluate them in different orders.
class Random final {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t next();
    // A number from 0 to bound - 1; bound must be greater than 0 and below 2^32.
    std::size_t below(std::size_t bound);
    // A number from low to high, both included.
    int between(int low, int high);
    bool chance(int percent);

    template <typename Items>
    const auto& pick(const Items& items)
    {
        return items[below(items.size())];
    }

private:
    std::uint64_t state_;
};

} // namespace morvane
