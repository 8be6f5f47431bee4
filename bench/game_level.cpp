// The game's own cost, headless: building a level from nothing to its first frame, and one frame
// (update, fixed steps, physics, traffic) of the busiest level of the book with every crossing
// running. Reported against the budgets: a level built in under 20 ms, the game's logic under 2 % of
// a 60 fps frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/BusiestLevel.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameBook.h"
#include "game/session/GameController.h"
#include "game/session/Level.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapResources.h"

namespace {

constexpr double Frame = 1.0 / 60.0;

/// A headless engine with the game controller alone (no HUD, camera or screens), on data of its own.
struct GameFixture {
    GameFixture()
    {
        dataDir = std::filesystem::temp_directory_path() / "lanedash-bench-game";
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetDataDirectory(dataDir.string());
        engine::Application::SetHeadless(true);
        engine::Random::InitState(1);
        engine = std::make_unique<engine::Engine>();
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        GameController::startLevel = BusiestLevel(); // the first start plays it instead of the next
        engine->Tick(Frame);
    }
    ~GameFixture()
    {
        engine.reset();
        engine::Prefs::Close();
        std::filesystem::remove_all(dataDir);
    }

    engine::ScopedLogCapture quiet;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    GameController* controller = nullptr;
};

void BM_BuildLevel(benchmark::State& state)
{
    GameFixture game;
    const int level = BusiestLevel();
    for (auto _ : state) {
        game.controller->Play(level);
        game.engine->Tick(Frame);
    }
    state.counters["budget_ms"] = 20.0;
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_BusiestLevelFrame(benchmark::State& state)
{
    GameFixture game;
    LevelRoot* root = game.controller->activeRoot.Get();
    if (!root) {
        state.SkipWithError("the level did not build");
        return;
    }
    ActivateEveryCrossing(*root);
    for (int i = 0; i < 600; ++i) game.engine->Tick(Frame); // traffic fills every crossing
    for (auto _ : state) game.engine->Tick(Frame);
    state.counters["budget_us"] = 1e6 / 60.0 * 0.02;
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
