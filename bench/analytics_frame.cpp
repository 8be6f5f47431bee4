// One headless frame of analytics while the main-thread queue is full: the frame runs one queued
// app event (logged and written to the social journal) and the level clock, however long the queue
// is. Each queued event queues itself again, so the queue stays at its depth. Depth 0 is the
// reference: the same frame with nothing queued.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bridge/exec/Executor.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/sdk/SocialSdk.h"

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

// Bumped per run: events left queued by an earlier run do nothing and are not queued again.
int currentRun = 0;

// Lines are still formatted, as in the game; only the writing is left out.
class DiscardSink : public engine::LogSink {
public:
    void Write(engine::LogLevel, const std::string&) override {}
};

void QueueEvent(int run)
{
    MainThreadExecutor::Queue([run] {
        if (run != currentRun) return;
        Analytics::LogEvent("Watch Videos", "Count", "50");
        QueueEvent(run);
    });
}

void BM_AnalyticsFrame(benchmark::State& state)
{
    engine::Log::SetSinks({std::make_shared<DiscardSink>()});
    std::string pattern = (std::filesystem::temp_directory_path() / "lanedash-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::Application::SetDataDirectory(pattern);
    engine::Application::SetHeadless(true);
    {
        engine::Engine engine;
        auto* services = engine::GameObject::Create("services");
        services->AddComponent<MainThreadExecutor>();
        services->AddComponent<Executor>();
        int run = ++currentRun;
        while (MainThreadExecutor::PendingCount() > 0) engine.Tick(FrameSeconds); // an earlier run's

        Analytics::Reset();
        SocialSdk::SetStartDelay(0.0);
        Analytics::Initialize(true, {});
        auto give = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Analytics::IsInitialized() && std::chrono::steady_clock::now() < give) {
            engine.Tick(FrameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!Analytics::IsInitialized()) {
            state.SkipWithError("the social SDK did not start");
        } else {
            Analytics::OnLevelStarted(0); // the level clock has a level to count
            for (int i = 0; i < state.range(0); ++i) QueueEvent(run);
            for (auto _ : state) engine.Tick(FrameSeconds);
            if (state.range(0) > 0) state.SetItemsProcessed(state.iterations());
        }
        ++currentRun;
        Analytics::Reset();
        SocialSdk::SetStartDelay(SocialSdk::DefaultStartDelaySeconds);
    }
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_AnalyticsFrame)->ArgName("queued")->Arg(0)->Arg(100)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
