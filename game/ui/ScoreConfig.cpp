/*
 * Calculates points from a zero-based level index, with the base score feeding the other two
 * formulas.
 */
#include "game/ui/ScoreConfig.h"

#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"

REFLECT_TYPE(ScoreConfig) {}

std::shared_ptr<ScoreConfig> ScoreConfig::Instance() { return engine::Resources::Load<ScoreConfig>("ScoreConfig"); }

int ScoreConfig::GetBaseLevelScore(int levelIndex) const { return levelIndex + 5; }

int ScoreConfig::GetLaneScore(int levelIndex, int consecutive) const
{
    // Index 2 with 3 consecutive gives 7 * 4 = 28; with 0 consecutive it is the plain base, 7.
    return GetBaseLevelScore(levelIndex) * (consecutive + 1);
}

int ScoreConfig::GetNearMissScore(int levelIndex) const
{
    // In the default rounding mode index 2 gives 24.5, rounded to 24, and index 4 gives 31.5,
    // rounded to 32.
    return static_cast<int>(std::nearbyint(GetBaseLevelScore(levelIndex) * 3.5));
}
