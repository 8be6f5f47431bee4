#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/resources/TemplateRef.h"

class Car;
class Level;
class MapPiece;

namespace engine {
class Transform;
}

/// Turns a level into instantiated pieces and cars under given parents.
class LevelPopulator {
public:
    /// The base pieces in driving order, each placed where the previous one's road ends.
    static std::vector<engine::Ref<MapPiece>> CreateMapPieces(const Level* level, engine::Transform* parent);
    /// The level's extra pieces on their base pieces, then the start-and-end piece at the first
    /// piece's start and the last piece's end where the level names none there.
    static std::vector<engine::Ref<MapPiece>>
    CreateExtraMapPieces(const Level* level, const std::vector<engine::Ref<MapPiece>>& baseMapPieces,
                         engine::Transform* parent, const engine::TemplateRef<MapPiece>& startAndEndPiece);
    /// The convoy, front car first; with allUnique a model repeats only once every model was used.
    static std::vector<engine::Ref<Car>> CreateCars(const Level* level, engine::Transform* parent, bool allUnique);
};
