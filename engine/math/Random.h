#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Vector.h"

namespace engine {

/// The engine's one seedable random generator (`--seed`).
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform integer in [min, max), the upper end excluded; min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [0, 1].
    static float Value();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();

private:
    static std::mt19937_64& Engine();
};

} // namespace engine
