#include "engine/render/GlBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/GlShaders.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

constexpr int ShadowMapSize = 2048;
// Casters this far behind the visible slice (towards the sun) still throw shadows into it.
constexpr float ShadowCasterReach = 60.0f;

Matrix4x4 FromGlm(const glm::mat4& g)
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = g[c][row];
    return r;
}

const float* Data(const Matrix4x4& m) { return &m.m[0][0]; }

/// GL takes offsets into the bound vertex buffer as pointers.
const void* BufferOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): GL's own convention
}

/// The GPU side of a RenderTexture. It may outlive the back end (the texture is the game's); then
/// the context is gone and there is nothing left to free.
struct GlTarget {
    std::weak_ptr<bool> context;
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    ~GlTarget()
    {
        if (context.expired()) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

struct GlTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
};

struct GlMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
};

template <typename T, typename U> bool SameOwner(const std::weak_ptr<T>& a, const std::shared_ptr<U>& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

GLuint Compile(GLenum kind, const char* body, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    const char* sources[] = {glsl::Version, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shader does not compile: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shaders do not link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

/// A program with its uniform locations looked up by name once.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name)
    {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint location = glGetUniformLocation(id, name);
        locations.emplace(name, location);
        return location;
    }
};

void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
void SetRgb(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

class GlBackend final : public RenderBackend {
public:
    bool Init(std::string& error);
    ~GlBackend() override;

    bool HasGraphics() const override { return true; }
    void DrawCamera(const CameraView& camera, RenderTexture* target, DrawQueue& items, const LightView& light,
                    const DrawQueue& casters) override;
    void DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target) override;
    void Clear(RenderTexture* target, Color color) override;
    bool Blit(const RenderTexture& source, RenderTexture* destination) override;
    bool ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgb) override;
    bool ReadScreen(std::vector<std::uint8_t>& rgb, int& width, int& height) override;
    void Present() override;

private:
    GlTarget& TargetOf(const RenderTexture& texture);
    /// Binds the target for drawing and answers its size.
    void Bind(RenderTexture* target, int& width, int& height);
    GLuint TextureOf(const TexturePtr& texture);
    GlMesh* MeshOf(const MeshPtr& mesh);
    Matrix4x4 FitShadow(const CameraView& camera, const LightView& light) const;
    void DrawShadowMap(const Matrix4x4& lightViewProj, const DrawQueue& casters);
    void DrawSky(const CameraView& camera);
    void Sweep();
    void ReadRgb(int width, int height, std::vector<std::uint8_t>& rgb);

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Program mesh, shadow, sky, overlay;
    GLuint emptyVao = 0;
    GLuint overlayVao = 0;
    GLuint overlayVbo = 0;
    GLuint white = 0;
    GLuint shadowFbo = 0;
    GLuint shadowMap = 0;
    std::unordered_map<const Texture*, GlTexture> textures;
    std::unordered_map<const Mesh*, GlMesh> meshes;
};

bool GlBackend::Init(std::string& error)
{
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver has " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    mesh.id = Link(glsl::MeshVertex, glsl::MeshFragment, error);
    shadow.id = mesh.id ? Link(glsl::ShadowVertex, glsl::ShadowFragment, error) : 0;
    sky.id = shadow.id ? Link(glsl::SkyVertex, glsl::SkyFragment, error) : 0;
    overlay.id = sky.id ? Link(glsl::OverlayVertex, glsl::OverlayFragment, error) : 0;
    if (!overlay.id) return false;

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(offsetof(Vertex2D, color)));
    glBindVertexArray(0);

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map cannot be drawn into";
        return false;
    }

    glUseProgram(mesh.id);
    glUniform1i(mesh["u_texture"], 0);
    glUniform1i(mesh["u_shadowMap"], 1);
    glUseProgram(overlay.id);
    glUniform1i(overlay["u_texture"], 0);
    glUseProgram(0);
    return true;
}

GlBackend::~GlBackend()
{
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (Program* p : {&mesh, &shadow, &sky, &overlay})
        if (p->id) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &shadowMap);
    glDeleteFramebuffers(1, &shadowFbo);
    alive.reset(); // render textures made with this context no longer free anything
}

GlTarget& GlBackend::TargetOf(const RenderTexture& texture)
{
    auto* existing = static_cast<GlTarget*>(texture.GpuData().get());
    if (existing && existing->context.lock() == alive) return *existing;
    auto target = std::make_shared<GlTarget>();
    target->context = alive;
    glGenTextures(1, &target->color);
    glBindTexture(GL_TEXTURE_2D, target->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->color, 0);
    if (texture.DepthBits() > 0) {
        glGenRenderbuffers(1, &target->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, texture.DepthBits() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              texture.Width(), texture.Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render: a " + std::to_string(texture.Width()) + "x" + std::to_string(texture.Height()) +
                   " render texture cannot be drawn into");
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (target->depth ? GL_DEPTH_BUFFER_BIT : 0));
    GlTarget& ref = *target;
    texture.SetGpuData(std::move(target));
    return ref;
}

