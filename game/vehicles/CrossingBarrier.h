#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TrainSiren;

/// A barrier boom at a rail crossing: it lowers while any of its crossing's sirens sounds and rises
/// once they fall silent. Looks only; nothing in play reads it.
class CrossingBarrier : public engine::Component {
public:
    const char* TypeName() const override { return "CrossingBarrier"; }

    /// The boom's hinge, turned about its local Z.
    engine::Ref<engine::GameObject> boom;
    std::vector<engine::Ref<TrainSiren>> sirens;
    float raisedAngle = 80.0f;
    float loweredAngle = 0.0f;
    /// Degrees per second of game time, so a frozen game holds the boom where it is.
    float speed = 90.0f;

    /// Whether any siren asks the boom down.
    bool Lowering() const;
    float Angle() const { return angle; }

    void Start() override;
    void Update() override;

private:
    void Apply();

    float angle = 80.0f;
};
