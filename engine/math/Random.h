#pragma once
#include <cstdint>

#include "engine/math/RandomStream.h"
#include "engine/math/Vector.h"

namespace engine {

/// The engine's one seedable random generator (`--seed`): the game's sequence. Effects draw from
/// streams of their own.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max) { return Stream().Range(min, max); }
    /// Uniform integer in [min, max), the upper end excluded; min when max <= min.
    static int Range(int min, int max) { return Stream().Range(min, max); }
    /// Uniform float in [0, 1].
    static float Value() { return Stream().Value(); }
    static Vector3 InsideUnitSphere() { return Stream().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Stream().OnUnitSphere(); }
    static Vector2 InsideUnitCircle() { return Stream().InsideUnitCircle(); }

private:
    static RandomStream& Stream();
};

} // namespace engine
