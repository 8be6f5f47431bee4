/*
 * Describes the traffic settings to reflection and draws weighted gap sizes. Rnd supplies a
 * uniform number, and Pick finds where it falls in the running sum of the weights.
 */
#include "game/vehicles/SpawnConfig.h"

#include <cstddef>
#include <numeric>

#include "engine/math/Random.h"
#include "engine/reflect/Reflect.h"

SpawnConfig::SpawnDistance::SpawnDistance() : entries{0.4f, 0.3f, 0.2f, 0.1f} {}

REFLECT_VALUE_TYPE(SpawnConfig::SpawnDistance) { type.Field("entries", &SpawnConfig::SpawnDistance::entries); }

REFLECT_TYPE(SpawnConfig)
{
    type.Field("speed", &SpawnConfig::speed)
        .Field("distance", &SpawnConfig::distance)
        .Field("trainSpeed", &SpawnConfig::trainSpeed)
        .Field("trainInterval", &SpawnConfig::trainInterval);
}

int SpawnConfig::SpawnDistance::Rnd() const { return Pick(engine::Random::Value()); }

int SpawnConfig::SpawnDistance::Pick(float u) const
{
    const float sum = std::accumulate(entries.begin(), entries.end(), 0.0f);
    float t = 0.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Scaling by the sum frees the weights from adding up to 1. With the defaults a draw of
        // 0.5 gives 1: 0.4 falls short, 0.7 reaches it.
        if (t + entries[i] >= sum * u) return static_cast<int>(i);
        t += entries[i];
    }
    return 0;
}
