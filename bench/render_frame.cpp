// Rendered frames under whatever GL the display offers (Mesa's software renderer under
// xvfb-run -a -s "-screen 0 1080x1920x24"). Run it twice to compare cores: as is, and under
// `taskset -c 0,1` (a phone-class budget). Without a display the drawn cases are skipped.
//
// - Scene: a small lit scene (ground, a convoy of cars, trees, soft shadows, fog, a sky gradient) at
//   1080x1920 into a render texture; the headless frame of the same scene is the reference.
// - Stress: 2000 renderers of 20 meshes and 4 materials, soft shadows, drawn to a 1080x1920 window
//   at render scale 1, 0.75 and 0.5. Counters: frames a second, the ratio to the 60 fps budget,
//   draw calls and triangles of a frame.
// - Level: the game's scene on the busiest level of the book (every crossing running, the camera
//   following the convoy's stop), drawn the same way at render scale 1, 0.75 and 0.5.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "bench/BusiestLevel.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/session/GameBook.h"
#include "game/session/GameController.h"
#include "game/session/Level.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapResources.h"

namespace {

using namespace engine;

MaterialPtr Lit(Color c) { return Material::Create(ShaderKind::Lit, c); }

GameObject* Add(const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vector3 at)
{
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->SetSharedMaterial(material);
    return go;
}

Camera* AddCameraAndSun()
{
    RenderSettings::SetFog(true);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->GetTransform()->SetPosition({0, 14, -12});
    camObject->GetTransform()->SetEulerAngles({48, 0, 0});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->SetSkyGradient(Color(0.35f, 0.6f, 0.95f), Color(0.85f, 0.93f, 1.0f));
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    return cam;
}

void BuildScene(const RenderTexturePtr& target)
{
    AddCameraAndSun()->SetTargetTexture(target);
    Add("Ground", Mesh::Plane(80, 80, 4), Lit(Color(0.45f, 0.7f, 0.35f)), {0, 0, 10});
    Add("Road", Mesh::Box({8, 0.05f, 80}), Lit(Color(0.3f, 0.3f, 0.33f)), {0, 0.02f, 10});
    const MeshPtr car =
        Mesh::Merge({{Mesh::Box({1.6f, 0.6f, 3.2f}), Matrix4x4::TRS({0, 0.5f, 0}, {}, {1, 1, 1})},
                     {Mesh::Box({1.4f, 0.5f, 1.6f}), Matrix4x4::TRS({0, 1.05f, -0.2f}, {}, {1, 1, 1})}});
    const MaterialPtr paint[] = {Lit(Color(0.9f, 0.2f, 0.2f)), Lit(Color(0.2f, 0.5f, 0.9f)),
                                 Lit(Color(0.95f, 0.8f, 0.2f))};
    for (int i = 0; i < 12; ++i)
        Add("Car", car, paint[i % 3], {i % 2 == 0 ? -2.0f : 2.0f, 0, static_cast<float>(i) * 4.5f - 5.0f});
    const MeshPtr trunk = Mesh::Cylinder(0.2f, 1.2f, 10), crown = Mesh::Cone(1.0f, 2.4f, 12);
    const MaterialPtr bark = Lit(Color(0.45f, 0.3f, 0.2f)), leaves = Lit(Color(0.2f, 0.55f, 0.25f));
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 == 0 ? -7.0f : 7.0f;
        const float z = static_cast<float>(i) * 3.5f - 4.0f;
        Add("Trunk", trunk, bark, {side, 0.6f, z});
        Add("Crown", crown, leaves, {side, 2.3f, z});
    }
}

