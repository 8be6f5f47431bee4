/*
 * Shared groundwork for the physics tests: a box builder, a component that records contact
 * messages, one that drives a body, and a fixture that advances time by fixed steps. A test builds
 * its scene, attaches a Recorder or Mover, runs Steps and then reads the counts or positions.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestSupport.h"

namespace physicstest {

using namespace engine;

enum class Body { None, Dynamic, Kinematic };

/// What one game object was told. Kept outside the component so that it outlives a destroyed object.
struct Calls {
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    // Collisions and triggers write the same two fields, so each holds the step of the latest
    // event of either kind.
    std::uint64_t enterStep = 0, exitStep = 0;
    std::vector<Collision> enters;
    std::vector<Collision> exits;
    // These pointers do not keep a collider alive.
    std::vector<Collider*> triggerOthers; // enter and exit, in order
};

class Recorder : public Component {
public:
    // The default argument is evaluated on each call, so a Recorder gets counts of its own unless
    // a shared set is passed in.
    explicit Recorder(std::shared_ptr<Calls> into = std::make_shared<Calls>()) : calls(std::move(into)) {}
    void OnCollisionEnter(const Collision& c) override
    {
        ++calls->enter;
        calls->enterStep = Time::FixedStepCount();
        calls->enters.push_back(c);
        // Runs last, so the callback already finds this contact counted and stored; an empty
        // function must be skipped because calling it throws.
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay(const Collision&) override { ++calls->stay; }
    void OnCollisionExit(const Collision& c) override
    {
        ++calls->exit;
        calls->exitStep = Time::FixedStepCount();
        calls->exits.push_back(c);
    }
    void OnTriggerEnter(Collider* other) override
    {
        ++calls->triggerEnter;
        calls->enterStep = Time::FixedStepCount();
        calls->triggerOthers.push_back(other);
    }
    void OnTriggerStay(Collider*) override { ++calls->triggerStay; }
    void OnTriggerExit(Collider* other) override
    {
        ++calls->triggerExit;
        calls->exitStep = Time::FixedStepCount();
        calls->triggerOthers.push_back(other);
    }

    std::shared_ptr<Calls> calls;
    std::function<void(const Collision&)> onEnter;
};

/// Moves a body with MovePosition by `velocity` each fixed step, for `steps` steps.
class Mover : public Component {
public:
    void FixedUpdate() override
    {
        if (steps <= 0) return;
        --steps;
        auto* rb = GetComponent<Rigidbody>();
        // Velocity is per second: 3 along x with a step of 0.02 s asks for a move of 0.06.
        rb->MovePosition(rb->Position() + velocity * Time::FixedDeltaTime());
    }
    Vector3 velocity;
    int steps = 0;
};

// With Body::None the box gets a collider and no Rigidbody, so GetComponent<Rigidbody> has nothing
// to find on it.
inline GameObject* MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3::One(),
                           Body body = Body::None, bool trigger = false)
{
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    if (body != Body::None) go->AddComponent<Rigidbody>()->SetIsKinematic(body == Body::Kinematic);
    return go;
}

inline void ExpectNear(Vector3 a, Vector3 b, float eps)
{
    // The tolerance applies to each axis by itself, not to the distance between the points.
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class PhysicsTest : public testsupport::EngineTest {
protected:
    /// Runs frames until `count` more fixed steps have happened.
    void Steps(int count)
    {
        // Waits on the step counter because a frame can pass without a fixed step, so frames and
        // steps do not match one to one. A count of zero runs no frame; a negative one is not
        // meant, as the sum is unsigned.
        const std::uint64_t until = Time::FixedStepCount() + static_cast<std::uint64_t>(count);
        while (Time::FixedStepCount() < until) Frames(1);
    }
};

} // namespace physicstest
