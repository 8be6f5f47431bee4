#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteFactory.h"

namespace engine {
namespace {

// The shadow map's texels at render scale 1; smaller scales take fewer, in steps of 256.
constexpr int FullShadowMapSize = 2048;
// Below this render scale soft shadows take the hard shadows' one bilinear tap: the scene's
// pixels are larger than the softening, and the lookup is a large share of a frame.
constexpr float SoftShadowScale = 0.75f;

/// Whether soft shadows are drawn at this render scale. Not in the browser: the frame there is
/// bound by the pixels the GPU process shades, and the hard shadows' one bilinear tap keeps the
/// edges smooth at a quarter of the lookups.
bool SoftShadows(float scale) { return !Platform::InBrowser && scale >= SoftShadowScale; }

// How long a frame without a scene may spend warming the draw states the last launch used.
constexpr double RememberedWarmSeconds = 0.008;
// Casters this far behind the visible slice (towards the sun) still throw shadows into it.
constexpr float ShadowCasterReach = 60.0f;

int ShadowMapSize(float scale)
{
    const int steps = static_cast<int>(std::lround(static_cast<float>(FullShadowMapSize) * scale / 256.0f));
    return std::max(2, steps) * 256;
}

/// Light space: looking along the light, fitted around the slice of the view that gets shadows
/// (up to the shadow distance), reaching back towards the sun for casters outside the view.
Matrix4x4 FitShadow(const CameraView& camera, Vector3 direction, int mapSize)
{
    const Quaternion rotation =
        Quaternion::LookRotation(direction, std::fabs(direction.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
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
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(mapSize);
    if (texel > 0.0f) {
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = std::ceil(hi.x / texel) * texel;
        hi.y = std::ceil(hi.y / texel) * texel;
    }
    const glm::mat4 ortho = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, lo.z - ShadowCasterReach, hi.z);
    Matrix4x4 projection;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) projection.m[c][row] = ortho[c][row];
    return projection * lightView;
}

/// The window and back end of the process. The back end goes first: it frees its GL objects while
/// the window's context still exists.
struct Output {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderBackend> backend;
    NullBackend none;
    ~Output()
    {
        backend.reset();
        window.reset();
    }
};

Output& Out()
{
    static Output output;
    return output;
}

[[maybe_unused]] const bool registered = SystemRegistry::Register<RenderSystem>();

template <typename T> void AddOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

RenderSystem* RenderSystem::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("Render: no engine is running");
        return nullptr;
    }
    return Engine::Current().System<RenderSystem>();
}

RenderSystem* RenderSystem::Existing()
{
    return Engine::HasCurrent() ? Engine::Current().System<RenderSystem>() : nullptr;
}

bool RenderSystem::UseWindow(const WindowOptions& options)
{
    Output& out = Out();
    if (out.window) {
        if (out.window->Fullscreen() != options.fullscreen) out.window->SetFullscreen(options.fullscreen);
        out.window->Resize(options.width, options.height);
        out.window->SetTitle(options.title);
        out.window->SetVisible(!options.hidden);
    } else {
        std::string error;
        std::unique_ptr<Window> window = Window::Open(options, error);
        std::unique_ptr<RenderBackend> backend;
        if (window) backend = MakeGlBackend(error, options.programCache);
        if (!backend) {
            Log::Error("Render: " + error + "; running headless");
            return false;
        }
        out.window = std::move(window);
        out.backend = std::move(backend);
    }
    return true;
}

void RenderSystem::UseHeadless()
{
    Output& out = Out();
    out.backend.reset();
    out.window.reset();
}

bool RenderSystem::HasGraphics() { return Backend().HasGraphics(); }

RenderBackend& RenderSystem::Backend()
{
    Output& out = Out();
    return out.backend ? *out.backend : static_cast<RenderBackend&>(out.none);
}

Window* RenderSystem::OpenWindow() { return Out().window.get(); }

