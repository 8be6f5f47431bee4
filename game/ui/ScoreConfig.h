#pragma once
#include <memory>

/// The scoring formulas (the asset "ScoreConfig").
class ScoreConfig {
public:
    /// The cached asset; none when it is missing.
    static std::shared_ptr<ScoreConfig> Instance();

    int GetBaseLevelScore(int levelIndex) const;
    /// A cleared crossing: the base score once per car of the chain.
    int GetLaneScore(int levelIndex, int consecutive) const;
    /// A near miss: 3.5 times the base score, halves to even.
    int GetNearMissScore(int levelIndex) const;
};
