#pragma once
#include <memory>

#include "engine/resources/TemplateRef.h"

class Coin;
class EmojiBubble;
class Floor;
class LevelRoot;
class ScoreVisual;
class ScoreVisualOnUI;

/// The templates the game creates by code.
class PrefabResources {
public:
    static constexpr const char* AssetName = "PrefabResources";

    /// The asset "PrefabResources", loaded on first use and cached; none when missing.
    static std::shared_ptr<PrefabResources> Instance();

    engine::TemplateRef<LevelRoot> levelRootPrefab;
    engine::TemplateRef<Floor> floorPrefab;
    engine::TemplateRef<ScoreVisual> scoreVisualPrefab;
    engine::TemplateRef<ScoreVisualOnUI> scoreVisualOnUIPrefab;
    engine::TemplateRef<Coin> coinPrefab;
    engine::TemplateRef<engine::GameObject> coinFXPrefab;
    engine::TemplateRef<engine::GameObject> finishLinePrefab;
    engine::TemplateRef<EmojiBubble> emojiBubblePrefab;
};
