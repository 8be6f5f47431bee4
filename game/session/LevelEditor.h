#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Level;
class MapPiece;

namespace engine {
class Transform;
}

/// Authoring data for a level being edited; it does nothing while the game runs.
class LevelEditor : public engine::Component {
public:
    const char* TypeName() const override { return "LevelEditor"; }

    std::shared_ptr<Level> targetLevel;
    std::shared_ptr<Level> editingLevel;
    engine::Ref<engine::Transform> mapPieceParent;
    engine::Ref<engine::Transform> extraMapPieceParent;
    std::vector<engine::Ref<MapPiece>> mapPieces;
    std::vector<engine::Ref<MapPiece>> extraMapPieces;
};
