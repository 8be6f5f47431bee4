#pragma once

namespace engine::glsl {

// Shader bodies for the OpenGL back end. They use only what GLSL ES 3.00 has as well, so the phone
// build differs in the version line alone ("#version 300 es" plus default precisions).
extern const char* const Version;
extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const StretchVertex;
extern const char* const StretchFragment;
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;
/// The vertex body of a custom pass that writes none: one quad over the target, `uv` 0..1 across.
extern const char* const PassVertex;

} // namespace engine::glsl
