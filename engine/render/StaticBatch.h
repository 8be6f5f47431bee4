#pragma once
#include "engine/core/Component.h"

namespace engine {

/// The engine's static batching, opted into per template: put it on the root of a piece of
/// scenery and, when the piece starts, the plain scenery under it (objects carrying nothing but
/// their transform, mesh renderers and colliders) becomes one merged mesh per surface, drawn by a
/// renderer on a child of the root. The merged meshes are in the root's space, so the whole piece
/// may still move; the parts may not move on their own any more (their renderers are gone). Parts
/// with a property block, a blended surface, or anything else on their object or on an object
/// between them and the root stay as they are. The merged renderers sit under this component's
/// object, so switching that object off hides them; a group that starts switched off merges when it
/// is first switched on.
class StaticBatch final : public Component {
public:
    const char* TypeName() const override { return "StaticBatch"; }

    void Start() override { Combine(); }
    /// Merges now (Start does it once); answers how many renderers were merged into batches.
    int Combine();
};

} // namespace engine
