// One physics step of a crossing-sized scene: 50 kinematic boxes driven by position commands
// (traffic and convoy), 20 dynamic boxes on a floor among them, contacts and callbacks included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

class ContactCounter : public Component {
public:
    void OnCollisionEnter(const Collision&) override { ++count; }
    void OnCollisionStay(const Collision&) override { ++count; }
    int count = 0;
};

GameObject* Box(Vector3 position, bool kinematic, bool body)
{
    GameObject* go = GameObject::Create("box");
    go->GetTransform()->SetPosition(position);
    go->AddComponent<BoxCollider>();
    if (body) go->AddComponent<Rigidbody>()->SetIsKinematic(kinematic);
    return go;
}

void BM_PhysicsStep(benchmark::State& state)
{
    ScopedLogCapture quiet;
    Engine engine;
    GameObject* floor = Box({0, -0.5f, 0}, false, false);
    floor->GetComponent<BoxCollider>()->SetSize({100, 1, 100});
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = Box({static_cast<float>(i % 10) * 3.0f, 0.5f, static_cast<float>(i / 10) * 3.0f}, true, true);
        go->AddComponent<ContactCounter>();
        movers.push_back(go->GetComponent<Rigidbody>());
    }
    for (int i = 0; i < 20; ++i)
        Box({static_cast<float>(i % 10) * 3.0f + 1.5f, 0.5f, static_cast<float>(i / 10) * 3.0f + 1.5f}, false, true);

    PhysicsWorld* world = PhysicsWorld::Current();
    const float step = 0.02f;
    int n = 0;
    for (auto _ : state) {
        // Each kinematic box sways across the gap beside it, knocking into the dynamic ones.
        const float phase = static_cast<float>(n++) * step * 2.0f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Vector3 p = movers[i]->Position();
            p.x = static_cast<float>(i % 10) * 3.0f + 1.5f * std::sin(phase + static_cast<float>(i));
            movers[i]->MovePosition(p);
        }
        world->Step(step);
    }
    state.SetItemsProcessed(state.iterations() * 70);
}
BENCHMARK(BM_PhysicsStep);

} // namespace

BENCHMARK_MAIN();
