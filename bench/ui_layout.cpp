// UI layout, ray casts and draw-list building for a screen of 200 elements: 20 panels of 10
// buttons with images, under one canvas scaled from the 1080 x 1920 reference.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

/// The scene: `count` elements in panels of ten, spread over the screen.
struct UiScene {
    // Builds the whole scene before a benchmark's loop starts, so none of this work is timed.
    explicit UiScene(int count)
    {
        Screen::SetSize(720, 1280);
        RectTransform* root = RectTransform::Create("Canvas");
        root->GetGameObject()->AddComponent<Canvas>();
        root->GetGameObject()->AddComponent<CanvasScaler>();
        // Rounds up so that a part-filled last panel still exists: 200 gives 209 / 10 = 20 panels,
        // 201 gives 21.
        const int panels = (count + 9) / 10;
        for (int p = 0; p < panels; ++p) {
            RectTransform* panel = RectTransform::Create("panel", root);
            const float y = static_cast<float>(p) / static_cast<float>(panels);
            // Panels split the height evenly: with 20 of them, panel 3 runs from 0.15 to 0.20.
            panel->SetStretch({0, y}, {1, y + 1.0f / static_cast<float>(panels)}, {10, 2}, {-10, -2});
            panel->GetGameObject()->AddComponent<Image>();
            // The second test stops at the requested total: for a count of 25, panel 2 gets only
            // items 20 to 24.
            for (int i = 0; i < 10 && p * 10 + i < count; ++i) {
                RectTransform* item = RectTransform::Create("item", panel);
                const float x = static_cast<float>(i) / 10.0f;
                item->SetStretch({x, 0}, {x + 0.1f, 1}, {4, 4}, {-4, -4});
                item->GetGameObject()->AddComponent<Image>();
                item->GetGameObject()->AddComponent<Button>();
            }
        }
        // One frame runs ahead of the timed loops, and the list is emptied after it so that
        // nothing from that frame is left in it.
        engine.Tick(1.0 / 60.0);
        DrawList2D::Current().Clear();
    }
    // The body runs before the members are destroyed, so the list is emptied while the engine
    // still exists.
    ~UiScene() { DrawList2D::Current().Clear(); }

    // Declared before the engine, so it is constructed first and destroyed last, and covers the
    // engine's start and shutdown too.
    ScopedLogCapture quiet;
    Engine engine;
};

void BM_UiLayoutUnchanged(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)));
    UiSystem* ui = UiSystem::Current();
    for (auto _ : state) ui->Layout();
    // Counts the requested elements per pass; the canvas and panels are not included.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiLayoutUnchanged)->Arg(200);

void BM_UiLayoutAfterResize(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)));
    UiSystem* ui = UiSystem::Current();
    bool tall = false;
    for (auto _ : state) {
        // The scene starts at 1280 high, so the first pass goes to 1440 and the next back to 1280:
        // no pass sees the height of the one before.
        tall = !tall;
        Screen::SetSize(720, tall ? 1440 : 1280);
        ui->Layout();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiLayoutAfterResize)->Arg(200);

void BM_UiRaycast(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)));
    UiSystem* ui = UiSystem::Current();
    // The hits are not used, so DoNotOptimize keeps the compiler from dropping the result.
    for (auto _ : state) benchmark::DoNotOptimize(ui->RaycastAll({365, 641}));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiRaycast)->Arg(200);

void BM_UiDrawList(benchmark::State& state)
{
    UiScene scene(static_cast<int>(state.range(0)));
    UiSystem* ui = UiSystem::Current();
    for (auto _ : state) {
        ui->BuildDrawList(DrawList2D::Current());
        // Emptying inside the loop gives each pass an empty list to fill; the clearing is part of
        // the measured time.
        DrawList2D::Current().Clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiDrawList)->Arg(200);

} // namespace

BENCHMARK_MAIN();
