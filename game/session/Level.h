#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/world/MapPiece.h"

class SpawnConfig;

/// One level: the pieces to chain, their scenery, the convoy's size and the crossings' traffic.
class Level {
public:
    std::string guid;
    int carCount = 5;
    /// Seconds of scaled time a crossing waits after placing a coin before it may place another.
    float coinInterval = 3.0f;
    std::shared_ptr<SpawnConfig> spawnConfig;
    std::vector<MapPiece::SerlzData> mapPieces;
    std::vector<MapPiece::SerlzData> extraMapPieces;
};
