#include "engine/render/GlShaders.h"

#include "engine/render/GlApi.h"

namespace engine::glsl {

const char* const Version = glapi::ShaderVersion;

// The mesh shaders are built in variants by the features a draw uses (a software rasteriser pays
// for every instruction of a fragment, branches on uniforms included): LIT, SHADOWS, SOFT, FOG,
// GLOSS and TEXTURED are defined or not. Meshes are flat shaded, so the diffuse term and the
// shadow-map position are worked out per vertex; highlights stay per fragment. Fog goes by the
// depth along the view, which is linear in the position and so exact when worked out per vertex.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// Per instance: the model matrix's columns, then the normal matrix's.
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
uniform vec4 u_uvRect;
uniform vec4 u_color;
uniform vec3 u_lightDir;
uniform vec3 u_cameraPos;
uniform vec3 u_cameraForward;
uniform vec2 u_fog; // start, end
out vec4 v_color;
#ifdef TEXTURED
out vec2 v_uv;
#endif
#ifdef GLOSS
out vec3 v_worldPos;
#endif
#ifdef FOG
out float v_clear; // how much of the surface shows through the fog, before clamping
#endif
#ifdef LIT
out float v_diffuse;
#endif
#ifdef GLOSS
out vec3 v_normal;
#endif
#ifdef SHADOWS
out vec3 v_shadowPos;
#endif
void main()
{
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_color = a_color * u_color;
#ifdef TEXTURED
    v_uv = u_uvRect.xy + a_uv * u_uvRect.zw;
#endif
#ifdef GLOSS
    v_worldPos = world.xyz;
#endif
#ifdef FOG
    float depth = dot(world.xyz - u_cameraPos, u_cameraForward);
    v_clear = (u_fog.y - depth) / max(u_fog.y - u_fog.x, 0.0001);
#endif
#ifdef LIT
    vec3 n = normalize(mat3(a_normal0, a_normal1, a_normal2) * a_normal);
    float facing = dot(n, -u_lightDir);
    v_diffuse = max(facing, 0.0);
#endif
#ifdef GLOSS
    v_normal = n;
#endif
#ifdef SHADOWS
    // The light's projection is orthographic: no divide, so the position interpolates as is.
    float bias = max(0.003 * (1.0 - facing), 0.0006);
    v_shadowPos = (u_shadowMatrix * world).xyz * 0.5 + 0.5 - vec3(0.0, 0.0, bias);
#endif
    gl_Position = u_viewProj * world;
}
)";

const char* const MeshFragment = R"(
in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
#endif
#ifdef GLOSS
in vec3 v_worldPos;
#endif
#ifdef FOG
in float v_clear;
#endif
#ifdef LIT
in float v_diffuse;
#endif
#ifdef GLOSS
in vec3 v_normal;
#endif
#ifdef SHADOWS
in vec3 v_shadowPos;
#endif
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_glossiness;
uniform float u_fade;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;

#ifdef SHADOWS
// Outside the map reads as lit (its border is the far plane). Soft: four bilinear compares a texel
// out each way, covering the same 4x4 texels as a 3x3 grid of them. Hard: one bilinear compare.
float LitFraction()
{
    vec3 p = v_shadowPos;
#ifdef SOFT
    vec2 d = u_shadowTexel;
    float lit = 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), p.z)) +
                        texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), p.z)) +
                        texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), p.z)) +
                        texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), p.z)));
#else
    float lit = texture(u_shadowMap, p);
#endif
    return p.z >= 1.0 ? 1.0 : lit;
}
#endif

void main()
{
    vec4 base = v_color;
#ifdef TEXTURED
    base *= texture(u_texture, v_uv);
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    float diffuse = v_diffuse;
#ifdef SHADOWS
    diffuse *= mix(1.0, LitFraction(), u_shadowStrength);
#endif
    rgb *= u_ambient + u_lightColor * diffuse;
#ifdef GLOSS
    vec3 halfway = normalize(normalize(u_cameraPos - v_worldPos) - u_lightDir);
    float highlight = pow(max(dot(normalize(v_normal), halfway), 0.0), mix(8.0, 96.0, u_glossiness));
    rgb += u_lightColor * (highlight * u_glossiness * 0.6 * step(1e-6, diffuse));
#endif
#endif
#ifdef FOG
    rgb = mix(u_fogColor, rgb, clamp(v_clear, 0.0, 1.0));
#endif
    o_color = vec4(rgb, base.a * u_fade);
}
)";

const char* const ShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0); }
)";

const char* const ShadowFragment = R"(
void main() {}
)";

// One triangle over the whole target; v_height runs 0 at the bottom edge to 1 at the top.
const char* const SkyVertex = R"(
out float v_height;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_height = p.y;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const SkyFragment = R"(
in float v_height;
layout(location = 0) out vec4 o_color;
uniform vec4 u_top;
uniform vec4 u_bottom;
void main() { o_color = mix(u_bottom, u_top, clamp(v_height, 0.0, 1.0)); }
)";

// A quad over the whole target (a strip of four corners), sampling an image stretched over it.
// Software drivers draw such screen-aligned rectangles on a fast path.
const char* const StretchVertex = R"(
out vec2 v_uv;
void main()
{
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const StretchFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
void main() { o_color = texture(u_texture, v_uv); }
)";

const char* const PassVertex = R"(
out vec2 uv;
void main()
{
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const OverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_size;
out vec2 v_uv;
out vec4 v_color;
void main()
{
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const OverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
void main()
{
    vec4 c = texture(u_texture, v_uv) * v_color;
    o_color = vec4(c.rgb * c.a, c.a);
}
)";

} // namespace engine::glsl
