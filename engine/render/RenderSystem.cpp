#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlBackend.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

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

struct SystemSlot {
    std::uint64_t engineId = 0;
    std::unique_ptr<RenderSystem> system;
};

SystemSlot& Slot()
{
    static SystemSlot slot;
    return slot;
}

template <typename Call> void Guarded(Component* c, const char* what, Call call)
{
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->TypeName() + " on \"" + c->Name() + "\" failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c->TypeName() + " on \"" + c->Name() + "\" failed");
    }
}

/// Components on a camera's object that may take its image after it renders. The engine's own
/// kinds never do, so a camera with only those draws straight into its target.
bool MayTakeImage(const Component* c)
{
    return !dynamic_cast<const Transform*>(c) && !dynamic_cast<const Camera*>(c) && !dynamic_cast<const Light*>(c) &&
           !dynamic_cast<const Renderer*>(c);
}

template <typename T> void AddOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

RenderSystem::RenderSystem(Engine& engine) : engineId(engine.Id()) { engine.AddSystem(this); }

RenderSystem::~RenderSystem()
{
    if (Engine::HasCurrent() && Engine::Current().Id() == engineId) Engine::Current().RemoveSystem(this);
}

RenderSystem* RenderSystem::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("Render: no engine is running");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    SystemSlot& slot = Slot();
    if (!slot.system || slot.engineId != engine.Id()) {
        slot.system.reset();
        slot.system = std::make_unique<RenderSystem>(engine);
        slot.engineId = engine.Id();
    }
    return slot.system.get();
}

RenderSystem* RenderSystem::Existing()
{
    if (!Engine::HasCurrent()) return nullptr;
    SystemSlot& slot = Slot();
    return slot.system && slot.engineId == Engine::Current().Id() ? slot.system.get() : nullptr;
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
        if (window) backend = MakeGlBackend(error);
        if (!backend) {
            Log::Error("Render: " + error + "; running headless");
            return false;
        }
        out.window = std::move(window);
        out.backend = std::move(backend);
    }
    // The window's events are pumped by the current engine's system.
    if (Engine::HasCurrent()) Current();
    return true;
}

void RenderSystem::UseHeadless()
{
    Output& out = Out();
    out.backend.reset();
    out.window.reset();
    // Frames still run visibility and drop the UI's overlay list.
    if (Engine::HasCurrent()) Current();
}

bool RenderSystem::HasGraphics() { return Backend().HasGraphics(); }

RenderBackend& RenderSystem::Backend()
{
    Output& out = Out();
    return out.backend ? *out.backend : static_cast<RenderBackend&>(out.none);
}

Window* RenderSystem::OpenWindow() { return Out().window.get(); }

void RenderSystem::AddRenderer(Renderer* renderer) { AddOnce(renderers, renderer); }
void RenderSystem::RemoveRenderer(Renderer* renderer) { std::erase(renderers, renderer); }
void RenderSystem::AddCamera(Camera* camera) { AddOnce(cameras, camera); }
void RenderSystem::RemoveCamera(Camera* camera)
{
    std::erase(cameras, camera);
    hookSources.erase(camera);
}
void RenderSystem::AddLight(Light* light) { AddOnce(lights, light); }
void RenderSystem::RemoveLight(Light* light) { std::erase(lights, light); }

