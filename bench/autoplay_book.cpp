// The level book played headless by the careful bot, as fast as the game goes: simulated seconds
// (what a player would sit through) per wall second, against the goal of 1000x real time on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameBook.h"
#include "game/session/GameController.h"
#include "tools/autoplay/AutoplaySession.h"

namespace {

constexpr double Frame = 1.0 / 60.0;

void BM_CarefulBotPlaysTheBook(benchmark::State& state)
{
    const auto book = GameBook::Book();
    if (!book || book->levels.empty()) {
        state.SkipWithError("no level book");
        return;
    }
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "lanedash-bench-autoplay";
    engine::ScopedLogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::SetDataDirectory(dataDir.string());
        engine::Application::SetHeadless(true);
        engine::Random::InitState(1);
        auto engine = std::make_unique<engine::Engine>();
        // The controller alone: no screens, so a crash ends the run at once.
        engine::GameObject::Create("GameController")->AddComponent<GameController>();
        AutoplayOptions options;
        options.bot = AutoplayBot::Kind::Careful;
        options.firstLevel = 0;
        options.lastLevel = static_cast<int>(book->levels.size()) - 1;
        options.printRuns = false;
        AutoplaySession session(options, std::nullopt);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        while (!session.Finished()) {
            session.BeforeFrame();
            engine->Tick(Frame);
            session.AfterFrame(Frame);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double simulated = 0.0;
        int won = 0;
        for (const RunResult& run : session.Results()) {
            simulated += run.seconds;
            won += run.result == "won";
        }
        state.counters["simulated_s"] = simulated;
        state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
        state.counters["goal"] = 1000.0;
        state.counters["won"] = won;
        state.counters["runs"] = static_cast<double>(session.Results().size());

        state.PauseTiming();
        engine.reset();
        engine::Prefs::Close();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_CarefulBotPlaysTheBook)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
