#include "engine/render/GlBackend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/render/DrawStateList.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlShaders.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

/// The draw states are kept beside the program cache, and only where it is.
std::string DrawStatesPath(const std::string& programCache)
{
    if (programCache.empty()) return {};
    return std::filesystem::path(programCache).replace_filename("draw-states.cache").string();
}

using namespace gl;

// Where the per-instance model and normal matrices start among the mesh shaders' attributes.
constexpr GLuint ModelAttribute = 4;
// A matrix attribute takes one location per column: the model matrix fills 4 to 7 and the normal
// matrix 8 to 10, behind the vertex attributes 0 to 3 that MeshOf sets up.
constexpr GLuint NormalAttribute = 8;

// Relies on sixteen contiguous floats stored column by column, the order GL reads when its
// transpose argument is GL_FALSE.
const float* Data(const Matrix4x4& m) { return &m.m[0][0]; }

/// One instance as the vertex shaders read it: the model matrix and the normal matrix, by columns.
struct Instance {
    float model[16];
    float normal[9];
};

Instance InstanceOf(const Matrix4x4& model)
{
    Instance instance;
    std::memcpy(instance.model, Data(model), sizeof(instance.model));
    // The inverse transpose keeps normals perpendicular under uneven scale: a model scale of (2,
    // 1, 1) becomes (0.5, 1, 1) for normals, where the model matrix itself would tilt them.
    const Matrix4x4 normal = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) instance.normal[c * 3 + row] = normal.m[c][row];
    return instance;
}

/// What must match for draws to share one instanced call: the mesh, and for the colour pass the
/// whole surface and its state. The shadow pass needs only the mesh.
struct BatchKey {
    // The pointers serve as identity only and are not followed, so an old key left in batchIndex
    // may outlive its mesh or texture.
    const Mesh* mesh = nullptr;
    const Texture* texture = nullptr;
    ShaderKind shader = ShaderKind::Lit;
    Color color;
    float glossiness = 0.0f;
    float fade = 1.0f;
    Vector4 uvRect;
    bool twoSided = false;
    bool receiveShadows = false;

    static BatchKey Of(const DrawItem& item, bool meshOnly)
    {
        BatchKey key;
        key.mesh = item.mesh.get();
        // The other fields keep their defaults, so draws of one mesh compare equal whatever their
        // surface.
        if (meshOnly) return key;
        key.texture = item.surface.texture.get();
        key.shader = item.surface.shader;
        key.color = item.surface.color;
        key.glossiness = item.surface.glossiness;
        key.fade = item.surface.fade;
        key.uvRect = item.uvRect;
        key.twoSided = item.twoSided;
        key.receiveShadows = item.receiveShadows;
        return key;
    }
    bool operator==(const BatchKey& o) const
    {
        // Exact equality is wanted: a batch takes its uniforms from its first item, so items that
        // differ in one of these fields would draw wrongly if joined.
        return mesh == o.mesh && texture == o.texture && shader == o.shader && color.r == o.color.r &&
               color.g == o.color.g && color.b == o.color.b && color.a == o.color.a && glossiness == o.glossiness &&
               fade == o.fade && uvRect.x == o.uvRect.x && uvRect.y == o.uvRect.y && uvRect.z == o.uvRect.z &&
               uvRect.w == o.uvRect.w && twoSided == o.twoSided && receiveShadows == o.receiveShadows;
    }
};

// Hashes part of the key. Draws that differ only in, say, glossiness, fade or uvRect collide here
// and are told apart by operator==. A field hashed here must also be compared there, or equal keys
// could miss each other.
struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const
    {
        std::size_t h = std::hash<const void*>()(k.mesh);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(k.texture));
        mix(std::hash<float>()(k.color.r));
        mix(std::hash<float>()(k.color.g));
        mix(std::hash<float>()(k.color.b));
        mix(static_cast<std::size_t>(k.shader));
        return h;
    }
};

/// A run of draws that go out as one instanced call: `count` entries of the order from `first`.
struct Batch {
    std::size_t first = 0;
    std::size_t count = 0;
};

/// GL takes offsets into the bound vertex buffer as pointers.
const void* BufferOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes); // NOLINT(performance-no-int-to-ptr): GL's own convention
}

/// The GPU side of a RenderTexture. It may outlive the back end (the texture is the game's); then
/// the context is gone and there is nothing left to free.
struct GlTarget {
    // Watches the back end's `alive` token, which expires in the back end's destructor.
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

// One cache entry of TextureOf. The map key is a bare address that a later texture may get again,
// so `source` tells whether the entry still belongs to the same object, and `version` whether its
// pixels are current.
struct GlTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
};

// One cache entry of MeshOf. An `indexCount` of 0 marks a mesh that cannot draw, while the stored
// version keeps it from being uploaded and checked again until it changes.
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
    // Compares owners without locking: they are the same when neither orders before the other. An
    // empty weak pointer does not match a real object, so a new cache entry is filled on first
    // use.
    return !a.owner_before(b) && !b.owner_before(a);
}

/// `defines` comes between the version line and the body.
GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    // GLSL wants the version directive first, so the defines cannot go in front of a whole source;
    // GL joins the three strings in this order.
    const char* sources[] = {glsl::Version, defines.c_str(), body};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 2048> log{};
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = std::string("shader does not compile: ") + log.data();
        // GL does not use 0 as a shader name, so callers can read it as failure.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

