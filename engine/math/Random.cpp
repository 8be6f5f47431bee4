/*
 * Holds one generator shared by every Random call, created on first use.
 */
#include "engine/math/Random.h"

namespace engine {

RandomStream& Random::Stream()
{
    static RandomStream stream;
    return stream;
}

void Random::InitState(std::uint64_t seed) { Stream().Seed(seed); }

} // namespace engine
