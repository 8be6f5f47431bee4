#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
} // namespace engine

/// A car's effects: idle smoke, crash sparks and smoke, tyre smoke and trails, the power-up glow,
/// the bursts when it clears a crossing and the aura while it waits at the front.
class CarParticles : public engine::Component {
public:
    const char* TypeName() const override { return "CarParticles"; }

    /// Set from the debug panel: the waiting aura never shows.
    static inline bool DebugHideWaitingAura = false;

    engine::Ref<engine::ParticleSystem> passStop;
    engine::Ref<engine::ParticleSystem> passStopNearMiss;
    engine::Ref<engine::ParticleSystem> smoke;
    engine::Ref<engine::ParticleSystem> crashSmoke;
    /// One burst when the car is hit.
    engine::Ref<engine::ParticleSystem> crashSparks;
    engine::Ref<engine::ParticleSystem> powerup;
    std::vector<engine::Ref<engine::TrailRenderer>> tireTrails;
    std::vector<engine::Ref<engine::ParticleSystem>> tireSmokes;
    engine::Ref<engine::SpriteRenderer> waitingAura;

    /// True when the flag changed; false without a system.
    static bool TurnEmmision(engine::ParticleSystem* system, bool on);
    static bool TurnEmmision(engine::TrailRenderer* trail, bool on);
    void TurnSmoke(bool on);
    void TurnCrashSmoke(bool on);
    void PlayCrashSparks();
    void TurnTrails(bool on);
    void TurnPowerup(bool on);
    void PlayPassStop(bool nearmiss);
    void ClearPassStop();
    void ClearAll();
    void TurnOffAll();
    void TurnWaitAura(bool on, bool animated);

    void Awake() override;
};