/// A program from its sources: from `cache` when it holds it, else compiled and linked (and then
/// kept there).
GLuint Link(const char* vertex, const char* fragment, std::string& error, ProgramCache& cache,
            const std::string& defines = {})
{
    const std::uint64_t key = ProgramCache::KeyOf({glsl::Version, defines.c_str(), vertex, fragment});
    if (const GLuint stored = cache.Load(key)) return stored;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, defines, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    cache.RetrievableHint(program);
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
    cache.Store(key, program);
    return program;
}

/// Whether a combination of features is one the mesh draws can ask for.
bool Meaningful(unsigned features)
{
    // A feature is allowed only together with its base: Soft | Shadows fails for want of Lit,
    // while Lit | Shadows | Soft passes. Of the 64 combinations of six features, 4 unlit and 24
    // lit ones remain.
    const auto needs = [features](unsigned feature, unsigned base) {
        return !(features & feature) || (features & base);
    };
    return needs(Shadows, Lit) && needs(Soft, Shadows) && needs(Gloss, Lit);
}

// Lit | Fog, for example, gives the two lines `#define LIT` and `#define FOG`; each needs its own
// line break, as that ends a directive.
std::string MeshDefines(unsigned features)
{
    std::string defines;
    const std::pair<unsigned, const char*> names[] = {{Lit, "LIT"}, {Shadows, "SHADOWS"}, {Soft, "SOFT"},
                                                      {Fog, "FOG"}, {Gloss, "GLOSS"},     {Textured, "TEXTURED"}};
    for (const auto& [bit, name] : names)
        if (features & bit) defines += std::string("#define ") + name + "\n";
    return defines;
}

// Programs with their uniform locations, looked up once when linked.
struct MeshProgram {
    GLuint id = 0;
    bool tried = false; // linked, or failed to
    /// The camera pass whose shared uniforms it holds.
    std::uint64_t pass = 0;
    // A uniform that the variant does not use has location -1, and GL ignores writes to -1, so the
    // setters need not ask which features a program has.
    GLint viewProj, shadowMatrix, cameraPos, cameraForward, lightDir, lightColor, ambient, fog, fogColor,
        shadowStrength, shadowTexel, color, uvRect, glossiness, fade, texture, shadowMap;
    void Locate()
    {
        const auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
        viewProj = at("u_viewProj");
        shadowMatrix = at("u_shadowMatrix");
        cameraPos = at("u_cameraPos");
        cameraForward = at("u_cameraForward");
        lightDir = at("u_lightDir");
        lightColor = at("u_lightColor");
        ambient = at("u_ambient");
        fog = at("u_fog");
        fogColor = at("u_fogColor");
        shadowStrength = at("u_shadowStrength");
        shadowTexel = at("u_shadowTexel");
        color = at("u_color");
        uvRect = at("u_uvRect");
        glossiness = at("u_glossiness");
        fade = at("u_fade");
        texture = at("u_texture");
        shadowMap = at("u_shadowMap");
        // glUniform writes to the current program, so this one is made current first. Sampler
        // units stay stored in the program: 0 for the surface texture, 1 for the shadow map,
        // matching BindShadowMap.
        glUseProgram(id);
        glUniform1i(texture, 0);
        glUniform1i(shadowMap, 1);
    }
};

struct ShadowProgram {
    GLuint id = 0;
    GLint viewProj;
    void Locate() { viewProj = glGetUniformLocation(id, "u_viewProj"); }
};

struct SkyProgram {
    GLuint id = 0;
    GLint top, bottom;
    void Locate()
    {
        top = glGetUniformLocation(id, "u_top");
        bottom = glGetUniformLocation(id, "u_bottom");
    }
};

struct StretchProgram {
    GLuint id = 0;
    GLint texture;
    void Locate() { texture = glGetUniformLocation(id, "u_texture"); }
};

struct OverlayProgram {
    GLuint id = 0;
    GLint size, texture;
    void Locate()
    {
        size = glGetUniformLocation(id, "u_size");
        texture = glGetUniformLocation(id, "u_texture");
    }
};

// A custom shader's programs for one context, compiled once; a pass that failed holds 0.
struct GlShaderPasses {
    std::weak_ptr<bool> context;
    // Holds one entry per pass of the shader, zeros included, so that a pass number indexes it
    // directly.
    std::vector<GLuint> programs;
    ~GlShaderPasses()
    {
        if (context.expired()) return;
        for (GLuint program : programs)
            if (program) glDeleteProgram(program);
    }
};

/// Whether two overlay batches draw with the same texture and clip, so one range can hold both.
bool SameOverlayState(const DrawBatch2D& a, const DrawBatch2D& b)
{
    if (a.texture != b.texture && (HasPixels(a.texture) || HasPixels(b.texture))) return false;
    if (a.clip != b.clip) return false;
    return !a.clip || (a.clipMin.x == b.clipMin.x && a.clipMin.y == b.clipMin.y && a.clipMax.x == b.clipMax.x &&
                       a.clipMax.y == b.clipMax.y);
}