std::vector<Camera*> RenderSystem::ActiveCameras() const
{
    std::vector<Camera*> out;
    for (Camera* c : cameras)
        if (c->IsAlive() && c->IsActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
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
    if (Window* window = OpenWindow()) window->PumpEvents();
}

void RenderSystem::UpdateVisibility(const std::vector<Camera*>& active)
{
    std::vector<Frustum> frustums;
    frustums.reserve(active.size());
    for (const Camera* c : active) frustums.emplace_back(c->ViewProjectionMatrix());

    std::vector<Ref<Renderer>> changed;
    for (Renderer* r : renderers) {
        bool seen = false;
        if (r->IsAlive() && r->IsActiveAndEnabled()) {
            const Bounds bounds = r->WorldBounds();
            const int layer = r->GetGameObject()->Layer();
            for (std::size_t i = 0; i < active.size() && !seen; ++i)
                seen = active[i]->DrawsLayer(layer) && frustums[i].Intersects(bounds);
        }
        if (seen != r->visible) {
            r->visible = seen;
            changed.emplace_back(r);
        }
    }
    // Callbacks last: they may create, move or destroy renderers.
    for (const Ref<Renderer>& ref : changed) {
        Renderer* r = ref.Get();
        if (!r) continue;
        const bool seen = r->visible;
        std::vector<Ref<Component>> targets;
        for (const auto& c : r->GetGameObject()->Components()) targets.emplace_back(c.get());
        for (const Ref<Component>& target : targets) {
            Component* c = target.Get();
            if (!c) continue;
            if (seen)
                Guarded(c, "OnBecameVisible", [&] { c->OnBecameVisible(); });
            else
                Guarded(c, "OnBecameInvisible", [&] { c->OnBecameInvisible(); });
        }
    }
}

DrawQueue RenderSystem::CollectCasters(const Camera& camera) const
{
    DrawQueue out;
    for (Renderer* r : renderers)
        if (r->IsAlive() && r->IsActiveAndEnabled() && r->CastShadows()) r->CollectDraws(camera, out);
    std::erase_if(out, [](const DrawItem& item) { return !item.castShadows || item.Blended(); });
    return out;
}

void RenderSystem::DrawCamera(Camera& camera, const LightView& light, const DrawQueue& casters)
{
    RenderBackend& backend = Backend();
    const CameraView view = CameraView::Of(camera);
    const Frustum frustum(view.projection * view.view);
    DrawQueue items;
    for (Renderer* r : renderers) {
        if (!r->IsAlive() || !r->IsActiveAndEnabled() || !camera.DrawsLayer(r->GetGameObject()->Layer())) continue;
        if (frustum.Intersects(r->WorldBounds())) r->CollectDraws(camera, items);
    }
    for (DrawItem& item : items) item.viewDepth = Vector3::Dot(item.sortPoint - view.position, view.forward);
    // Opaque near to far (less overdraw), then blended far to near.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.Blended() != b.Blended()) return !a.Blended();
        return a.Blended() ? a.viewDepth > b.viewDepth : a.viewDepth < b.viewDepth;
    });

    RenderTexture* target = camera.TargetTexture().get();
    std::vector<Ref<Component>> hooks;
    for (const auto& c : camera.GetGameObject()->Components())
        if (c->IsAlive() && c->Enabled() && MayTakeImage(c.get())) hooks.emplace_back(c.get());
    if (hooks.empty()) {
        backend.DrawCamera(view, target, items, light, casters);
        return;
    }

    RenderTexturePtr& source = hookSources[&camera];
    if (!source || source->Width() != camera.PixelWidth() || source->Height() != camera.PixelHeight())
        source = std::make_shared<RenderTexture>(camera.PixelWidth(), camera.PixelHeight(), 24);
    const RenderTexturePtr keep = source; // a hook may destroy the camera
    backend.DrawCamera(view, keep.get(), items, light, casters);
    hookTarget = target;
    hookRunning = true;
    hookPassed = false;
    for (const Ref<Component>& hook : hooks)
        if (Component* c = hook.Get()) Guarded(c, "OnRenderImage", [&] { c->OnRenderImage(keep.get(), target); });
    hookRunning = false;
    // The plain copy, unless a hook passed its own image on.
    if (!hookPassed) backend.Blit(*keep, target);
}

bool RenderSystem::Blit(const RenderTexture& source, RenderTexture* destination)
{
    if (hookRunning && destination == hookTarget) hookPassed = true;
    return Backend().Blit(source, destination);
}

bool RenderSystem::RenderCamera(Camera& camera)
{
    if (!Backend().HasGraphics()) {
        Log::Error("Render: nothing to render into, the game runs headless (no graphics back end)");
        return false;
    }
    const LightView light = CurrentLight();
    DrawCamera(camera, light, light.shadows != LightShadows::None ? CollectCasters(camera) : DrawQueue{});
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

void RenderSystem::Render()
{
    const std::vector<Camera*> active = ActiveCameras();
    UpdateVisibility(active);
    RenderBackend& backend = Backend();
    if (!backend.HasGraphics()) {
        DrawList2D::Current().Clear();
        return;
    }
    const LightView light = CurrentLight();
    // Nothing drawn to the screen would leave last frame's leftovers (or garbage) showing.
    if (std::none_of(active.begin(), active.end(), [](const Camera* c) { return !c->TargetTexture(); }))
        backend.Clear(nullptr, Color::Black());
    for (Camera* camera : active) {
        if (!camera->IsAlive()) continue; // destroyed by an earlier camera's hook
        DrawCamera(*camera, light, light.shadows != LightShadows::None ? CollectCasters(*camera) : DrawQueue{});
    }
    backend.DrawBatches(DrawList2D::Current().Batches(), nullptr);
    DrawList2D::Current().Clear();
    WriteScreenshots();
    backend.Present();
}

} // namespace engine
