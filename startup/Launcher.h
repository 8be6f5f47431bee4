#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

/// The boot scene's loader: starts loading the game scene at once with its activation held back,
/// and lets it activate when the start-up sequence is done (`OnBootstraped`, bound to the bus event
/// "Bootstraped" by an event listener in the boot scene).
class Launcher : public engine::Component {
public:
    static constexpr const char* GameScene = "Scenes/GameScene";
    /// How long the start-up may wait for the services before the game scene activates anyway.
    static constexpr float StartupTimeoutSeconds = 10.0f;

    const char* TypeName() const override { return "Launcher"; }
    void Start() override;
    void OnBootstraped();

    std::shared_ptr<engine::AsyncOperation> operation;
};