void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }
void SetRgb(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

class GlBackend final : public RenderBackend {
public:
    explicit GlBackend(const std::string& programCache)
        : programs(programCache), drawStates(DrawStatesPath(programCache))
    {
    }
    bool Init(std::string& error);
    ~GlBackend() override;

    bool HasGraphics() const override { return true; }
    bool ScreenHasDepth() const override { return glapi::ScreenHasDepth; }
    void DrawShadowMap(const Matrix4x4& lightViewProjection, int size, const DrawQueue& casters) override;
    void DrawCamera(const CameraView& camera, RenderTexture* target, const DrawQueue& items,
                    const LightView& light) override;
    void Warm(const DrawQueue& items, const LightView& light) override;
    bool WarmRemembered(double budgetSeconds) override;
    void DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target) override;
    void Clear(RenderTexture* target, Color color) override;
    bool Blit(const RenderTexture& source, RenderTexture* destination) override;
    bool BlitMaterial(const RenderTexture& source, RenderTexture* destination, const Material& material,
                      int pass) override;
    bool ReadPixels(const RenderTexture* target, std::vector<std::uint8_t>& rgb) override;
    bool ReadScreen(std::vector<std::uint8_t>& rgb, int& width, int& height) override;
    void Finish() override;
    void Present() override;

private:
    GlTarget& TargetOf(const RenderTexture& texture);
    /// Binds the target for drawing and answers its size.
    void Bind(RenderTexture* target, int& width, int& height);
    GLuint TextureOf(const TexturePtr& texture);
    /// The mesh program of these features, linked on first use; none when it does not link.
    MeshProgram* MeshProgramOf(unsigned features);
    /// Links every mesh variant, so that a variant a scene first needs mid-game does not cost that
    /// frame the link (about 8 ms each on a software driver; the driver's cache makes later starts
    /// cheaper).
    void LinkMeshPrograms();
    /// Sets the camera pass's shared uniforms on a program that does not hold them yet.
    void SetPassUniforms(MeshProgram& program, const CameraView& camera, const LightView& light);
    GlMesh* MeshOf(const MeshPtr& mesh);
    /// Orders the items into batches (in `order` and `batches`) and uploads their instances. Opaque
    /// draws gather by key in the order each key first comes (near to far stays roughly so);
    /// blended ones keep their order and join only their neighbours.
    void Gather(const DrawQueue& items, bool meshOnly);
    /// Points the bound mesh's instance attributes at the batch's first instance.
    void PointInstances(std::size_t first);
    void DrawInstanced(const GlMesh& mesh, std::size_t instances);
    void DrawSky(const CameraView& camera);
    /// Binds the warming image, its triangle and one instance at the origin for mesh draws.
    void BindWarmTarget();
    /// One tiny draw in `state` into the bound warming image.
    void WarmDraw(const MeshDrawState& state, MeshProgram& program, GLuint texture);
    /// A small white texture sampled as `state`'s texture is.
    GLuint WarmTexture(const MeshDrawState& state);
    void BindShadowMap();
    /// One draw of each kind of texture the UI may sample (filter, power-of-two sides), drawn
    /// clear onto one pixel of the screen.
    void WarmOverlay();
    /// Binds `target` (none: the screen) and sets the state every overlay draw uses.
    void BeginOverlay(RenderTexture* target);
    void Sweep();
    void ReadRgb(int width, int height, std::vector<std::uint8_t>& rgb);
    const std::vector<GLuint>& PassesOf(const Shader& shader);
    void DrawPass(GLuint program, const RenderTexture& input, RenderTexture* output, const Material& material);

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::array<MeshProgram, MeshVariants> meshPrograms;
    std::uint64_t cameraPass = 0;
    ShadowProgram shadow;
    SkyProgram sky;
    StretchProgram stretch;
    OverlayProgram overlay;
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    GLuint overlayVao = 0;
    GLuint overlayVbo = 0;
    GLuint white = 0;
    GLuint shadowFbo = 0;
    GLuint shadowMap = 0;
    int shadowMapSize = 0;
    // Reused from pass to pass.
    std::vector<std::size_t> order;
    std::vector<Batch> batches;
    std::vector<Instance> instances;
    std::vector<std::size_t> batchOf;
    /// Each key's batch in the pass stamped `gatherPass`; older entries are free slots, so a scene
    /// that keeps its meshes and surfaces gathers without allocating.
    struct BatchSlot {
        std::uint64_t pass = 0;
        std::size_t batch = 0;
    };
    std::unordered_map<BatchKey, BatchSlot, BatchKeyHash> batchIndex;
    std::uint64_t gatherPass = 0;
    std::unordered_map<const Texture*, GlTexture> textures;
    std::unordered_map<const Mesh*, GlMesh> meshes;
    std::array<RenderTexturePtr, 2> passImages; // between the passes of a material blit
    /// The overlay's vertices of a frame, and the ranges of them that draw as one.
    struct OverlayRun {
        const DrawBatch2D* batch = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
    };
    std::vector<Vertex2D> overlayVertices;
    std::vector<OverlayRun> overlayRuns;
    // Warming: the states drawn once already, the image they go to (the scene target's formats)
    // and one triangle over it.
    std::set<MeshDrawState> warmed;
    RenderTexturePtr warmTarget;
    MeshPtr warmTriangle;
    bool overlayWarmed = false;
    ProgramCache programs;
    // The states this launch used (drawn, or warmed for a renderer), kept for the next launch; the
    // last launch's not yet warmed from `nextRemembered` on; small textures of each sampling.
    std::set<MeshDrawState> used;
    DrawStateList drawStates;
    std::size_t nextRemembered = 0;
    std::map<std::array<bool, 3>, GLuint> warmTextures;
};

