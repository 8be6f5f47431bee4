#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Vector.h"

namespace engine {

/// One stream of random numbers with the engine's ranges and shapes. The game's seeded sequence is
/// one (`Random`); presentation keeps streams of its own (shakes, particles), so effects never
/// shift what the game draws.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = DefaultSeed) : generator(seed) {}
    static constexpr std::uint64_t DefaultSeed = 0x5eed1a4eULL;

    void Seed(std::uint64_t seed) { generator.seed(seed); }
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform integer in [min, max), the upper end excluded; min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [0, 1].
    float Value();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();

private:
    std::mt19937_64 generator;
};

} // namespace engine
