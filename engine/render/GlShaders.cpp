#include "engine/render/GlShaders.h"

namespace engine::glsl {

const char* const Version = "#version 330 core\n";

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
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shadowPos;
void main()
{
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    v_uv = u_uvRect.xy + a_uv * u_uvRect.zw;
    v_color = a_color;
    v_shadowPos = u_shadowMatrix * world;
    gl_Position = u_viewProj * world;
}
)";

const char* const MeshFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shadowPos;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_color;
uniform int u_lit;
uniform int u_shadows;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_glossiness;
uniform float u_fade;
uniform vec3 u_cameraPos;
uniform vec3 u_fog; // enabled, start, end
uniform vec3 u_fogColor;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform int u_shadowSoft;

// Soft: percentage-closer filtering over 2x2 taps, each a bilinear 2x2 compare. Hard: one tap.
float LitFraction(vec3 n)
{
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.003 * (1.0 - dot(n, -u_lightDir)), 0.0006);
    if (u_shadowSoft == 0) return texture(u_shadowMap, vec3(p.xy, p.z - bias));
    // Four bilinear compares a texel out each way cover the same 4x4 texels as a 3x3 grid of them.
    float z = p.z - bias;
    vec2 d = u_shadowTexel;
    return 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(d.x, d.y), z)));
}

void main()
{
    vec4 base = texture(u_texture, v_uv) * v_color * u_color;
    vec3 rgb = base.rgb;
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, -u_lightDir), 0.0);
        if (u_shadows == 1 && diffuse > 0.0) diffuse *= mix(1.0, LitFraction(n), u_shadowStrength);
        vec3 toCamera = normalize(u_cameraPos - v_worldPos);
        vec3 halfway = normalize(toCamera - u_lightDir);
        float highlight = 0.0;
        if (u_glossiness > 0.0 && diffuse > 0.0)
            highlight = pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, u_glossiness)) * u_glossiness * 0.6;
        rgb = rgb * (u_ambient + u_lightColor * diffuse) + u_lightColor * highlight;
    }
    if (u_fog.x > 0.5) {
        float distance = length(v_worldPos - u_cameraPos);
        float clearAmount = clamp((u_fog.z - distance) / max(u_fog.z - u_fog.y, 0.0001), 0.0, 1.0);
        rgb = mix(u_fogColor, rgb, clearAmount);
    }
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
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

} // namespace engine::glsl
