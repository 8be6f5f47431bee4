// One rendered frame of a small lit scene (ground, a convoy of cars, trees, soft shadows, fog, a
// sky gradient) at 1080x1920 into a render texture, under whatever GL the display offers (Mesa's
// software renderer under xvfb-run). The headless frame of the same scene is the reference: the
// ratio is what drawing costs. Without a display the drawn case is skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

void BuildScene(const RenderTexturePtr& target)
{
    RenderSettings::SetFog(true);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->GetTransform()->SetPosition({0, 14, -12});
    camObject->GetTransform()->SetEulerAngles({48, 0, 0});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->SetSkyGradient(Color(0.35f, 0.6f, 0.95f), Color(0.85f, 0.93f, 1.0f));
    cam->SetTargetTexture(target);
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    auto lit = [](Color c) { return Material::Create(ShaderKind::Lit, c); };
    auto add = [](const char* name, const MeshPtr& mesh, const MaterialPtr& material, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetSharedMaterial(material);
        return go;
    };
    add("Ground", Mesh::Plane(80, 80, 4), lit(Color(0.45f, 0.7f, 0.35f)), {0, 0, 10});
    add("Road", Mesh::Box({8, 0.05f, 80}), lit(Color(0.3f, 0.3f, 0.33f)), {0, 0.02f, 10});
    const MeshPtr car =
        Mesh::Merge({{Mesh::Box({1.6f, 0.6f, 3.2f}), Matrix4x4::TRS({0, 0.5f, 0}, {}, {1, 1, 1})},
                     {Mesh::Box({1.4f, 0.5f, 1.6f}), Matrix4x4::TRS({0, 1.05f, -0.2f}, {}, {1, 1, 1})}});
    const MaterialPtr paint[] = {lit(Color(0.9f, 0.2f, 0.2f)), lit(Color(0.2f, 0.5f, 0.9f)),
                                 lit(Color(0.95f, 0.8f, 0.2f))};
    for (int i = 0; i < 12; ++i)
        add("Car", car, paint[i % 3], {i % 2 == 0 ? -2.0f : 2.0f, 0, static_cast<float>(i) * 4.5f - 5.0f});
    const MeshPtr trunk = Mesh::Cylinder(0.2f, 1.2f, 10), crown = Mesh::Cone(1.0f, 2.4f, 12);
    const MaterialPtr bark = lit(Color(0.45f, 0.3f, 0.2f)), leaves = lit(Color(0.2f, 0.55f, 0.25f));
    for (int i = 0; i < 16; ++i) {
        const float side = i % 2 == 0 ? -7.0f : 7.0f;
        const float z = static_cast<float>(i) * 3.5f - 4.0f;
        add("Trunk", trunk, bark, {side, 0.6f, z});
        add("Crown", crown, leaves, {side, 2.3f, z});
    }
}

void RunScene(benchmark::State& state, bool drawn)
{
    ScopedLogCapture quiet;
    Engine engine;
    if (drawn) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display ||
            !RenderSystem::UseWindow({.width = 64, .height = 64, .vsync = false, .hidden = true})) {
            state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
            return;
        }
    } else {
        RenderSystem::UseHeadless();
    }
    BuildScene(std::make_shared<RenderTexture>(1080, 1920));
    engine.Tick(1.0 / 60.0); // uploads meshes, starts components
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    RenderSettings::Reset();
    RenderSystem::UseHeadless();
}

void BM_SceneHeadless(benchmark::State& state) { RunScene(state, false); }
void BM_SceneDrawn1080x1920(benchmark::State& state) { RunScene(state, true); }

BENCHMARK(BM_SceneHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneDrawn1080x1920)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