// Traffic comes and goes every few frames among thousands of renderers: each one knows its slot, so
// joining and leaving cost nothing, and the gaps close once before the next pass (order is kept).
void RenderSystem::AddRenderer(Renderer* renderer)
{
    if (renderer->registrySlot == Renderer::NotRegistered) {
        renderer->registrySlot = renderers.size();
        renderer->registeredIn = this;
        renderers.push_back(renderer);
        renderer->testedWalk = walks; // not seen before its first pass
        if (renderer->asked || renderer->GetGameObject()->HearsVisibility()) {
            heard.push_back(renderer); // the last in registry order
            renderer->heard = true;
        }
        renderer->GetTransform()->AddWatcher(renderer);
        if (!renderer->BoundsFollowObject()) polled.push_back(renderer);
    }
    Retest(renderer);
}
void RenderSystem::RemoveRenderer(Renderer* renderer)
{
    if (renderer->registrySlot != Renderer::NotRegistered) {
        if (renderer->heard) {
            std::erase(heard, renderer);
            renderer->heard = false;
        }
        renderers[renderer->registrySlot] = nullptr;
        renderer->registrySlot = Renderer::NotRegistered;
        renderer->registeredIn = nullptr;
        ++rendererHoles;
        renderer->GetTransform()->RemoveWatcher(renderer);
        if (!renderer->BoundsFollowObject()) std::erase(polled, renderer);
        if (renderer->queued) retest[renderer->retestSlot] = nullptr; // a level may go in one frame
        renderer->queued = false;
    }
    // Destroyed now by a visibility callback or a hook: this frame's passes must not draw it.
    for (CameraPass& pass : passes) std::erase(pass.visible, renderer);
}
void RenderSystem::Retest(Renderer* renderer)
{
    if (renderer->queued || renderer->registrySlot == Renderer::NotRegistered) return;
    renderer->queued = true;
    renderer->retestSlot = retest.size();
    retest.push_back(renderer);
}
void RenderSystem::ForgetRetests()
{
    for (Renderer* r : retest)
        if (r) r->queued = false;
    retest.clear();
}
const std::vector<Renderer*>& RenderSystem::Renderers(bool walked)
{
    if (rendererHoles > 0 && (walked || rendererHoles * 2 > renderers.size())) {
        const auto warmedEnd = renderers.begin() + static_cast<std::ptrdiff_t>(warmedRenderers);
        warmedRenderers -= static_cast<std::size_t>(std::count(renderers.begin(), warmedEnd, nullptr));
        std::erase(renderers, nullptr);
        for (std::size_t i = 0; i < renderers.size(); ++i) renderers[i]->registrySlot = i;
        rendererHoles = 0;
    }
    return renderers;
}
void RenderSystem::AddCamera(Camera* camera) { AddOnce(cameras, camera); }
void RenderSystem::RemoveCamera(Camera* camera)
{
    std::erase(cameras, camera);
    hookImages.erase(camera);
    for (CameraPass& pass : passes)
        if (pass.camera == camera) pass.camera = nullptr;
}
void RenderSystem::AddLight(Light* light) { AddOnce(lights, light); }
void RenderSystem::RemoveLight(Light* light) { std::erase(lights, light); }

