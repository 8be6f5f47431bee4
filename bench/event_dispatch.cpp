// Cost of one dispatch with 1, 10 and 100 listeners: the application bus, the kit's string-keyed
// dispatcher, and as reference a snapshot-and-call loop over std::function.
#include <benchmark/benchmark.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "framework/events/EventDispatcher.h"
#include "kit/events/EventDispatcher.h"

namespace {

// Both handlers do nothing but count, so the measured time is almost all dispatch rather than
// listener work.
struct Receiver {
    long hits = 0;
    void OnBus(Tandem::EventType, const std::any&) { ++hits; }
    void OnKit(const std::string&, const std::any&) { ++hits; }
};

void BusDispatch(benchmark::State& state)
{
    auto& bus = EventDispatcher::Instance();
    // The bus is shared by the runs in this process, so listeners left registered would be called
    // too and inflate the count for this size.
    bus.RemoveAllListeners();
    // Sized once and not grown afterwards, because the handlers are bound to the addresses of its
    // elements.
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (auto& r : receivers)
        bus.AddListener(Tandem::EventType::GoldChanged, EventDispatcher::Handler::Bind<&Receiver::OnBus>(&r), 0);
    const std::any none;
    for (auto _ : state) bus.Dispatch(Tandem::EventType::GoldChanged, none);
    benchmark::DoNotOptimize(receivers.front().hits);
    // Items are listener calls, not dispatches: 1000 iterations with 100 listeners count as
    // 100000, which makes the rates comparable across sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The bus outlives this function while the receivers do not, so their handlers must go before
    // the vector is destroyed.
    bus.RemoveAllListeners();
}

void KitDispatch(benchmark::State& state)
{
    Corvid::EventDispatcher kit;
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    for (auto& r : receivers) kit.AddListener("gold", Corvid::EventDispatcher::Action::Bind<&Receiver::OnKit>(&r));
    // Built outside the loop so that constructing the key is not timed.
    const std::string evt = "gold";
    const std::any none;
    for (auto _ : state) kit.Dispatch(evt, none);
    benchmark::DoNotOptimize(receivers.front().hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReferenceFunctionLoop(benchmark::State& state)
{
    std::vector<Receiver> receivers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(Tandem::EventType, const std::any&)>> handlers;
    for (auto& r : receivers)
        handlers.push_back([&r](Tandem::EventType key, const std::any& data) { r.OnBus(key, data); });
    const std::any none;
    for (auto _ : state) {
        // The copy is inside the timed loop on purpose: it duplicates every std::function, so its
        // cost grows with the listener count.
        auto snapshot = handlers;
        for (auto& h : snapshot) h(Tandem::EventType::GoldChanged, none);
    }
    benchmark::DoNotOptimize(receivers.front().hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BusDispatch)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(KitDispatch)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(ReferenceFunctionLoop)->Arg(1)->Arg(10)->Arg(100);

} // namespace

BENCHMARK_MAIN();
