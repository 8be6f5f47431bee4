#pragma once
// The level of the book whose pieces carry the most crossings: the benches' worst case.
#include <cstddef>

#include "game/session/GameBook.h"
#include "game/session/Level.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/MapResources.h"

inline int BusiestLevel()
{
    auto book = GameBook::Book();
    auto pieces = MapResources::Instance();
    if (!book || !pieces) return 0;
    int best = 0;
    std::size_t mostRoads = 0;
    for (std::size_t i = 0; i < book->levels.size(); ++i) {
        std::size_t roads = 0;
        for (const auto& record : book->levels[i]->mapPieces)
            if (const MapPiece* piece = pieces->GetPiece(record.mpID).Prototype()) roads += piece->enemyRoads.size();
        if (roads > mostRoads) {
            mostRoads = roads;
            best = static_cast<int>(i);
        }
    }
    return best;
}

/// Starts the traffic on every crossing of the level at once (play starts only the next ones).
inline void ActivateEveryCrossing(LevelRoot& root)
{
    for (const auto& piece : root.mapPieces)
        if (MapPiece* p = piece.Get())
            for (const auto& road : p->enemyRoads)
                if (EnemyRoadBase* r = road.Get()) r->Activate(true);
}
