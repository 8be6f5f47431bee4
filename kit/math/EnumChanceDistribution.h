#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace Corvid {

/// A weighted choice among keys. Weights are probabilities in [0, 1], not normalised: a draw past
/// their sum picks nothing (the default), or the last key when `fulfill` is set.
template <typename T> class EnumChanceDistribution {
public:
    bool fulfill = false;
    std::vector<T> keys;
    std::vector<float> values;

    /// The first key whose running weight sum reaches t.
    T Evaluate(float t, T defaultValue) const
    {
        float sum = 0.0f;
        std::size_t count = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < count; ++i) {
            sum += values[i];
            if (sum >= t) return keys[i];
        }
        if (fulfill && !keys.empty()) return keys.back();
        return defaultValue;
    }

    T GetRandom(T defaultValue) const { return Evaluate(engine::Random::Value(), std::move(defaultValue)); }
};

} // namespace Corvid
