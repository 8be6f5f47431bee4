/*
 * Describes the template slots of PrefabResources to the reflection system and loads the shared
 * asset that holds them. Callers go through Instance and must check the returned pointer before
 * reading a slot.
 */
#include "game/world/PrefabResources.h"

#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "game/ui/EmojiBubble.h"
#include "game/ui/ScoreVisual.h"
#include "game/ui/ScoreVisualOnUI.h"
#include "game/world/Coin.h"
#include "game/world/Floor.h"
#include "game/world/LevelRoot.h"

REFLECT_TYPE(PrefabResources)
{
    // The quoted names are separate text, so renaming a member does not rename its reflected
    // field.
    type.Field("levelRootPrefab", &PrefabResources::levelRootPrefab)
        .Field("floorPrefab", &PrefabResources::floorPrefab)
        .Field("scoreVisualPrefab", &PrefabResources::scoreVisualPrefab)
        .Field("scoreVisualOnUIPrefab", &PrefabResources::scoreVisualOnUIPrefab)
        .Field("coinPrefab", &PrefabResources::coinPrefab)
        .Field("coinFXPrefab", &PrefabResources::coinFXPrefab)
        .Field("finishLinePrefab", &PrefabResources::finishLinePrefab)
        .Field("emojiBubblePrefab", &PrefabResources::emojiBubblePrefab);
}

std::shared_ptr<PrefabResources> PrefabResources::Instance()
{
    return engine::Resources::Load<PrefabResources>(AssetName);
}
