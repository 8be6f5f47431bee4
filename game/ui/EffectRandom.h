#pragma once
#include <cstddef>

/// Picks for the HUD's decorations (which emoji, which cheering picture). They have their own
/// generator so that showing an effect never shifts the seeded sequence of the game's state.
class EffectRandom {
public:
    /// Uniform in [0, count); 0 when count is 0.
    static std::size_t Index(std::size_t count);
};
