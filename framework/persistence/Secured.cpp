#include "framework/persistence/Secured.h"

#include <atomic>
#include <random>

namespace Tandem::secured_detail {

std::uint64_t NextMask()
{
    // splitmix64 over an atomic counter: cheap, and safe should a value be set off the main thread.
    static std::atomic<std::uint64_t> state{(std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()};
    std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace Tandem::secured_detail