void RenderSystem::FillActiveCameras(std::vector<Camera*>& out) const
{
    out.clear();
    for (Camera* c : cameras)
        if (c->IsAlive() && c->IsActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
}

std::vector<Camera*> RenderSystem::ActiveCameras() const
{
    std::vector<Camera*> out;
    FillActiveCameras(out);
    return out;
}

Light* RenderSystem::MainLight() const
{
    for (Light* l : lights)
        if (l->IsAlive() && l->IsActiveAndEnabled()) return l;
    return nullptr;
}

LightView RenderSystem::CurrentLight() const
{
    LightView view;
    if (Light* light = MainLight()) {
        view.present = true;
        view.direction = light->Direction();
        view.color = light->GetColor() * light->Intensity();
        view.shadows = light->Shadows();
        view.shadowStrength = light->ShadowStrength();
    }
    return view;
}

void RenderSystem::BeginFrame()
{
    frameStart = std::chrono::steady_clock::now();
    if (Window* window = OpenWindow()) window->PumpEvents();
}

void RenderSystem::PreparePasses()
{
    FillActiveCameras(activeCameras);
    bool same = passes.size() == activeCameras.size();
    passes.resize(activeCameras.size());
    for (std::size_t i = 0; i < passes.size(); ++i) {
        CameraPass& pass = passes[i];
        pass.camera = activeCameras[i];
        pass.view = CameraView::Of(*pass.camera);
        const Matrix4x4 viewProjection = pass.view.projection * pass.view.view;
        const unsigned layers = pass.camera->CullingMask();
        if (viewProjection.m != pass.viewProjection.m || layers != pass.layers) {
            pass.viewProjection = viewProjection;
            pass.layers = layers;
            same = false;
        }
        pass.frustum = Frustum(viewProjection);
        pass.visible.clear();
    }
    if (!same) ++viewsStamp;
}

namespace {

/// As Camera::DrawsLayer, for the culling mask a pass took from its camera.
bool DrawsLayer(unsigned mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }

bool SameBounds(const Bounds& a, const Bounds& b)
{
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}

} // namespace

void RenderSystem::Hear(Renderer& r)
{
    if (r.heard || r.registrySlot == Renderer::NotRegistered) return;
    const auto at = std::lower_bound(heard.begin(), heard.end(), &r, [](const Renderer* a, const Renderer* b) {
        return a->registrySlot < b->registrySlot;
    });
    heard.insert(at, &r);
    r.heard = true;
}

void RenderSystem::AnswerNow(Renderer& r)
{
    const std::size_t known = changed.size();
    TestRenderer(r, false);
    changed.resize(known); // nothing hears it: no callbacks are due
}

bool RenderSystem::TestRenderer(Renderer& r, bool collect)
{
    r.unanswered = false;
    r.testedWalk = walks;
    // Reading the version has the transform tell of its next move.
    r.GetTransform()->Version();
    bool seen = false;
    if (!passes.empty() && r.IsAlive() && r.IsActiveAndEnabled()) {
        const Bounds bounds = r.WorldBounds();
        const int layer = r.GetGameObject()->Layer();
        // Equal inputs give the same answer (a moved renderer often keeps its bounds), and so does a
        // view that moved too little to carry a plane across the box.
        const bool sameBox = r.testedLayer == layer && SameBounds(r.testedBounds, bounds);
        bool known = sameBox && passes.size() <= Renderer::RememberedPasses && r.testedViews == viewsStamp;
        if (!known && sameBox && passes.size() == 1 && MarginHolds(r, bounds)) {
            r.testedViews = viewsStamp;
            r.inPasses = r.marginPlane < 0 ? 1u : 0u;
            known = true;
        }
        if (known) {
            seen = r.inPasses != 0;
            if (collect)
                for (std::size_t i = 0; i < passes.size(); ++i)
                    if ((r.inPasses >> i) & 1u) passes[i].visible.push_back(&r);
        } else if (passes.size() == 1 && !pastViews.empty() && pastViews.back().stamp == viewsStamp) {
            // The lone camera: the test keeps its margin for the views to come.
            CameraPass& pass = passes.front();
            const Frustum::Margin margin = pass.frustum.Measure(bounds);
            const bool drawn = DrawsLayer(pass.layers, layer);
            seen = drawn && margin.plane < 0;
            if (seen && collect) pass.visible.push_back(&r);
            r.testedViews = viewsStamp;
            r.testedLayer = layer;
            r.testedBounds = bounds;
            r.inPasses = seen ? 1u : 0u;
            r.marginViews = drawn ? viewsStamp : 0;
            r.marginDepth = margin.depth;
            r.marginPlane = margin.plane;
        } else {
            std::uint64_t in = 0;
            for (std::size_t i = 0; i < passes.size(); ++i) {
                CameraPass& pass = passes[i];
                if (DrawsLayer(pass.layers, layer) && pass.frustum.Intersects(bounds)) {
                    if (collect) pass.visible.push_back(&r);
                    seen = true;
                    if (i < Renderer::RememberedPasses) in |= std::uint64_t{1} << i;
                }
            }
            r.testedViews = viewsStamp;
            r.testedLayer = layer;
            r.testedBounds = bounds;
            r.inPasses = in;
        }
    }
    if (seen != r.visible) {
        r.visible = seen;
        changed.push_back(&r);
    }
    return seen;
}

// Renderers tested longer ago than this many view changes are tested again.
constexpr std::size_t MaxPastViews = 64;

// Float rounding in the plane tests, with room to spare: positions in a level reach some
// hundreds of units.
float RoundingRoom(const Bounds& bounds, Vector3 eye)
{
    return 1e-3f + 1e-5f * (bounds.center.Magnitude() + bounds.extents.Magnitude() + eye.Magnitude());
}

bool RenderSystem::MarginHolds(const Renderer& r, const Bounds& bounds)
{
    if (pastViews.empty() || r.marginViews < pastViews.front().stamp || r.marginViews > pastViews.back().stamp)
        return false;
    PastView& then = pastViews[r.marginViews - pastViews.front().stamp];
    const PastView& now = pastViews.back();
    if (then.layers != now.layers) return false;
    if (then.comparedWith != now.stamp) {
        now.frustum.MovedFrom(then.frustum, then.eye, then.turn, then.shift);
        then.comparedWith = now.stamp;
    }
    const float room = RoundingRoom(bounds, then.eye);
    const float radius = (bounds.center - then.eye).Magnitude() + bounds.extents.Magnitude();
    const auto moved = [&](int plane) {
        const auto i = static_cast<std::size_t>(plane);
        return then.turn[i] * radius + then.shift[i] + room;
    };
    if (r.marginPlane >= 0) return moved(r.marginPlane) < -r.marginDepth; // still wholly outside that plane
    for (int i = 0; i < 6; ++i)
        if (moved(i) >= r.marginDepth) return false;
    return true; // still inside every plane
}

// A renderer's answer changes only when its bounds, layer or activity do (it is told, or looked at
// every frame) or when a view does (then everything is looked at). Callbacks keep the order of the
// full walk: the renderers looked at go in their registry order.
void RenderSystem::UpdateVisibility()
{
    changed.clear();
    // Without graphics the list itself is not walked: only the renderers that hear are.
    const std::vector<Renderer*>& all = Renderers(Backend().HasGraphics());
    if (walkedViews != viewsStamp) {
        // Views are kept in stamp order without gaps while one camera draws.
        if (passes.size() != 1 || (!pastViews.empty() && pastViews.back().stamp + 1 != viewsStamp)) pastViews.clear();
        if (pastViews.size() >= MaxPastViews) pastViews.pop_front();
        if (passes.size() == 1)
            pastViews.push_back(
                {viewsStamp, passes.front().frustum, passes.front().view.position, passes.front().layers, 0, {}, {}});
    }
    if (passes.empty() && walkedViews == viewsStamp) {
        // No camera since the last pass, which found everything invisible: nothing can be seen.
        ForgetRetests();
        return;
    }
    const bool everything =
        walkedViews != viewsStamp || walkedMeshEdits != Mesh::HeldEdits() || passes.size() > Renderer::RememberedPasses;
    const bool graphics = Backend().HasGraphics();
    if (everything) {
        ForgetRetests();
        ++walks; // the renderers left out answer when asked
        for (Renderer* r : graphics ? all : heard) TestRenderer(*r, true);
        walkedViews = viewsStamp;
        walkedMeshEdits = Mesh::HeldEdits();
    } else {
        for (Renderer* r : polled) Retest(r);
        for (Renderer* r : retest) {
            if (!r) continue;
            r->queued = false;
            if (graphics || r->heard)
                TestRenderer(*r, false);
            else
                r->unanswered = true;
        }
        retest.clear();
        // Drawing needs every pass's list; headless only the answers.
        if (graphics)
            for (Renderer* r : all)
                if (r->visible && r->IsAlive())
                    for (std::size_t i = 0; i < passes.size(); ++i)
                        if ((r->inPasses >> i) & 1u) passes[i].visible.push_back(r);
        std::sort(changed.begin(), changed.end(),
                  [](const Renderer* a, const Renderer* b) { return a->registrySlot < b->registrySlot; });
    }
    changedVisibility.assign(changed.begin(), changed.end());
    // Callbacks last: they may create, move or destroy renderers.
    for (const Ref<Renderer>& ref : changedVisibility) {
        Renderer* r = ref.Get();
        if (!r) continue;
        const bool seen = r->visible;
        callbackTargets.clear();
        for (const auto& c : r->GetGameObject()->Components()) callbackTargets.emplace_back(c.get());
        for (const Ref<Component>& target : callbackTargets) {
            Component* c = target.Get();
            if (!c) continue;
            if (seen)
                Guard::Run("OnBecameVisible", c, [&] { c->OnBecameVisible(); });
            else
                Guard::Run("OnBecameInvisible", c, [&] { c->OnBecameInvisible(); });
        }
    }
}

namespace {

/// What a renderer draws, moved to where its object is drawn (a body between two physics steps).
void CollectShown(Renderer& renderer, const Camera& camera, DrawQueue& items)
{
    const std::size_t first = items.size();
    renderer.CollectDraws(camera, items);
    const auto offset = renderer.GetTransform()->RenderOffset();
    if (!offset) return;
    for (std::size_t i = first; i < items.size(); ++i) {
        items[i].model = *offset * items[i].model;
        items[i].sortPoint = offset->MultiplyPoint3x4(items[i].sortPoint);
    }
}

} // namespace

LightView RenderSystem::DrawShadows(const CameraPass& pass, float scale, DrawQueue& out)
{
    LightView light = CurrentLight();
    if (light.shadows == LightShadows::None || !pass.camera) return light;
    if (!SoftShadows(scale)) light.shadows = LightShadows::Hard;
    const int size = ShadowMapSize(scale);
    const Matrix4x4 matrix = FitShadow(pass.view, light.direction, size - 2 * ShadowMapRing);
    const Frustum lightVolume(matrix);
    out.clear();
    for (Renderer* r : Renderers())
        if (r->IsAlive() && r->IsActiveAndEnabled() && r->CastShadows() && lightVolume.Intersects(r->WorldBounds()))
            CollectShown(*r, *pass.camera, out);
    std::erase_if(out, [](const DrawItem& item) { return !item.castShadows || item.Blended(); });
    if (out.empty()) return light;
    Backend().DrawShadowMap(matrix, size, out);
    light.shadowMap = true;
    light.shadowMatrix = matrix;
    light.shadowMapSize = size;
    return light;
}

bool RenderSystem::IsRenderHook(const Component& component)
{
    return component.IsAlive() && component.Enabled() && !(component.lacks & Component::LacksRenderImage);
}

bool RenderSystem::TakesImages(const Camera& camera)
{
    const auto& components = camera.GetGameObject()->Components();
    return std::any_of(components.begin(), components.end(), [](const auto& c) { return IsRenderHook(*c); });
}

void RenderSystem::DrawPass(CameraPass& pass, const LightView& light, RenderTexture* screen, DrawQueue& queue)
{
    Camera& camera = *pass.camera;
    queue.clear();
    for (Renderer* r : pass.visible) CollectShown(*r, camera, queue);
    const Vector3 forward = pass.view.forward;
    const Vector3 reach(std::fabs(forward.x), std::fabs(forward.y), std::fabs(forward.z));
    for (DrawItem& item : queue) {
        item.viewDepth = Vector3::Dot(item.sortPoint - pass.view.position, forward);
        if (!item.Blended()) item.viewDepth += Vector3::Dot(item.sortExtent, reach);
    }
    // Opaque near to far by their far sides, so that what lies under everything (the ground) comes
    // after what stands on it and is mostly rejected by the depth test; then blended far to near.
    std::stable_sort(queue.begin(), queue.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.Blended() != b.Blended()) return !a.Blended();
        return a.Blended() ? a.viewDepth > b.viewDepth : a.viewDepth < b.viewDepth;
    });

    RenderBackend& backend = Backend();
    const RenderTexturePtr ownTarget = camera.TargetTexture(); // kept: a hook may destroy the camera
    RenderTexture* target = ownTarget ? ownTarget.get() : screen;
    // A component is a hook until its OnRenderImage turns out to be the default: a camera whose
    // components take no image draws straight into its target from its second frame on.
    hooks.clear();
    for (const auto& c : camera.GetGameObject()->Components())
        if (IsRenderHook(*c)) hooks.emplace_back(c.get());
    if (hooks.empty()) {
        backend.DrawCamera(pass.view, target, queue, light);
        return;
    }

    const int width = target ? target->Width() : camera.PixelWidth();
    const int height = target ? target->Height() : camera.PixelHeight();
    const auto fit = [&](RenderTexturePtr& image, int depthBits) {
        const auto fits = [&](const RenderTexturePtr& made) {
            return made && made->Width() == width && made->Height() == height && made->DepthBits() == depthBits;
        };
        if (!fits(image)) image = fits(preparedImage) ? std::move(preparedImage) : nullptr;
        if (!image) image = std::make_shared<RenderTexture>(width, height, depthBits);
        return image; // a copy: a hook may destroy the camera
    };
    HookImages& images = hookImages[&camera];
    const RenderTexturePtr source = fit(images.source, 24);
    const RenderTexturePtr spare = hooks.size() > 1 ? fit(images.spare, 0) : nullptr;
    backend.DrawCamera(pass.view, source.get(), queue, light);

    // The hooks run in their order on the object, each on what the one before passed on; the last
    // one passes into the camera's target. A hook that passes nothing on hands its own image on.
    // A hook may start a frame of its own (Camera::Render): it takes the list and these flags with it.
    const std::vector<Ref<Component>> running = std::move(hooks);
    const RenderTexture* outerTarget = hookTarget;
    const bool outerRunning = hookRunning;
    const bool outerPassed = hookPassed;
    RenderTexture* image = source.get();
    bool delivered = false;
    for (std::size_t i = 0; i < running.size(); ++i) {
        Component* c = running[i].Get();
        if (!c) continue;
        const bool last = i + 1 == running.size();
        RenderTexture* destination = last ? target : image == source.get() ? spare.get() : source.get();
        hookTarget = destination;
        hookRunning = true;
        hookPassed = false;
        Guard::Run("OnRenderImage", c, [&] { c->OnRenderImage(image, destination); });
        if (!hookPassed) continue;
        if (last)
            delivered = true;
        else
            image = destination;
    }
    hookTarget = outerTarget;
    hookRunning = outerRunning;
    hookPassed = outerPassed;
    if (!delivered) backend.Blit(*image, target);
}

