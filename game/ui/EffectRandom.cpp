/*
 * Draws indices from one fixed-seed generator shared by all callers.
 */
#include "game/ui/EffectRandom.h"

#include <random>

std::size_t EffectRandom::Index(std::size_t count)
{
    static std::minstd_rand generator(20240611u);
    if (count == 0) return 0;
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}
