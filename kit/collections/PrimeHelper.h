#pragma once
#include <array>

namespace Corvid {

/// Prime table sizes for SerializableDictionary: each growth roughly doubles the capacity.
struct PrimeHelper {
    static const std::array<int, 72> Primes;

    static bool IsPrime(int candidate);
    /// The first prime at least `min`; throws std::invalid_argument("min < 0") for a negative one.
    static int GetPrime(int min);
    /// The prime to grow a table of `oldSize` to.
    static int ExpandPrime(int oldSize);
};

} // namespace Corvid
