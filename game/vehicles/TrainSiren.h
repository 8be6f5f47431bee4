#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

/// The warning lights at a train crossing.
class TrainSiren : public engine::Component {
public:
    const char* TypeName() const override { return "TrainSiren"; }

    /// Swells while the siren sounds.
    engine::Ref<engine::GameObject> model;
    /// Their objects are switched on and off.
    std::vector<engine::Ref<engine::ParticleSystem>> lights;

    void Activate(bool on);
};