bool RenderSystem::Blit(const RenderTexture& source, RenderTexture* destination)
{
    if (hookRunning && destination == hookTarget) hookPassed = true;
    return Backend().Blit(source, destination);
}

bool RenderSystem::Blit(const RenderTexture& source, RenderTexture* destination, const Material& material, int pass)
{
    if (hookRunning && destination == hookTarget) hookPassed = true;
    return Backend().BlitMaterial(source, destination, material, pass);
}

bool RenderSystem::RenderCamera(Camera& camera)
{
    if (!Backend().HasGraphics()) {
        Log::Error("Render: nothing to render into, the game runs headless (no graphics back end)");
        return false;
    }
    // Outside the frame: a pass of its own, at full size, with its own shadow map.
    CameraPass pass;
    pass.camera = &camera;
    pass.view = CameraView::Of(camera);
    pass.frustum = Frustum(pass.view.projection * pass.view.view);
    for (Renderer* r : Renderers())
        if (r->IsAlive() && r->IsActiveAndEnabled() && camera.DrawsLayer(r->GetGameObject()->Layer()) &&
            pass.frustum.Intersects(r->WorldBounds()))
            pass.visible.push_back(r);
    DrawQueue queue;
    const LightView light = DrawShadows(pass, 1.0f, queue);
    RenderTexture* screen = camera.TargetTexture() ? nullptr : SceneTarget(1.0f);
    DrawPass(pass, light, screen, queue);
    if (screen) Backend().Blit(*screen, nullptr);
    return true;
}

