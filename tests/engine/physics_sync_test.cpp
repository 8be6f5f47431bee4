#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics_test_support.h"

using namespace physicstest;

namespace {

using PhysicsSync = PhysicsTest;

// The simulation looks only at colliders it heard change since the last step. Each case makes one
// change after a body has stepped for a while (so every transform was written back and is watched
// again), then a ray along +z must meet the scene as it stands now.
TEST_F(PhysicsSync, EveryKindOfChangeReachesTheSimulation)
{
    struct Scene {
        GameObject* parent;  // a plain object holding the static box
        GameObject* box;     // static, 1 m, at z = 5 under `parent`
        GameObject* body;    // a kinematic body driven along x and back to the origin
        GameObject* carried; // a 1 m box on a child of `body`, at (0, 3, 2) once the body is back
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        float rayY;                   // the ray starts at (0, rayY, 0)
        GameObject* Scene::*expected; // the object whose collider the ray meets; none: no hit
        float distance;
        bool byBody; // the hit names a body
    };
    const int obstacles = Physics::NameToLayer("Obstacles");
    ASSERT_GE(obstacles, 0);
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}, 0, &Scene::box, 4.5f, false},
        {"the parent moved",
         [](Scene& s) {
             s.parent->GetTransform()->SetPosition({0, 0, -2});
         },
         0, &Scene::box, 2.5f, false},
        {"the box grew",
         [](Scene& s) {
             s.box->GetComponent<BoxCollider>()->SetSize({1, 1, 3});
         },
         0, &Scene::box, 3.5f, false},
        {"the box moved off its centre",
         [](Scene& s) {
             s.box->GetComponent<BoxCollider>()->SetCenter({0, 5, 0});
         },
         0, nullptr, 0.0f, false},
        {"the box became a trigger", [](Scene& s) { s.box->GetComponent<BoxCollider>()->SetIsTrigger(true); }, 0,
         nullptr, 0.0f, false},
        {"the box left the ray's layers", [&](Scene& s) { s.box->SetLayer(obstacles); }, 0, nullptr, 0.0f, false},
        {"the box was destroyed", [](Scene& s) { Object::Destroy(s.box); }, 0, nullptr, 0.0f, false},
        {"the box was disabled", [](Scene& s) { s.box->GetComponent<BoxCollider>()->SetEnabled(false); }, 0, nullptr,
         0.0f, false},
        {"a body came onto the parent", [](Scene& s) { s.parent->AddComponent<Rigidbody>()->SetIsKinematic(true); }, 0,
         &Scene::box, 4.5f, true},
        {"the box moved under the body",
         [](Scene& s) { s.box->GetTransform()->SetParent(s.body->GetTransform(), true); }, 0, &Scene::box, 4.5f, true},
        {"nothing changed on the body", [](Scene&) {}, 3, &Scene::carried, 1.5f, true},
        {"the carried box moved on its body",
         [](Scene& s) {
             s.carried->GetTransform()->SetPosition({0, 3, 4});
         },
         3, &Scene::carried, 3.5f, true},
        {"the carried box left its body", [](Scene& s) { s.carried->GetTransform()->SetParent(nullptr, true); }, 3,
         &Scene::carried, 1.5f, false},
        {"the body went", [](Scene& s) { s.body->GetComponent<Rigidbody>()->SetEnabled(false); }, 3, &Scene::carried,
         1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.parent = GameObject::Create("parent");
        s.box = MakeBox("box", {0, 0, 5});
        s.box->GetTransform()->SetParent(s.parent->GetTransform(), true);
        s.body = GameObject::Create("body");
        s.body->GetTransform()->SetPosition({4, 0, 0});
        s.body->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* mover = s.body->AddComponent<Mover>();
        mover->velocity = {1, 0, 0};
        mover->steps = 5;
        s.carried = MakeBox("carried", {4, 3, 2});
        s.carried->GetTransform()->SetParent(s.body->GetTransform(), true);
        Steps(6);
        // Driven back the way it came: every step writes it back.
        s.body->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
        Steps(2);
        ASSERT_NEAR(s.body->GetTransform()->Position().x, 0.0f, 1e-4f);

        const Ref<GameObject> made[] = {s.parent, s.box, s.body, s.carried};
        c.change(s);
        const Vector3 from{0, c.rayY, 0};
        const int mask = Physics::GetMask({"Default"});
        RaycastHit hit;
        const bool found = Physics::Raycast(from, {0, 0, 1}, hit, 100.0f, mask, false);
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider, (s.*c.expected)->GetComponent<BoxCollider>());
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            EXPECT_EQ(hit.rigidbody != nullptr, c.byBody);
        }
        // And the steps after agree with the ray.
        Steps(1);
        EXPECT_EQ(Physics::Raycast(from, {0, 0, 1}, 100.0f, mask), found);

        // A case may have destroyed one of them already: only what is still there goes.
        for (const Ref<GameObject>& go : made)
            if (go) Object::Destroy(go.Get());
        Frames(1);
    }
}

// A destroyed collider leaves the simulation at once, though its OnDisable waits for the frame's end:
// a step later in the same frame must not be held up by it.
TEST_F(PhysicsSync, ADestroyedColliderHoldsNothingUpInTheRestOfTheFrame)
{
    GameObject* floor = MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* box = MakeBox("box", {0, 0.5f, 0}, Vector3::One(), Body::Dynamic);
    Steps(20);
    auto* rb = box->GetComponent<Rigidbody>();
    ASSERT_NEAR(rb->Velocity().y, 0.0f, 0.05f);
    Object::Destroy(floor->GetComponent<BoxCollider>());
    for (int i = 0; i < 5; ++i) engine->System<PhysicsWorld>()->Step(Time::FixedDeltaTime());
    EXPECT_LT(rb->Velocity().y, -0.4f);
}

} // namespace
