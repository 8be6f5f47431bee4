#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tandem {

/// The popup backdrop: a filled rectangle, or, with a hole, the frame around it (eight vertices,
/// eight triangles) so the solid zone of the popup stays uncovered.
class SuperImage : public engine::Graphic {
public:
    const char* TypeName() const override { return "SuperImage"; }

    engine::Ref<engine::RectTransform> hole;
    /// Insets of the hole: left, top, right, bottom.
    engine::Vector4 margin;

    void UpdateVertices() { SetVerticesDirty(); }
    void UpdateVertices(engine::RectTransform* newHole, engine::Vector4 newMargin);

protected:
    void BuildMesh(engine::UiMesh& out) override;
    bool MeshOutdated() const override;

private:
    // Where the hole was last built, so a moving popup moves its hole.
    mutable engine::UiRect builtHole;
};

} // namespace Tandem