bool RenderSystem::RequestScreenshot(const std::string& path)
{
    if (!Backend().HasGraphics()) {
        Log::Error("Screenshot: nothing to capture, the game runs headless (no window): " + path);
        return false;
    }
    screenshots.push_back(path);
    return true;
}

void RenderSystem::WriteScreenshots()
{
    if (screenshots.empty()) return;
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    const bool read = Backend().ReadScreen(rgb, width, height);
    for (const std::string& path : screenshots) {
        if (read && WritePng(path, rgb.data(), width, height, 3))
            Log::Info("Screenshot saved to " + path);
        else
            Log::Error("Screenshot: could not write " + path);
    }
    screenshots.clear();
}

void RenderSystem::WarmNewRenderers(const Camera& camera, const LightView& light)
{
    const std::vector<Renderer*>& all = Renderers();
    if (warmedRenderers >= all.size()) return;
    items.clear();
    for (std::size_t i = warmedRenderers; i < all.size(); ++i)
        if (all[i]->IsAlive() && all[i]->IsActiveAndEnabled()) CollectShown(*all[i], camera, items);
    warmedRenderers = all.size();
    // Effects are made when they happen, in the frame they first draw: their particles' state
    // (quads of a generated sprite, blended, both sides) is warmed ahead with the first scene.
    static const DrawItem particles = [] {
        DrawItem item;
        item.surface.shader = ShaderKind::Transparent;
        item.surface.texture = SpriteFactory::Circle(64)->texture;
        item.twoSided = true;
        return item;
    }();
    items.push_back(particles);
    Backend().Warm(items, light);
    // An automatic render scale may cross the soft shadows' scale later on: the other kind of
    // shadows is warmed too, or that step would build every shadowed state at once mid-level.
    if (light.shadowMap && RenderScale::IsAuto() && CurrentLight().shadows == LightShadows::Soft && SoftShadows(1.0f)) {
        LightView other = light;
        other.shadows = light.shadows == LightShadows::Soft ? LightShadows::Hard : LightShadows::Soft;
        Backend().Warm(items, other);
    }
}

