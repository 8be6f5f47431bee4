/*
 * Shapes raw generator output into ranges and points. The point functions redraw until a candidate
 * fits, so the number of values they consume varies, and changing any draw shifts the rest of a
 * seeded sequence.
 */
#include "engine/math/RandomStream.h"

namespace engine {

float RandomStream::Value()
{
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    std::uint64_t bits = generator() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomStream::Range(int min, int max)
{
    if (max <= min) return min;
    // Widening to 64 bits keeps the subtraction from overflowing, as with -2000000000 to
    // 2000000000.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(generator() % span));
}

Vector3 RandomStream::InsideUnitSphere()
{
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomStream::OnUnitSphere()
{
    for (;;) {
        Vector3 p = InsideUnitSphere();
        // Points too near the centre are redrawn, since their direction is imprecise and
        // Normalized could return zero.
        if (p.SqrMagnitude() > 1e-6f) return p.Normalized();
    }
}

Vector2 RandomStream::InsideUnitCircle()
{
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

} // namespace engine
