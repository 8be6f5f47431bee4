#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

/// The warning lights at a train crossing. While on, the lamps flash in turn (a pair alternates,
/// a single lamp blinks) and the siren's own sound, when it has one, wails.
class TrainSiren : public engine::Component {
public:
    const char* TypeName() const override { return "TrainSiren"; }

    /// Swells while the siren sounds.
    engine::Ref<engine::GameObject> model;
    /// Their objects are switched on and off.
    std::vector<engine::Ref<engine::ParticleSystem>> lights;
    /// Seconds each lamp stays lit before the other takes over.
    float flashPeriod = 0.45f;

    bool On() const { return on; }
    void Activate(bool on);
    /// Whether light `index` is lit at this moment of the flash.
    bool LampLit(int index) const;

    void Update() override;

private:
    void ShowLamps();

    bool on = false;
    int phase = 0;
    float phaseTime = 0.0f;
};