RenderTexture* RenderSystem::SceneTarget(float scale)
{
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Width()) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(Screen::Height()) * scale)));
    if (!sceneTarget || sceneTarget->Width() != width || sceneTarget->Height() != height)
        sceneTarget = std::make_shared<RenderTexture>(width, height, 24);
    return sceneTarget.get();
}

void RenderSystem::PrepareForScene(float scale)
{
    if (++framesWithoutScene < 2) return;
    if (sceneTargetPrepared) {
        // A frame of its own each: the services' answer is not held up by more than one.
        if (remembered) remembered = Backend().WarmRemembered(RememberedWarmSeconds);
        return;
    }
    sceneTargetPrepared = true;
    RenderTexture* target = SceneTarget(scale);
    RenderBackend& backend = Backend();
    // Cleared by a black sky: the sky's code is built too, for scenes that have one.
    CameraView blank;
    blank.clearFlags = CameraClearFlags::SkyGradient;
    blank.skyTop = blank.skyBottom = Color::Black();
    items.clear();
    backend.DrawCamera(blank, target, items, CurrentLight());
    // A first camera whose components take its image draws into one more image of that size.
    preparedImage = std::make_shared<RenderTexture>(target->Width(), target->Height(), 24);
    backend.Clear(preparedImage.get(), Color::Black());
    // Onto the frame after the one shown: the next frame clears the screen or covers it whole.
    backend.Blit(*target, nullptr);
    // With no items only the overlay's kinds of texture are warmed (onto one clear pixel).
    backend.Warm(items, CurrentLight());
    // The shadow map at this scale, and the shadow program's code, with one caster; every real use
    // clears the map first, and nothing samples it before one.
    if (QualitySettings::Shadows()) {
        static const MeshPtr triangle = [] {
            auto mesh = std::make_shared<Mesh>();
            mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}};
            mesh->indices = {0, 1, 2};
            mesh->MarkChanged();
            return mesh;
        }();
        DrawItem caster;
        caster.mesh = triangle;
        caster.castShadows = true;
        casters.assign(1, caster);
        backend.DrawShadowMap(Matrix4x4::Identity(), ShadowMapSize(scale), casters);
        casters.clear();
    }
    // Done now, in this frame's spare time, rather than in the next frame's work.
    backend.Finish();
}

