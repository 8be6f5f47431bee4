#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `Radius` (0.5 by default), scaled by the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    const char* TypeName() const override { return "SphereCollider"; }

    float Radius() const { return radius; }
    void SetRadius(float value);

    ColliderShape Shape() const override;

private:
    float radius = 0.5f;
};

} // namespace engine
