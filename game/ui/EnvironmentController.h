#pragma once
#include "engine/render/Material.h"
#include "kit/base/SingletonMono.h"

/// The scene's surroundings, told when a run starts and ends; they keep the same look throughout.
class EnvironmentController : public Corvid::SingletonMono<EnvironmentController> {
public:
    const char* TypeName() const override { return "EnvironmentController"; }

    engine::MaterialPtr cachedDefaultSkybox;

    void OnGameStart() {}
    void OnGameEnd() {}
};
