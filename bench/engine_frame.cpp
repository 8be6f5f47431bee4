// A headless frame of an empty scene with 1000 objects, each with one updating component.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { angle += engine::Time::DeltaTime() * 90.0f; }
    float angle = 0.0f;
};

void BM_HeadlessFrame(benchmark::State& state)
{
    engine::ScopedLogCapture quiet;
    engine::Engine engine;
    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("object")->AddComponent<Spinner>();
    engine.Tick(1.0 / 60.0); // starts
    for (auto _ : state) engine.Tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