bool GlBackend::Init(std::string& error)
{
    error = glapi::Refusal();
    if (!error.empty()) return false;
    // The plainest and the fullest variant show at once whether the mesh shaders build.
    if (!MeshProgramOf(0) || !MeshProgramOf(Lit | Shadows | Soft | Fog | Gloss | Textured)) {
        error = "the mesh shaders do not build";
        return false;
    }
    shadow.id = Link(glsl::ShadowVertex, glsl::ShadowFragment, error, programs);
    sky.id = shadow.id ? Link(glsl::SkyVertex, glsl::SkyFragment, error, programs) : 0;
    stretch.id = sky.id ? Link(glsl::StretchVertex, glsl::StretchFragment, error, programs) : 0;
    overlay.id = stretch.id ? Link(glsl::OverlayVertex, glsl::OverlayFragment, error, programs) : 0;
    if (!overlay.id) return false;
    shadow.Locate();
    sky.Locate();
    stretch.Locate();
    overlay.Locate();

    glGenBuffers(1, &instanceVbo);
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

    // The map's storage comes with its first use, at the size the frame asks for. Outside the map
    // reads as lit: its edge texels are a ring left at the far plane, and lookups past it clamp to
    // them (a border colour would need more than GLES 3.0, and costs a software rasteriser more).
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glUseProgram(stretch.id);
    glUniform1i(stretch.texture, 0);
    glUseProgram(overlay.id);
    glUniform1i(overlay.texture, 0);
    LinkMeshPrograms();
    glUseProgram(0);
    if (programs.Active()) {
        Log::Info("Render: " + std::to_string(programs.Loaded()) + " programs from the program cache, " +
                  std::to_string(programs.Stored()) + " linked from source");
        programs.Save();
    }
    return true;
}

void GlBackend::LinkMeshPrograms()
{
    for (unsigned features = 0; features < MeshVariants; ++features)
        if (Meaningful(features)) MeshProgramOf(features);
}

GlBackend::~GlBackend()
{
    programs.Save(); // programs first linked in play (a custom pass, say)
    drawStates.Save(used);
    for (auto& [key, id] : warmTextures) glDeleteTextures(1, &id);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (const MeshProgram& program : meshPrograms)
        if (program.id) glDeleteProgram(program.id);
    for (GLuint id : {shadow.id, sky.id, stretch.id, overlay.id})
        if (id) glDeleteProgram(id);
    glDeleteBuffers(1, &instanceVbo);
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
    // Stored in the window's own order where the platform has a choice (glapi::WindowPixelOrder).
    // The unsized internal format lets the driver take the order of the data.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.Width(), texture.Height(), 0, glapi::WindowPixelOrder,
                 GL_UNSIGNED_BYTE, nullptr);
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
        // Without a window a size of 1x1 stands in, which keeps the viewport and the overlay's
        // size uniform from being zero.
        width = window ? window->DrawableWidth() : 1;
        height = window ? window->DrawableHeight() : 1;
    }
    glViewport(0, 0, width, height);
}

GLuint GlBackend::TextureOf(const TexturePtr& texture)
{
    if (!HasPixels(texture)) return white;
    GlTexture& entry = textures[texture.get()];
    if (!entry.id) glGenTextures(1, &entry.id);
    if (!SameOwner(entry.source, texture) || entry.version != texture->version) {
        entry.source = texture;
        entry.version = texture->version;
        glBindTexture(GL_TEXTURE_2D, entry.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().data());
        const GLint filter = texture->filterLinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return entry.id;
}

// Returns null for a mesh that cannot draw: none given, no indices, an index out of range, or
// fewer than three indices. It may change the vertex array and array buffer bindings, so callers
// bind theirs afterwards.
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
        // Unlike the array buffer binding, the index buffer binding is part of the vertex array:
        // it is recorded here and comes back whenever the vertex array is bound, for uploads as
        // well as draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
        // Twelve floats a vertex: position, normal, uv and colour at byte offsets 0, 12, 24 and 32
        // of a 48-byte stride. The upload below must write them in this order.
        const GLsizei stride = 12 * sizeof(float);
        const int sizes[] = {3, 3, 2, 4};
        std::size_t offset = 0;
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, BufferOffset(offset));
            offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(ModelAttribute + i);
            // A divisor of 1 advances the attribute once per instance instead of per vertex. Where
            // it reads from is left to PointInstances, because that changes with each batch.
            glVertexAttribDivisor(ModelAttribute + i, 1);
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
            // Normals, uv and colours may be shorter than the vertex list; the vertices beyond
            // them get an up normal, a default uv and white.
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
        // A trailing partial triangle is dropped: 8 indices give 8 / 3 * 3 = 6.
        entry.indexCount = valid ? static_cast<GLsizei>(m.indices.size() / 3 * 3) : 0;
        glBindVertexArray(0);
    }
    return entry.indexCount > 0 ? &entry : nullptr;
}

void GlBackend::PointInstances(std::size_t first)
{
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    // GL 3.3 has no base instance for draws, so the pointers themselves move to the batch. An
    // instance is 25 floats or 100 bytes: for first = 5 the base is 500, model column 2 starts at
    // 532 and normal column 1 at 500 + 64 + 12 = 576. The pointers are stored in the bound vertex
    // array, so the mesh's own must be bound.
    const std::size_t base = first * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(ModelAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + offsetof(Instance, model) + i * 4 * sizeof(float)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(NormalAttribute + i, 3, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + offsetof(Instance, normal) + i * 3 * sizeof(float)));
}

void GlBackend::DrawInstanced(const GlMesh& m, std::size_t count)
{
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    // 300 indices drawn 20 times add one draw call and 2000 triangles; the product is taken in 64
    // bits.
    stats.triangles += static_cast<long long>(m.indexCount / 3) * static_cast<long long>(count);
}

