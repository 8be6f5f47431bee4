// One headless frame while the ad adapter's callbacks queue up faster than one a frame: the frame
// runs one queued callback through the mediation facade's handlers (event bus, retry bookkeeping,
// analytics calls that are dropped before analytics starts). References in the same run: the same
// frame with an empty queue, and with a queue of actions that do nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bridge/exec/Executor.h"
#include "bridge/exec/MainThreadExecutor.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "services/ads/AbstractMediation.h"
#include "services/ads/Mediation.h"

namespace {

constexpr std::size_t FullQueue = 4096;

/// An adapter whose SDK side is the benchmark: it always has ads and never calls back by itself.
class BenchMediation : public AbstractMediation {
public:
    void Initialize(std::function<void()> callback) override
    {
        if (callback) callback();
    }
    bool HasUserConsent() const override { return true; }
    void SetHasUserConsent(bool) override {}
    void LoadBanner(Mediation::BannerPosition) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsInterstitialAvailable() const override { return true; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() const override { return true; }
    void LoadRewarded() override {}
    void ShowRewarded() override {}

    /// One round of callbacks as a network makes them, none of which writes stored settings.
    void QueueRound()
    {
        OnRewardedAdLoaded("");
        OnInterstitialLoaded("");
        OnInterstitialLoadFailed("", 508);
        OnRewardedAdDisplayed("");
        OnRewardedAdClicked("");
        OnRewardedAdDismissed("");
        OnInterstitialClicked("");
        OnInterstitialExpired("");
    }

protected:
    const char* AdapterName() const override { return "BenchMediation"; }
};

/// An engine with the two schedulers, the log silenced.
struct Scene {
    Scene()
    {
        engine::Log::SetSinks({});
        auto* object = engine::GameObject::Create("Schedulers");
        object->AddComponent<MainThreadExecutor>();
        object->AddComponent<Executor>();
        engine.Tick(1.0 / 60.0);
    }
    ~Scene()
    {
        Mediation::Reset();
        while (MainThreadExecutor::PendingCount() > 0) engine.Tick(1.0 / 60.0);
    }
    engine::Engine engine;
};

void BM_FrameEmptyQueue(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) scene.engine.Tick(1.0 / 60.0);
}
BENCHMARK(BM_FrameEmptyQueue);

void BM_FrameQueueOfNoOps(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        if (MainThreadExecutor::PendingCount() < FullQueue / 2) {
            state.PauseTiming();
            while (MainThreadExecutor::PendingCount() < FullQueue) MainThreadExecutor::Queue([] {});
            state.ResumeTiming();
        }
        scene.engine.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameQueueOfNoOps);

void BM_FrameFacadeFullQueue(benchmark::State& state)
{
    Scene scene;
    auto owned = std::make_unique<BenchMediation>();
    BenchMediation& adapter = *owned;
    Mediation::Initialize(std::move(owned));
    for (auto _ : state) {
        if (MainThreadExecutor::PendingCount() < FullQueue / 2) {
            state.PauseTiming();
            while (MainThreadExecutor::PendingCount() < FullQueue) adapter.QueueRound();
            state.ResumeTiming();
        }
        scene.engine.Tick(1.0 / 60.0);
    }
}
BENCHMARK(BM_FrameFacadeFullQueue);

} // namespace

BENCHMARK_MAIN();
