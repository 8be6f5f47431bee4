/*
 * Picks prime sizes for a hash table, from a fixed list first and by trial division beyond its
 * end. Growing doubles the old size, caps it, and looks up a prime from there.
 */
#include "kit/collections/PrimeHelper.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Corvid {

namespace {
constexpr int MaxPrimeArrayLength = 2146435069;
// Sizes one above a multiple of this make a poor modulus for the hash codes of common keys.
constexpr int HashPrime = 101;
} // namespace

// Must stay ascending, because GetPrime takes the first entry that is large enough.
const std::array<int, 72> PrimeHelper::Primes = {
    3,      7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,    163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,   1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,  14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631, 130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897, 1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369,
};

bool PrimeHelper::IsPrime(int candidate)
{
    if ((candidate & 1) == 0) return candidate == 2;
    // A composite number has a divisor no greater than its square root, so the search can stop
    // there.
    int limit = static_cast<int>(std::sqrt(static_cast<double>(candidate)));
    for (int divisor = 3; divisor <= limit; divisor += 2)
        if (candidate % divisor == 0) return false;
    return true;
}

int PrimeHelper::GetPrime(int min)
{
    if (min < 0) throw std::invalid_argument("min < 0");
    // 8 gives 11, and 0 gives 3.
    for (int prime : Primes)
        if (prime >= min) return prime;
    // Setting the low bit starts on an odd number and steps of 2 keep it odd. The bound is odd
    // too, so i lands on it and stops without overflowing.
    for (int i = min | 1; i < std::numeric_limits<int>::max(); i += 2)
        if (IsPrime(i) && (i - 1) % HashPrime != 0) return i;
    return min;
}

int PrimeHelper::ExpandPrime(int oldSize)
{
    // Widened before doubling, which could overflow an int. A size of 11 becomes 22, then 23.
    long long doubled = 2LL * oldSize;
    // Takes effect from an old size of 1073217535, whose double is one above the cap.
    if (oldSize < MaxPrimeArrayLength && doubled >= MaxPrimeArrayLength + 1LL) return MaxPrimeArrayLength;
    return GetPrime(static_cast<int>(doubled));
}

} // namespace Corvid