// Expects the opaque draws in front of the blended ones. A batch becomes a contiguous run of
// `order`, and `instances` is filled in that same order, so batch.first also locates its matrices
// in the buffer. The results last until the next call.
void GlBackend::Gather(const DrawQueue& items, bool meshOnly)
{
    order.clear();
    batches.clear();
    batchOf.clear();
    // Raised before any lookup, so a slot just created, with pass 0, does not look current.
    ++gatherPass;
    // Keys of meshes long gone would pile up otherwise.
    if (batchIndex.size() > 4 * items.size() + 1024) batchIndex.clear();
    // Opaque draws: a batch per key, in the order of each key's first (nearest) draw.
    std::size_t opaque = 0;
    while (opaque < items.size() && !items[opaque].Blended()) {
        // First step of a counting sort: find or open the batch of each key and count its draws.
        // Keys A B A C give counts 2, 1, 1 and batchOf 0 1 0 2.
        BatchSlot& slot = batchIndex[BatchKey::Of(items[opaque], meshOnly)];
        if (slot.pass != gatherPass) {
            slot = {gatherPass, batches.size()};
            batches.push_back({});
        }
        batchOf.push_back(slot.batch);
        ++batches[slot.batch].count;
        ++opaque;
    }
    std::size_t start = 0;
    // Second step: running sums turn the counts into starts, 0, 2 and 3 in that example. The
    // counts go back to zero because the next loop uses them as write positions.
    for (Batch& batch : batches) {
        batch.first = start;
        start += batch.count;
        batch.count = 0;
    }
    order.resize(opaque);
    for (std::size_t i = 0; i < opaque; ++i) {
        Batch& batch = batches[batchOf[i]];
        // Third step: each item takes the next place in its batch, giving the order 0 2 1 3, and
        // the counts end up as they were.
        order[batch.first + batch.count++] = i;
    }
    // Blended draws: back to front as sorted, neighbours with the same key together.
    for (std::size_t i = opaque; i < items.size(); ++i) {
        // The check against `opaque` keeps the first blended draw from joining an opaque batch.
        // Only neighbours join, since moving a blended draw past another changes the picture where
        // they overlap: keys A A B A give batches of 2, 1 and 1.
        const bool joins = i > opaque && BatchKey::Of(items[i], meshOnly) == BatchKey::Of(items[i - 1], meshOnly);
        if (joins)
            ++batches.back().count;
        else
            batches.push_back({order.size(), 1});
        order.push_back(i);
    }
    instances.clear();
    for (std::size_t i : order) instances.push_back(InstanceOf(items[i].model));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
}

