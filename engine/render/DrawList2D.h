#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

/// One vertex of screen-space geometry: position in pixels (origin bottom left), texture coordinate,
/// colour (multiplied with the texture).
struct Vertex2D {
    Vector2 position;
    Vector2 uv;
    Color color;
};

/// Triangles sharing a texture (none: white) and an optional clip rectangle in pixels.
struct DrawBatch2D {
    TexturePtr texture;
    std::vector<Vertex2D> vertices; // three per triangle
    bool clip = false;
    Vector2 clipMin;
    Vector2 clipMax;
};

/// What the UI draws on top of the 3D scene this frame, back to front. The UI fills it during late
/// update; the render back end draws it after the cameras and clears it.
class DrawList2D {
public:
    static DrawList2D& Current();
    std::vector<DrawBatch2D>& Batches() { return batches; }
    void Add(DrawBatch2D batch) { batches.push_back(std::move(batch)); }
    void Clear() { batches.clear(); }
    /// Drops what an opaque quad over the whole of a `width` x `height` screen hides (an ad, a
    /// screen change's cover): every batch before the last such quad, and the triangles before it
    /// in its own batch. True when there is one: then nothing drawn under the UI would show.
    bool DropCovered(int width, int height);

private:
    std::vector<DrawBatch2D> batches;
};

} // namespace engine
