#include "engine/math/Random.h"

#include <cmath>

namespace engine {

std::mt19937_64& Random::Engine()
{
    static std::mt19937_64 generator{0x5eed1a4eULL};
    return generator;
}

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

float Random::Value()
{
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    std::uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    if (max <= min) return min;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Engine()() % span));
}

Vector3 Random::InsideUnitSphere()
{
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere()
{
    for (;;) {
        Vector3 p = InsideUnitSphere();
        if (p.SqrMagnitude() > 1e-6f) return p.Normalized();
    }
}

Vector2 Random::InsideUnitCircle()
{
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

} // namespace engine