// Renders the casters' depth as the light sees it. It leaves shadowFbo bound, so whatever draws
// next has to bind its own target.
void GlBackend::DrawShadowMap(const Matrix4x4& lightViewProj, int size, const DrawQueue& casters)
{
    if (size != shadowMapSize) {
        shadowMapSize = size;
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        // 16 bits are ample for the light's box, and a software rasteriser reads them faster.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Render: a " + std::to_string(size) + " shadow map cannot be drawn into");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the depth mask but not the viewport; with both opened it
    // resets the whole map, ring included.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The casters go inside the ring, which stays at the far plane.
    glViewport(ShadowMapRing, ShadowMapRing, size - 2 * ShadowMapRing, size - 2 * ShadowMapRing);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin pieces (planes, quads) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the casters' depth away from the light, by slope and by a constant, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow.id);
    glUniformMatrix4fv(shadow.viewProj, 1, GL_FALSE, Data(lightViewProj));
    // Passing true groups by mesh alone, as surface properties do not matter here, which makes for
    // fewer and larger batches.
    Gather(casters, true);
    for (const Batch& batch : batches) {
        GlMesh* m = MeshOf(casters[order[batch.first]].mesh);
        if (!m) continue;
        glBindVertexArray(m->vao);
        PointInstances(batch.first);
        DrawInstanced(*m, batch.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void GlBackend::DrawSky(const CameraView& camera)
{
    // At the far plane, after the opaque draws: only the pixels they left uncovered shade.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky must leave the depth of the opaque draws as it is. The mask is opened again at the
    // end, because a closed one would also keep a later clear from resetting depth.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // the triangle's winding is not the meshes'
    glUseProgram(sky.id);
    SetColor(sky.top, camera.skyTop);
    SetColor(sky.bottom, camera.skyBottom);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GlBackend::DrawCamera(const CameraView& camera, RenderTexture* target, const DrawQueue& items,
                           const LightView& light)
{
    int width = 0, height = 0;
    Bind(target, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SkyGradient: glClear(GL_DEPTH_BUFFER_BIT); break; // the sky comes after the opaque draws
    case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    bool skyToDraw = camera.clearFlags == CameraClearFlags::SkyGradient;
    // Without a depth buffer the sky cannot wait behind the opaque draws: it goes first.
    const bool depth = target ? target->DepthBits() > 0 : glapi::ScreenHasDepth;
    if (skyToDraw && !depth) {
        DrawSky(camera);
        skyToDraw = false;
    }
    if (items.empty()) {
        if (skyToDraw) DrawSky(camera);
        return;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW); // fronts are clockwise (left-handed meshes, see Mesh)
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BindShadowMap();
    ++cameraPass;
    const bool fog = RenderSettings::Fog();

    Gather(items, false);
    const MeshProgram* bound = nullptr;
    for (const Batch& batch : batches) {
        const DrawItem& item = items[order[batch.first]];
        if (skyToDraw && item.Blended()) {
            DrawSky(camera);
            skyToDraw = false;
            bound = nullptr;
        }
        GlMesh* m = MeshOf(item.mesh);
        if (!m) continue;
        const GLuint texture = TextureOf(item.surface.texture);
        const MeshDrawState state = MeshDrawStateOf(item, light, fog);
        warmed.insert(state); // drawn for real: the driver has built it now
        used.insert(state);
        MeshProgram* program = MeshProgramOf(state.features);
        if (!program) continue;
        if (program != bound) {
            glUseProgram(program->id);
            if (program->pass != cameraPass) SetPassUniforms(*program, camera, light);
            bound = program;
        }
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
        SetColor(program->color, item.surface.color);
        glUniform4f(program->uvRect, item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w);
        glUniform1f(program->glossiness, item.surface.glossiness);
        glUniform1f(program->fade, item.surface.fade);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(m->vao);
        PointInstances(batch.first);
        DrawInstanced(*m, batch.count);
    }
    if (skyToDraw) DrawSky(camera);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlBackend::Warm(const DrawQueue& items, const LightView& light)
{
    if (!overlayWarmed) WarmOverlay();
    const bool fog = RenderSettings::Fog();
    bool bound = false;
    for (const DrawItem& item : items) {
        const MeshDrawState state = MeshDrawStateOf(item, light, fog);
        used.insert(state);
        if (!warmed.insert(state).second) continue;
        MeshProgram* program = MeshProgramOf(state.features);
        if (!program) continue;
        if (!bound) BindWarmTarget();
        bound = true;
        WarmDraw(state, *program, TextureOf(item.surface.texture));
    }
    if (!bound) return;
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

bool GlBackend::WarmRemembered(double budgetSeconds)
{
    const std::vector<MeshDrawState>& remembered = drawStates.Remembered();
    const auto start = std::chrono::steady_clock::now();
    bool bound = false;
    while (nextRemembered < remembered.size()) {
        if (bound && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds)
            break;
        const MeshDrawState& state = remembered[nextRemembered++];
        if (!warmed.insert(state).second) continue;
        MeshProgram* program = MeshProgramOf(state.features);
        if (!program) continue;
        if (!bound) BindWarmTarget();
        bound = true;
        WarmDraw(state, *program, state.features & Textured ? WarmTexture(state) : white);
        glFinish(); // built now, so that the budget holds
    }
    if (bound) {
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }
    return nextRemembered < remembered.size();
}

void GlBackend::WarmDraw(const MeshDrawState& state, MeshProgram& program, GLuint texture)
{
    glUseProgram(program.id);
    // The next camera pass sets its own view again: every pass has a new stamp.
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, Data(Matrix4x4::Identity()));
    if (state.blended)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glDepthMask(state.blended ? GL_FALSE : GL_TRUE);
    if (state.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
}

GLuint GlBackend::WarmTexture(const MeshDrawState& state)
{
    GLuint& id = warmTextures[{state.linearTexture, state.powerOfTwoWidth, state.powerOfTwoHeight}];
    if (id) return id;
    const int width = state.powerOfTwoWidth ? 4 : 3;
    const int height = state.powerOfTwoHeight ? 4 : 3;
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 255);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Made as TextureOf makes a sprite's.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLint filter = state.linearTexture ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Leaves unit 0 active, so that the texture uploads and binds that follow do not replace the map
// on unit 1.
void GlBackend::BindShadowMap()
{
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
}

void GlBackend::BindWarmTarget()
{
    if (!warmTarget) {
        warmTarget = std::make_shared<RenderTexture>(4, 4, 24);
        warmTriangle = std::make_shared<Mesh>();
        // Clockwise on the screen (the meshes' front), covering the whole image.
        warmTriangle->vertices = {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}};
        warmTriangle->indices = {0, 1, 2};
        warmTriangle->MarkChanged();
    }
    int width = 0, height = 0;
    Bind(warmTarget.get(), width, height);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BindShadowMap();
    // Not null, as the three indices are all in range. This has to precede the instance upload,
    // because MeshOf may bind another array buffer.
    const GlMesh* m = MeshOf(warmTriangle);
    const Instance origin = InstanceOf(Matrix4x4::Identity());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(origin), &origin, GL_STREAM_DRAW);
    glBindVertexArray(m->vao);
    PointInstances(0);
}

// Leaves the overlay's program, vertex array and vertex buffer bound, so callers just fill the
// buffer and draw. They have to turn depth writes back on when they are done.
void GlBackend::BeginOverlay(RenderTexture* target)
{
    int width = 0, height = 0;
    Bind(target, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The overlay's colours come premultiplied (the same result as blending by their alpha): a
    // software rasteriser blends that way faster.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlay.id);
    glUniform2f(overlay.size, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
}

void GlBackend::WarmOverlay()
{
    overlayWarmed = true;
    BeginOverlay(nullptr);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    // Fully transparent: blending leaves the pixel as it was.
    const Color clear(0, 0, 0, 0);
    // With legs of 4 pixels the triangle covers the one pixel that the scissor lets through.
    const Vertex2D corner[3] = {{{0, 0}, {0, 0}, clear}, {{0, 4}, {0, 1}, clear}, {{4, 0}, {1, 0}, clear}};
    glBufferData(GL_ARRAY_BUFFER, sizeof(corner), corner, GL_STREAM_DRAW);
    const std::uint8_t pixels[4 * 4 * 4] = {};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sides of 4 and 3 stand for power-of-two and other sizes; with two filters that makes 2 * 2 *
    // 2 = 8 draws. The 64 zero bytes are enough for the largest image, 4 by 4 at 4 bytes.
    for (const int w : {4, 3})
        for (const int h : {4, 3}) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            for (const GLint filter : {GL_LINEAR, GL_NEAREST}) {
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
    glDeleteTextures(1, &texture);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

MeshProgram* GlBackend::MeshProgramOf(unsigned features)
{
    MeshProgram& program = meshPrograms[features];
    if (!program.tried) {
        program.tried = true;
        std::string error;
        program.id = Link(glsl::MeshVertex, glsl::MeshFragment, error, programs, MeshDefines(features));
        if (program.id)
            program.Locate();
        else
            Log::Error("Render: " + error);
    }
    return program.id ? &program : nullptr;
}

void GlBackend::SetPassUniforms(MeshProgram& program, const CameraView& camera, const LightView& light)
{
    // The stamp lets DrawCamera skip this work for the rest of the pass. The program must already
    // be current, as glUniform writes to that one.
    program.pass = cameraPass;
    const Matrix4x4 viewProj = camera.projection * camera.view;
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, Data(viewProj));
    // The light's box lies inside the map's ring.
    const float inside = light.shadowMapSize > 0 ? static_cast<float>(light.shadowMapSize - 2 * ShadowMapRing) /
                                                       static_cast<float>(light.shadowMapSize)
                                                 : 1.0f;
    // Shrinks x and y by the ratio by which DrawShadowMap inset its viewport, so lookups meet the
    // texels the casters were drawn to. A 1024 map with a ring of 2, for instance, gives 1020 /
    // 1024 = 0.996. Depth keeps its scale.
    const Matrix4x4 shadowMatrix = Matrix4x4::TRS({}, {}, {inside, inside, 1.0f}) * light.shadowMatrix;
    glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, Data(shadowMatrix));
    glUniform3f(program.cameraPos, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(program.cameraForward, camera.forward.x, camera.forward.y, camera.forward.z);
    const Vector3 dir = light.direction.Normalized();
    glUniform3f(program.lightDir, dir.x, dir.y, dir.z);
    SetRgb(program.lightColor, light.present ? light.color : Color::Black());
    SetRgb(program.ambient, RenderSettings::AmbientLight());
    glUniform2f(program.fog, RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance());
    SetRgb(program.fogColor, RenderSettings::FogColor());
    glUniform1f(program.shadowStrength, light.shadowStrength);
    const float texel = light.shadowMapSize > 0 ? 1.0f / static_cast<float>(light.shadowMapSize) : 0.0f;
    glUniform2f(program.shadowTexel, texel, texel);
}

void GlBackend::DrawBatches(const std::vector<DrawBatch2D>& batches, RenderTexture* target)
{
    if (batches.empty()) return;
    // The whole list goes up in one upload and draws by ranges of it: a buffer upload is a round
    // of the browser's command buffer, and a buffer of its own per batch was most of the UI's cost
    // there. Neighbours with the same texture and clip draw as one range.
    overlayVertices.clear();
    overlayRuns.clear();
    for (const DrawBatch2D& batch : batches) {
        const std::size_t count = batch.vertices.size() / 3 * 3;
        if (count == 0) continue;
        const OverlayRun run{&batch, overlayVertices.size(), count};
        overlayVertices.insert(overlayVertices.end(), batch.vertices.begin(),
                               batch.vertices.begin() + static_cast<std::ptrdiff_t>(count));
        if (!overlayRuns.empty() && SameOverlayState(*overlayRuns.back().batch, batch))
            overlayRuns.back().count += count;
        else
            overlayRuns.push_back(run);
    }
    if (overlayRuns.empty()) return;
    BeginOverlay(target);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayVertices.size() * sizeof(Vertex2D)),
                 overlayVertices.data(), GL_STREAM_DRAW);
    for (const OverlayRun& run : overlayRuns) {
        const DrawBatch2D& batch = *run.batch;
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
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(run.count / 3);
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

// Copies colour only, stretching when the sizes differ. An image blitted onto itself needs no work
// and counts as done.
bool GlBackend::Blit(const RenderTexture& source, RenderTexture* destination)
{
    if (destination == &source) return true;
    // The source comes first: creating it would bind its framebuffer, and Bind then puts the
    // destination in place.
    const GlTarget& from = TargetOf(source);
    int width = 0, height = 0;
    Bind(destination, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (width == source.Width() && height == source.Height()) {
        // Changes the read side alone; the destination stays bound for drawing.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    // Stretched: a textured triangle (bilinear), much cheaper than a scaling framebuffer blit on
    // software drivers.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(stretch.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

const std::vector<GLuint>& GlBackend::PassesOf(const Shader& shader)
{
    auto* existing = static_cast<GlShaderPasses*>(shader.GpuData().get());
    if (existing && existing->context.lock() == alive) return existing->programs;
    auto compiled = std::make_shared<GlShaderPasses>();
    compiled->context = alive;
    for (std::size_t i = 0; i < shader.Passes().size(); ++i) {
        const ShaderPass& pass = shader.Passes()[i];
        const std::string vertex = pass.vertex.empty() ? std::string(glsl::PassVertex) : pass.VertexSource();
        std::string error;
        const GLuint program = Link(vertex.c_str(), pass.FragmentSource().c_str(), error, programs);
        if (!program)
            Log::Error("Render: shader " + shader.Name() + " pass " + std::to_string(i) +
                       (pass.name.empty() ? std::string() : " (" + pass.name + ")") + ": " + error);
        compiled->programs.push_back(program);
    }
    shader.SetGpuData(compiled);
    return compiled->programs;
}

// Runs one full-image pass. `input` and `output` must differ, since sampling a texture while
// drawing into it is undefined in GL.
void GlBackend::DrawPass(GLuint program, const RenderTexture& input, RenderTexture* output, const Material& material)
{
    const GlTarget& from = TargetOf(input);
    int width = 0, height = 0;
    Bind(output, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    // Locations are looked up by name on each draw, as custom programs have no struct to keep
    // them. A name the program lacks gives -1 and the write is ignored, so a material may carry
    // values that a pass does not use.
    glUniform1i(glGetUniformLocation(program, "_MainTex"), 0);
    const float w = static_cast<float>(input.Width()), h = static_cast<float>(input.Height());
    // For a 512 by 256 input this is (1/512, 1/256, 512, 256): the step from texel to texel, then
    // the size.
    glUniform4f(glGetUniformLocation(program, "_MainTex_TexelSize"), 1.0f / w, 1.0f / h, w, h);
    for (const auto& [name, value] : material.Values().Floats())
        glUniform1f(glGetUniformLocation(program, name.c_str()), value);
    for (const auto& [name, value] : material.Values().Colors())
        SetColor(glGetUniformLocation(program, name.c_str()), value);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++stats.drawCalls;
}

// A negative `pass` runs them all in order, otherwise just the one asked for. With nothing to run,
// be it no custom shader, a number past the end or failed passes, it falls back to a plain copy.
bool GlBackend::BlitMaterial(const RenderTexture& source, RenderTexture* destination, const Material& material,
                             int pass)
{
    std::vector<GLuint> run;
    if (const ShaderPtr& shader = material.CustomShader()) {
        const std::vector<GLuint>& programs = PassesOf(*shader);
        if (pass < 0)
            run = programs;
        else if (static_cast<std::size_t>(pass) < programs.size())
            run.push_back(programs[static_cast<std::size_t>(pass)]);
        std::erase(run, GLuint{0}); // failed passes were reported when compiled
    }
    if (run.empty()) return Blit(source, destination);
    // Each pass reads the one before; a pass never reads the image it writes.
    const RenderTexture* input = &source;
    // Intermediate results alternate between two images: three passes go source, image 0, image 1,
    // destination. When the destination is the source itself, the last pass also writes to an
    // intermediate image, and the Blit after the loop copies it back.
    for (std::size_t i = 0; i < run.size(); ++i) {
        RenderTexture* output = destination;
        if (i + 1 < run.size() || destination == &source) {
            RenderTexturePtr& image = passImages[i % 2];
            // The images are kept from call to call and replaced only when the source's size
            // differs.
            if (!image || image->Width() != source.Width() || image->Height() != source.Height())
                image = std::make_shared<RenderTexture>(source.Width(), source.Height(), 0);
            output = image.get();
        }
        DrawPass(run[i], *input, output, material);
        input = output;
    }
    if (input != destination) Blit(*input, destination);
    return true;
}

// Reads whichever framebuffer is bound for reading, bottom row first as GL delivers it. Dropping
// alpha moves pixel 1 from bytes 4 to 6 down to bytes 3 to 5.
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

// Reads the back buffer, so it has to come before Present: after a swap the contents are
// undefined. Without a window it answers false and leaves the outputs untouched.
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

// Frees the GL objects of meshes and textures that have died. Their death alone frees nothing
// here, so the memory is held until the next Present.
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

void GlBackend::Finish() { glapi::WaitUntilDrawn(); }

// Sweeps even without a window, so a run that renders only into images does not pile up cache
// entries.
void GlBackend::Present()
{
    if (Window* window = Window::Current()) window->SwapBuffers();
    Sweep();
}

} // namespace

namespace gl {

bool HasPixels(const TexturePtr& texture)
{
    return texture && texture->width > 0 && texture->height > 0 &&
           texture->Pixels().size() >=
               static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4;
}

// Reduces a draw to its render state and shader features. DrawCamera and Warm both go through
// here, so they agree on which states are already done. Shadow and gloss bits are set only for lit
// surfaces, and Soft only with Shadows, which keeps the result within what Meaningful accepts.
MeshDrawState MeshDrawStateOf(const DrawItem& item, const LightView& light, bool fog)
{
    // Clearing the lowest set bit leaves 0 for a power of two: 4 & 3 is 0, while 6 & 5 is 4. Zero
    // would pass as well, but HasPixels has ruled it out before this is used.
    const auto powerOfTwo = [](int n) { return (n & (n - 1)) == 0; };
    MeshDrawState state;
    state.blended = item.Blended();
    state.twoSided = item.twoSided;
    if (fog) state.features |= Fog;
    if (HasPixels(item.surface.texture)) {
        const Texture& texture = *item.surface.texture;
        state.features |= Textured;
        state.linearTexture = texture.filterLinear;
        state.powerOfTwoWidth = powerOfTwo(texture.width);
        state.powerOfTwoHeight = powerOfTwo(texture.height);
    }
    if (item.surface.shader == ShaderKind::Lit) {
        state.features |= Lit;
        const bool shadows = light.present && light.shadows != LightShadows::None && light.shadowMap;
        if (item.receiveShadows && shadows)
            state.features |= light.shadows == LightShadows::Soft ? Shadows | Soft : Shadows;
        if (item.surface.glossiness > 0.0f) state.features |= Gloss;
    }
    return state;
}

} // namespace gl

std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error, const std::string& programCache)
{
    auto backend = std::make_unique<GlBackend>(programCache);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

} // namespace engine