/// 2000 renderers on a 40 x 50 grid in front of the camera (some beyond its view), each one of 20
/// meshes with one of 4 materials, so many share a mesh and a material, as scenery does.
void BuildStress()
{
    AddCameraAndSun();
    Add("Ground", Mesh::Plane(120, 120, 4), Lit(Color(0.45f, 0.7f, 0.35f)), {0, 0, 30});
    std::vector<MeshPtr> meshes;
    for (int i = 0; i < 5; ++i) {
        const float s = 0.4f + 0.15f * static_cast<float>(i);
        meshes.push_back(Mesh::Box({s, s * 1.5f, s}));
        meshes.push_back(Mesh::Cylinder(s * 0.5f, s * 2.0f, 12));
        meshes.push_back(Mesh::Cone(s * 0.6f, s * 2.0f, 12));
        meshes.push_back(Mesh::Sphere(s * 0.5f, 12, 8));
    }
    const MaterialPtr materials[] = {Lit(Color(0.9f, 0.2f, 0.2f)), Lit(Color(0.2f, 0.5f, 0.9f)),
                                     Lit(Color(0.95f, 0.8f, 0.2f)), Lit(Color(0.3f, 0.6f, 0.3f))};
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(i % 40) * 1.5f - 29.25f;
        const float z = static_cast<float>(i / 40) * 1.5f - 6.0f;
        Add("Prop", meshes[static_cast<std::size_t>(i % 20)], materials[(i / 20) % 4], {x, 0.6f, z});
    }
}

bool OpenWindow(benchmark::State& state, int width, int height)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display &&
        RenderSystem::UseWindow({.width = width, .height = height, .vsync = false, .hidden = true}))
        return true;
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1080x1920x24\"");
    return false;
}

void CountFrames(benchmark::State& state, Engine& engine)
{
    engine.Tick(1.0 / 60.0); // uploads meshes, starts components
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["of60fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
    if (RenderSystem* system = RenderSystem::Existing()) {
        state.counters["draws"] = static_cast<double>(system->LastFrame().drawCalls);
        state.counters["triangles"] = static_cast<double>(system->LastFrame().triangles);
    }
}

void RunScene(benchmark::State& state, bool drawn)
{
    ScopedLogCapture quiet;
    Engine engine;
    if (drawn) {
        if (!OpenWindow(state, 64, 64)) return;
    } else {
        RenderSystem::UseHeadless();
    }
    BuildScene(std::make_shared<RenderTexture>(1080, 1920));
    CountFrames(state, engine);
    RenderSettings::Reset();
    RenderSystem::UseHeadless();
}

void BM_SceneHeadless(benchmark::State& state) { RunScene(state, false); }
void BM_SceneDrawn1080x1920(benchmark::State& state) { RunScene(state, true); }

/// The argument is the render scale in percent.
void BM_Stress1080x1920(benchmark::State& state)
{
    ScopedLogCapture quiet;
    Engine engine;
    if (!OpenWindow(state, 1080, 1920)) return;
    RenderScale::SetFixed(static_cast<float>(state.range(0)) / 100.0f);
    BuildStress();
    CountFrames(state, engine);
    RenderScale::SetFixed(1.0f);
    RenderSettings::Reset();
    RenderSystem::UseHeadless();
}

/// The argument is the render scale in percent.
void BM_Level1080x1920(benchmark::State& state)
{
    ScopedLogCapture quiet;
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "lanedash-bench-render";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetDataDirectory(dataDir.string());
    {
        Engine engine;
        if (!OpenWindow(state, 1080, 1920)) return;
        RenderScale::SetFixed(static_cast<float>(state.range(0)) / 100.0f);
        GameController::startLevel = BusiestLevel();
        Resources::InstallSceneBuilder(engine);
        if (!engine.Scenes().LoadScene("Scenes/GameScene")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        engine.Tick(1.0 / 60.0);
        GameController* controller = engine.FindObjectOfType<GameController>();
        LevelRoot* root = controller ? controller->activeRoot.Get() : nullptr;
        if (!root) {
            state.SkipWithError("the level did not build");
            return;
        }
        ActivateEveryCrossing(*root);
        for (int i = 0; i < 120; ++i) engine.Tick(1.0 / 60.0); // traffic comes onto every crossing
        CountFrames(state, engine);
        RenderScale::SetFixed(1.0f);
        RenderSettings::Reset();
        RenderSystem::UseHeadless();
    }
    std::filesystem::remove_all(dataDir);
}

BENCHMARK(BM_SceneHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneDrawn1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stress1080x1920)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Level1080x1920)->Arg(100)->Arg(75)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