void GlBackend::Bind(RenderTexture* target, int& width, int& height)
{
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, TargetOf(*target).fbo);
        width = target->Width();
        height = target->Height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Window* window = Window::Current();
        width = window ? window->DrawableWidth() : 1;
        height = window ? window->DrawableHeight() : 1;
    }
    glViewport(0, 0, width, height);
}

GLuint GlBackend::TextureOf(const TexturePtr& texture)
{
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() <
            static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4)
        return white;
    GlTexture& entry = textures[texture.get()];
    if (!entry.id) glGenTextures(1, &entry.id);
    if (!SameOwner(entry.source, texture) || entry.version != texture->version) {
        entry.source = texture;
        entry.version = texture->version;
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels.data());
        const GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return entry.id;
}

GlMesh* GlBackend::MeshOf(const MeshPtr& source)
{
    if (!source || source->indices.empty()) return nullptr;
    GlMesh& entry = meshes[source.get()];
    if (!entry.vao) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ibo);
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
        const GLsizei stride = 12 * sizeof(float);
        const int sizes[] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
            offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
        }
        glBindVertexArray(0);
    }
    if (!SameOwner(entry.source, source) || entry.version != source->Version()) {
        entry.source = source;
        entry.version = source->Version();
        const Mesh& m = *source;
        std::vector<float> data;
        data.reserve(m.vertices.size() * 12);
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            const Vector3 p = m.vertices[i];
            const Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::Up();
            const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2();
            const Color c = i < m.colors.size() ? m.colors[i] : Color::White();
            data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        }
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_DYNAMIC_DRAW);
        // Indices past the vertex list would read outside the buffer: such a mesh draws nothing.
        const auto count = static_cast<std::uint32_t>(m.vertices.size());
        const bool valid = std::all_of(m.indices.begin(), m.indices.end(), [&](std::uint32_t i) { return i < count; });
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                     m.indices.data(), GL_DYNAMIC_DRAW);
        entry.indexCount = valid ? static_cast<GLsizei>(m.indices.size() / 3 * 3) : 0;
        glBindVertexArray(0);
    }
    return entry.indexCount > 0 ? &entry : nullptr;
}

Matrix4x4 GlBackend::FitShadow(const CameraView& camera, const LightView& light) const
{
    // Light space: looking along the light, fitted around the slice of the view that gets shadows.
    const Quaternion rotation = Quaternion::LookRotation(
        light.direction, std::fabs(light.direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    const Matrix4x4 lightView = Matrix4x4::TRS({}, rotation, Vector3::One()).Inverse();
    const Matrix4x4 cameraToWorld = camera.view.Inverse();
    const float farPlane = std::min(camera.farClip, RenderSettings::ShadowDistance());
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (float z : {camera.nearClip, farPlane})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const Vector3 corner(sx * tanHalf * camera.aspect * z, sy * tanHalf * z, z);
                const Vector3 p = lightView.MultiplyPoint3x4(cameraToWorld.MultiplyPoint3x4(corner));
                lo = Vector3::Min(lo, p);
                hi = Vector3::Max(hi, p);
            }
    // Whole texels, so the shadow edges keep still while the camera moves.
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(ShadowMapSize);
    if (texel > 0.0f) {
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = std::ceil(hi.x / texel) * texel;
        hi.y = std::ceil(hi.y / texel) * texel;
    }
    const Matrix4x4 projection = FromGlm(glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z - ShadowCasterReach, hi.z));
    return projection * lightView;
}

