#pragma once
#include <memory>
#include <string>

#include "engine/render/DrawItem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// The OpenGL 3.3 core back end, drawing with the current window's context. None, with the reason
/// in `error`, when the context lacks what it needs. With a `programCache` path, linked programs
/// are kept there between launches where the driver allows (gl::ProgramCache).
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error, const std::string& programCache = {});

namespace gl {

/// The features a mesh draw needs, each a define of the mesh shaders: one program per combination.
enum MeshFeature : unsigned {
    Lit = 1,
    Shadows = 2, // lit only
    Soft = 4,    // with shadows only
    Fog = 8,
    Gloss = 16, // lit only
    Textured = 32,
    MeshVariants = 64,
};

/// What a software driver builds machine code for on the first draw of a mesh program: the
/// variant, the blend and depth-write state, culling, and how the texture is sampled.
struct MeshDrawState {
    unsigned features = 0;
    bool blended = false;
    bool twoSided = false;
    bool linearTexture = false;   // textured only
    bool powerOfTwoWidth = false; // textured only: samplers are built for power-of-two sizes apart
    bool powerOfTwoHeight = false;

    auto operator<=>(const MeshDrawState&) const = default;
};

/// Whether the texture has the pixels to be uploaded (else draws take a plain white one).
bool HasPixels(const TexturePtr& texture);
/// The state `item` draws with under `light`, with fog on or off.
MeshDrawState MeshDrawStateOf(const DrawItem& item, const LightView& light, bool fog);

} // namespace gl
} // namespace engine