void RenderSystem::Render()
{
    PreparePasses();
    UpdateVisibility();
    RenderBackend& backend = Backend();
    if (!backend.HasGraphics()) {
        DrawList2D::Current().Clear();
        return;
    }
    backend.ResetStats();
    const auto onScreen = [](const CameraPass& pass) { return pass.camera && !pass.camera->TargetTexture(); };
    const bool anyOnScreen = std::any_of(passes.begin(), passes.end(), onScreen);
    // An opaque quad over the whole screen (an ad, a screen change's cover) hides the cameras that
    // draw to the screen and the UI under it, so they are not drawn (visibility is decided as
    // ever), unless a camera's after-render hooks take its image.
    const bool covered = DrawList2D::Current().DropCovered(Screen::Width(), Screen::Height());
    const auto drawn = [&](const CameraPass& pass) {
        return pass.camera && (!covered || pass.camera->TargetTexture() || TakesImages(*pass.camera));
    };
    const bool screenShown = std::any_of(passes.begin(), passes.end(),
                                         [&](const CameraPass& pass) { return onScreen(pass) && drawn(pass); });
    const float scale = RenderScale::Current();
    // A window without a depth buffer (on software drivers a pass over it costs about three times
    // as much with one) has the scene draw into a target of its own, at full size too; a screen
    // with one takes a full-size scene straight.
    const bool straight = scale >= 1.0f && backend.ScreenHasDepth();
    RenderTexture* screen = screenShown && !straight ? SceneTarget(scale) : nullptr;
    // Nothing drawn to the screen would leave last frame's leftovers (or garbage) showing.
    if (!screenShown && !covered) backend.Clear(nullptr, Color::Black());

    LightView light = CurrentLight();
    if (std::any_of(passes.begin(), passes.end(), drawn)) {
        // One shadow map a frame, fitted to the main view: the first camera on the screen.
        const auto main = std::find_if(passes.begin(), passes.end(), onScreen);
        light = DrawShadows(main != passes.end() ? *main : passes.front(), anyOnScreen ? scale : 1.0f, casters);
        // Under a cover that hides every camera there is no shadow map to warm with: renderers
        // made meanwhile (a level built under a screen change) are warmed by the first frame
        // that draws again, with the shadows they will be drawn with.
        WarmNewRenderers(*passes.front().camera, light);
    }
    for (std::size_t i = 0; i < passes.size(); ++i)
        if (drawn(passes[i]) && passes[i].camera->IsAlive()) // an earlier camera's hook may destroy it
            DrawPass(passes[i], light, screen, items);
    if (screen) backend.Blit(*screen, nullptr);
    backend.DrawBatches(DrawList2D::Current().Batches(), nullptr);
    DrawList2D::Current().Clear();
    WriteScreenshots();

    const bool automatic = RenderScale::IsAuto();
    if (automatic) backend.Finish();
    const auto report = [&] {
        lastFrame.drawCalls = backend.Stats().drawCalls;
        lastFrame.triangles = backend.Stats().triangles;
        lastFrame.renderScale = screenShown ? scale : 1.0f;
        lastFrame.workSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    };
    if (automatic) {
        report();
        // A covered frame says nothing of what the scene costs at this scale.
        if (!covered) RenderScale::AddFrame(lastFrame.workSeconds);
    }
    backend.Present();
    if (!automatic) report();
    if (screenShown) {
        // A scene is on the screen: its image is made, and what it draws is warmed as it comes.
        sceneTargetPrepared = true;
        remembered = false;
    } else {
        PrepareForScene(scale);
    }
}

} // namespace engine
