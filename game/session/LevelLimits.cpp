/*
 * Measures a level and its traffic settings against fixed bounds and reports each breach as a
 * field name with a message, changing nothing. Check handles the level's own numbers and looks its
 * base pieces up in the catalogue, but only tests that traffic settings are present; their values
 * need a separate call to CheckSpawn. Both gather problems in a list instead of stopping at the
 * first, so an empty list means the checks passed.
 */
#include "game/session/LevelLimits.h"

#include <cmath>
#include <sstream>

#include "game/session/Level.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/MapResources.h"

namespace {

std::string Number(float value)
{
    // A stream prints 0.1f as 0.1, where std::to_string would give 0.100000.
    std::ostringstream text;
    text << value;
    return text.str();
}

template <typename T> std::string Range(T low, T high)
{
    return "out of range (" + Number(static_cast<float>(low)) + " to " + Number(static_cast<float>(high)) + ")";
}

/// A range of floats (min and max) within (0, high].
void CheckPositiveRange(std::vector<LevelLimits::Problem>& problems, const std::string& field,
                        const Corvid::RangeFloat& range, float high, const std::string& why)
{
    // Every comparison with NaN is false, so the negated form refuses NaN too. A minimum of
    // exactly 0 is refused, while a maximum equal to the bound passes.
    if (!(range.Min() > 0.0f) || !(range.Max() <= high))
        problems.push_back({field, range.ToString() + ": " + why + " (above 0, at most " + Number(high) + ")"});
}

} // namespace

std::vector<LevelLimits::Problem> LevelLimits::Check(const Level& level, const MapResources& catalogue)
{
    std::vector<Problem> problems;
    // A count of 0 reads "0: no convoy", and 31 reads "31 is out of range (1 to 30)".
    if (level.carCount < 1)
        problems.push_back({"Level.carCount", std::to_string(level.carCount) + ": no convoy"});
    else if (level.carCount > MaxCars)
        problems.push_back({"Level.carCount", std::to_string(level.carCount) + " is " + Range(1, MaxCars)});
    if (!(level.coinInterval >= MinCoinInterval && level.coinInterval <= MaxCoinInterval))
        problems.push_back(
            {"Level.coinInterval", Number(level.coinInterval) + " is " + Range(MinCoinInterval, MaxCoinInterval)});
    if (!level.spawnConfig) problems.push_back({"Level.spawnConfig", "none: the crossings have no traffic settings"});
    if (level.mapPieces.empty()) problems.push_back({"Level.mapPieces", "empty: the level has no stop"});
    if (level.mapPieces.size() > static_cast<std::size_t>(MaxPieces))
        problems.push_back({"Level.mapPieces", std::to_string(level.mapPieces.size()) + " pieces, more than " +
                                                   std::to_string(MaxPieces)});
    if (level.extraMapPieces.size() > static_cast<std::size_t>(MaxExtraPieces))
        problems.push_back({"Level.extraMapPieces", std::to_string(level.extraMapPieces.size()) +
                                                        " pieces, more than " + std::to_string(MaxExtraPieces)});
    // The pieces of an overlong list are not looked up, so 10000 unknown ids give one problem
    // about the size and not one for each piece.
    if (level.mapPieces.size() <= static_cast<std::size_t>(MaxPieces))
        for (std::size_t k = 0; k < level.mapPieces.size(); ++k) {
            const std::string& id = level.mapPieces[k].mpID;
            if (!catalogue.GetPiece(id).Prototype())
                problems.push_back({"Level.mapPieces[" + std::to_string(k) + "].mpID",
                                    "'" + id + "' has no template in MapResources"});
        }
    return problems;
}

std::vector<LevelLimits::Problem> LevelLimits::CheckSpawn(const SpawnConfig& config)
{
    std::vector<Problem> problems;
    CheckPositiveRange(problems, "SpawnConfig.speed", config.speed, MaxTrafficSpeed,
                       "traffic and convoy need a positive speed");
    if (!(config.trainSpeed > 0.0f && config.trainSpeed <= MaxTrainSpeed))
        problems.push_back({"SpawnConfig.trainSpeed", Number(config.trainSpeed) + ": trains need a positive speed" +
                                                          " (at most " + Number(MaxTrainSpeed) + ")"});
    CheckPositiveRange(problems, "SpawnConfig.trainInterval", config.trainInterval, MaxTrainInterval,
                       "must be positive");
    const std::vector<float>& entries = config.distance.entries;
    // Returning here keeps an oversized list from adding a problem for each bad weight.
    if (entries.size() > static_cast<std::size_t>(MaxDistanceEntries)) {
        problems.push_back({"SpawnConfig.distance.entries", std::to_string(entries.size()) + " weights, more than " +
                                                                std::to_string(MaxDistanceEntries)});
        return problems;
    }
    float sum = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // NaN fails the first test, but infinity passes it and needs the second. Refused weights
        // stay out of the sum, so it is not turned into NaN or infinity by them.
        if (!(entries[i] >= 0) || !std::isfinite(entries[i]))
            problems.push_back({"SpawnConfig.distance.entries[" + std::to_string(i) + "]",
                                Number(entries[i]) + ": a weight cannot be negative"});
        else
            sum += entries[i];
    }
    // An empty list or one of zeros ends with a sum of 0 and is refused here. Weights of -1 and 0
    // give two problems, one for the first entry and this one; 0 and 0.5 give none.
    if (!(sum > 0)) problems.push_back({"SpawnConfig.distance.entries", "no positive weight: no gap can be drawn"});
    return problems;
}
