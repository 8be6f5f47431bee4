/*
 * Exposes the component's fields to reflection under their member names, with engine::Component as
 * the base. The levels are held by shared pointer, the parents and pieces by engine reference.
 */
#include "game/session/LevelEditor.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/session/Level.h"
#include "game/world/MapPiece.h"

REFLECT_TYPE(LevelEditor, engine::Component)
{
    type.Field("targetLevel", &LevelEditor::targetLevel)
        .Field("editingLevel", &LevelEditor::editingLevel)
        .Field("mapPieceParent", &LevelEditor::mapPieceParent)
        .Field("extraMapPieceParent", &LevelEditor::extraMapPieceParent)
        .Field("mapPieces", &LevelEditor::mapPieces)
        .Field("extraMapPieces", &LevelEditor::extraMapPieces);
}
