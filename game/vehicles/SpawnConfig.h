#pragma once
#include <vector>

#include "kit/math/RangeFloat.h"

/// The traffic of a level: how fast the crossings run and how far apart their cars come.
class SpawnConfig {
public:
    /// Weights of the number of extra average car lengths in a gap.
    class SpawnDistance {
    public:
        /// 0.4, 0.3, 0.2, 0.1 (made out of line: GCC 12 takes the inlined list for a dangling pointer).
        SpawnDistance();
        std::vector<float> entries;

        /// An index drawn by the weights; 0 when none qualifies.
        int Rnd() const;
        /// The same with the uniform draw given, for callers that hold their own.
        int Pick(float u) const;
    };

    /// Traffic speed; one draw per map piece, also the convoy's speed after that piece's stop.
    Corvid::RangeFloat speed{5.0f, 10.0f};
    SpawnDistance distance;
    /// Distance units per second.
    float trainSpeed = 40.0f;
    /// Seconds from one train's departure to the next one's appearance, sirens included.
    Corvid::RangeFloat trainInterval{4.0f, 7.0f};
};
