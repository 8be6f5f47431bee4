#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box, `Size` long along the transform's local axes (1 × 1 × 1 by default).
class BoxCollider final : public Collider {
public:
    const char* TypeName() const override { return "BoxCollider"; }

    Vector3 Size() const { return size; }
    void SetSize(Vector3 value);

    ColliderShape Shape() const override;

private:
    Vector3 size{1, 1, 1};
};

} // namespace engine
