/*
 * Looks up map-piece templates by id in a list held by one shared asset.
 */
#include "game/world/MapResources.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "game/world/MapPiece.h"

REFLECT_TYPE(MapResources) { type.Field("mapPieces", &MapResources::mapPieces); }

std::shared_ptr<MapResources> MapResources::Instance() { return engine::Resources::Load<MapResources>(AssetName); }

engine::TemplateRef<MapPiece> MapResources::GetPiece(const std::string& mpID) const
{
    // Entries without a prototype are skipped; with duplicate ids, the earlier entry wins.
    for (const auto& piece : mapPieces)
        if (const MapPiece* prototype = piece.Prototype(); prototype && prototype->mpID == mpID) return piece;
    return {};
}