void GlBackend::DrawShadowMap(const Matrix4x4& lightViewProj, const DrawQueue& casters)
{
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin pieces (planes, quads) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow.id);
    glUniformMatrix4fv(shadow["u_viewProj"], 1, GL_FALSE, Data(lightViewProj));
    for (const DrawItem& item : casters) {
        GlMesh* m = MeshOf(item.mesh);
        if (!m) continue;
        glUniformMatrix4fv(shadow["u_model"], 1, GL_FALSE, Data(item.model));
        glBindVertexArray(m->vao);
        glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlBackend::DrawSky(const CameraView& camera)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // the triangle's winding is not the meshes'
    glUseProgram(sky.id);
    SetColor(sky["u_top"], camera.skyTop);
    SetColor(sky["u_bottom"], camera.skyBottom);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlBackend::DrawCamera(const CameraView& camera, RenderTexture* target, DrawQueue& items, const LightView& light,
                           const DrawQueue& casters)
{
    const bool shadows = light.present && light.shadows != LightShadows::None && !casters.empty();
    Matrix4x4 lightViewProj;
    if (shadows) {
        lightViewProj = FitShadow(camera, light);
        DrawShadowMap(lightViewProj, casters);
    }

    int width = 0, height = 0;
    Bind(target, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SkyGradient:
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(camera);
        break;
    case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    if (items.empty()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // fronts are clockwise (left-handed meshes, see Mesh)
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(mesh.id);
    const Matrix4x4 viewProj = camera.projection * camera.view;
    glUniformMatrix4fv(mesh["u_viewProj"], 1, GL_FALSE, Data(viewProj));
    glUniformMatrix4fv(mesh["u_shadowMatrix"], 1, GL_FALSE, Data(lightViewProj));
    glUniform3f(mesh["u_cameraPos"], camera.position.x, camera.position.y, camera.position.z);
    const Vector3 dir = light.direction.Normalized();
    glUniform3f(mesh["u_lightDir"], dir.x, dir.y, dir.z);
    SetRgb(mesh["u_lightColor"], light.present ? light.color : Color::Black());
    SetRgb(mesh["u_ambient"], RenderSettings::AmbientLight());
    glUniform3f(mesh["u_fog"], RenderSettings::Fog() ? 1.0f : 0.0f, RenderSettings::FogStartDistance(),
                RenderSettings::FogEndDistance());
    SetRgb(mesh["u_fogColor"], RenderSettings::FogColor());
    glUniform1f(mesh["u_shadowStrength"], light.shadowStrength);
    // Hard shadows sample one spot; soft ones spread the taps over neighbouring texels.
    const float spread = light.shadows == LightShadows::Soft ? 1.0f / ShadowMapSize : 0.0f;
    glUniform2f(mesh["u_shadowTexel"], spread, spread);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);

    for (const DrawItem& item : items) {
        GlMesh* m = MeshOf(item.mesh);
        if (!m) continue;
        const bool blended = item.Blended();
        if (blended)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glDepthMask(blended ? GL_FALSE : GL_TRUE);
        if (item.twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glUniformMatrix4fv(mesh["u_model"], 1, GL_FALSE, Data(item.model));
        const Matrix4x4 normal = item.model.Inverse().Transpose();
        const float normal3[9] = {normal.m[0][0], normal.m[0][1], normal.m[0][2], normal.m[1][0], normal.m[1][1],
                                  normal.m[1][2], normal.m[2][0], normal.m[2][1], normal.m[2][2]};
        glUniformMatrix3fv(mesh["u_normalMatrix"], 1, GL_FALSE, normal3);
        SetColor(mesh["u_color"], item.surface.color);
        glUniform4f(mesh["u_uvRect"], item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w);
        glUniform1i(mesh["u_lit"], item.surface.shader == ShaderKind::Lit ? 1 : 0);
        glUniform1i(mesh["u_shadows"], shadows && item.receiveShadows ? 1 : 0);
        glUniform1f(mesh["u_glossiness"], item.surface.glossiness);
        glUniform1f(mesh["u_fade"], item.surface.fade);
        glBindTexture(GL_TEXTURE_2D, TextureOf(item.surface.texture));
        glBindVertexArray(m->vao);
        glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlBackend::DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target)
{
    if (batches.empty()) return;
    int width = 0, height = 0;
    Bind(target, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    glUniform2f(overlay["u_size"], static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    for (const DrawBatch2D& batch : batches) {
        const auto count = static_cast<GLsizei>(batch.vertices.size() / 3 * 3);
        if (count == 0) continue;
        if (batch.clip) {
            const int x0 = static_cast<int>(std::floor(batch.clipMin.x));
            const int y0 = static_cast<int>(std::floor(batch.clipMin.y));
            const int x1 = static_cast<int>(std::ceil(batch.clipMax.x));
            const int y1 = static_cast<int>(std::ceil(batch.clipMax.y));
            if (x1 <= x0 || y1 <= y0) continue; // clipped away entirely
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureOf(batch.texture));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(count) * sizeof(Vertex2D)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, count);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlBackend::Clear(RenderTexture* target, Color color)
{
    int width = 0, height = 0;
    Bind(target, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlBackend::Blit(const RenderTexture& source, RenderTexture* destination)
{
    if (destination == &source) return true;
    const GLuint from = TargetOf(source).fbo;
    int width = 0, height = 0;
    Bind(destination, width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glDisable(GL_SCISSOR_TEST);
    const bool sameSize = width == source.Width() && height == source.Height();
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GlBackend::ReadRgb(int width, int height, std::vector<std::uint8_t>& rgb)
{
    // RGBA is the one read-back format every GL (and GLES) takes; drop the alpha after.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
}

bool GlBackend::ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgb)
{
    if (!target) {
        int width = 0, height = 0;
        return ReadScreen(rgb, width, height);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, TargetOf(*target).fbo);
    ReadRgb(target->Width(), target->Height(), rgb);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool GlBackend::ReadScreen(std::vector<std::uint8_t>& rgb, int& width, int& height)
{
    Window* window = Window::Current();
    if (!window) return false;
    width = window->DrawableWidth();
    height = window->DrawableHeight();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    ReadRgb(width, height, rgb);
    return true;
}

void GlBackend::Sweep()
{
    std::erase_if(textures, [](auto& entry) {
        if (!entry.second.source.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
    std::erase_if(meshes, [](auto& entry) {
        if (!entry.second.source.expired()) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
}

void GlBackend::Present()
{
    if (Window* window = Window::Current()) window->SwapBuffers();
    Sweep();
}

} // namespace

std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error)
{
    auto backend = std::make_unique<GlBackend>();
    if (!backend->Init(error)) return nullptr;
    return backend;
}

} // namespace engine
