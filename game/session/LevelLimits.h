#pragma once
#include <string>
#include <vector>

class Level;
class MapResources;
class SpawnConfig;

/// What a level and its traffic may ask for. Content comes from files a modder may edit, and a
/// convoy of a billion cars, ten thousand pieces or traffic that never moves would hang the game
/// rather than fail; so every count and size has a bound (resources/README.md lists them), and a
/// level outside them is refused with the field named, by `--validate` and by the game, which
/// skips it.
class LevelLimits {
public:
    static constexpr int MaxCars = 30;
    static constexpr int MaxPieces = 50;
    static constexpr int MaxExtraPieces = 50;
    static constexpr float MinCoinInterval = 0.1f;
    static constexpr float MaxCoinInterval = 600.0f;
    static constexpr float MaxTrafficSpeed = 100.0f;
    static constexpr float MaxTrainSpeed = 1000.0f;
    static constexpr float MaxTrainInterval = 600.0f;
    static constexpr int MaxDistanceEntries = 16;

    struct Problem {
        /// "Level.carCount", "Level.mapPieces[2].mpID", "SpawnConfig.speed".
        std::string field;
        std::string message;
    };

    /// Why the level cannot be played as it is (its own fields, and its pieces against the
    /// catalogue); empty when it can. Its traffic settings are checked by CheckSpawn.
    static std::vector<Problem> Check(const Level& level, const MapResources& catalogue);
    static std::vector<Problem> CheckSpawn(const SpawnConfig& config);
};
