/*
 * Verifies which contact and trigger callbacks arrive, how often, in which step and with what
 * data. Recorder components count the callbacks and keep the details in a Calls record, while
 * Mover components drive kinematic bodies at a set speed for a set number of steps. A touching
 * pair goes through one enter, a stay for each later step and one exit, and both sides are told,
 * with normals and impulses mirrored. The later tests change the scene inside a callback and split
 * colliders from the object that holds the body.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics_test_support.h"

using namespace physicstest;

namespace {

using PhysicsContacts = PhysicsTest;

TEST_F(PhysicsContacts, KinematicBodyPushesADynamicOneWithOneEnterStaysAndOneExit)
{
    GameObject* pusher = MakeBox("pusher", {-2, 0, 0}, Vector3::One(), Body::Kinematic);
    GameObject* crate = MakeBox("crate", {0, 0, 0}, Vector3::One(), Body::Dynamic);
    // The scene has no floor, so with gravity on the crate would drop out of the pusher's path.
    crate->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto* mover = pusher->AddComponent<Mover>();
    mover->velocity = {2, 0, 0};
    // The unit boxes touch when their centres are 1 apart, with the pusher at x = -1. The push
    // goes on until the pusher stops at 0; the crate keeps its speed and breaks the contact.
    mover->steps = 50; // 2 m in 1 s; they meet half way
    Calls& pusherCalls = *pusher->AddComponent<Recorder>()->calls;
    Calls& crateCalls = *crate->AddComponent<Recorder>()->calls;

    Steps(150);
    EXPECT_GT(crate->GetTransform()->Position().x, 2.0f); // pushed along, then slid on
    for (Calls* calls : {&pusherCalls, &crateCalls}) {
        EXPECT_EQ(calls->enter, 1);
        EXPECT_EQ(calls->exit, 1);
        // A stay for every step between the two, with no gap.
        EXPECT_GT(calls->stay, 5);
        // The steps of the enter and of the exit have no stay of their own. With an enter in step
        // 26 and an exit in step 40, steps 27 to 39 give 40 - 26 - 1 = 13 stays.
        EXPECT_EQ(static_cast<std::uint64_t>(calls->stay), calls->exitStep - calls->enterStep - 1);
    }
    ASSERT_EQ(crateCalls.enters.size(), 1u);
    const Collision& hit = crateCalls.enters[0];
    EXPECT_EQ(hit.gameObject.Get(), pusher);
    EXPECT_EQ(hit.rigidbody.Get(), pusher->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.collider.Get(), pusher->GetComponent<BoxCollider>());
    EXPECT_GT(hit.impulse.x, 0.0f);
    ASSERT_FALSE(hit.contacts.empty());
    // The normal points from the other object towards the one that receives the callback, here
    // from the pusher to the crate along +x. The impulse has the same direction.
    ExpectNear(hit.contacts[0].normal, {1, 0, 0}, 1e-3f);
    // The crate's left face is at -0.5 when the two meet.
    EXPECT_NEAR(hit.contacts[0].point.x, -0.5f, 0.05f);
    EXPECT_EQ(hit.thisCollider.Get(), crate->GetComponent<BoxCollider>());
    // The other side sees the same contact turned round.
    ASSERT_FALSE(pusherCalls.enters.empty());
    EXPECT_LT(pusherCalls.enters[0].impulse.x, 0.0f);
    ExpectNear(pusherCalls.enters[0].contacts[0].normal, {-1, 0, 0}, 1e-3f);
    // An exit has no touching points left to report, so its contact list is empty.
    EXPECT_TRUE(crateCalls.exits[0].contacts.empty());
}

TEST_F(PhysicsContacts, TriggerReportsEnterAndExitOnBothSidesAndStopsNothing)
{
    struct Case {
        const char* name;
        Body body;
        Vector3 start;
        Vector3 velocity; // for the kinematic mover
    };
    // The kinematic visitor goes from x = -3 to 3 in one second. The zone reaches from -1 to 1 and
    // the visitor is 0.5 wide, so they overlap while its centre is between -1.25 and 1.25, and it
    // is clear of the zone well before it stops.
    const Case cases[] = {
        {"kinematic moved through", Body::Kinematic, {-3, 0, 0}, {6, 0, 0}},
        {"dynamic falling through", Body::Dynamic, {0, 3, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* zone = MakeBox("zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
        GameObject* visitor = MakeBox("visitor", c.start, {0.5f, 0.5f, 0.5f}, c.body);
        if (c.body == Body::Kinematic) {
            auto* mover = visitor->AddComponent<Mover>();
            mover->velocity = c.velocity;
            mover->steps = 50;
        }
        Calls& zoneCalls = *zone->AddComponent<Recorder>()->calls;
        Calls& visitorCalls = *visitor->AddComponent<Recorder>()->calls;
        Steps(60);
        for (Calls* calls : {&zoneCalls, &visitorCalls}) {
            EXPECT_EQ(calls->triggerEnter, 1);
            EXPECT_EQ(calls->triggerExit, 1);
            EXPECT_GT(calls->triggerStay, 0);
            EXPECT_EQ(calls->enter, 0); // a trigger never makes a collision
        }
        // One entry is from the enter and one from the exit; stays add none.
        ASSERT_EQ(zoneCalls.triggerOthers.size(), 2u);
        EXPECT_EQ(zoneCalls.triggerOthers[0], visitor->GetComponent<BoxCollider>());
        EXPECT_EQ(visitorCalls.triggerOthers[0], zone->GetComponent<BoxCollider>());
        if (c.body == Body::Dynamic) {
            // The fall starts at y = 3, so a height below -2 shows that the zone did not hold the
            // visitor up.
            EXPECT_LT(visitor->GetTransform()->Position().y, -2.0f);
        }
        // Both objects go before the next case, which builds its own pair around the same place.
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(visitor);
    }
}

TEST_F(PhysicsContacts, EveryTouchingPairReportsKinematicOnesIncluded)
{
    struct Case {
        const char* name;
        Body first, second;
        bool secondIsTrigger;
        bool reported;
    };
    // A pair is reported when at least one side has a body, even if neither can be pushed. Two
    // plain colliders without a body are left out.
    const Case cases[] = {
        {"kinematic and kinematic", Body::Kinematic, Body::Kinematic, false, true},
        {"kinematic and static", Body::Kinematic, Body::None, false, true},
        {"kinematic and static trigger", Body::Kinematic, Body::None, true, true},
        {"static and static", Body::None, Body::None, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = MakeBox("a", {0, 0, 0}, Vector3::One(), c.first);
        // The offset of 0.6 makes the unit boxes overlap by 0.4 along x from the start, so the
        // enter falls in the first step and the other two steps give the two stays. It also
        // explains the negative separation.
        GameObject* b = MakeBox("b", {0.6f, 0.2f, 0}, Vector3::One(), c.second, c.secondIsTrigger);
        Calls& calls = *a->AddComponent<Recorder>()->calls;
        Steps(3);
        if (!c.reported) {
            // Counts cannot be negative, so a sum of 0 means that neither kind of enter came.
            EXPECT_EQ(calls.enter + calls.triggerEnter, 0);
        } else if (c.secondIsTrigger) {
            EXPECT_EQ(calls.triggerEnter, 1);
            EXPECT_EQ(calls.triggerStay, 2);
        } else {
            EXPECT_EQ(calls.enter, 1);
            EXPECT_EQ(calls.stay, 2);
            ASSERT_EQ(calls.enters.size(), 1u);
            EXPECT_FALSE(calls.enters[0].contacts.empty());
            EXPECT_LT(calls.enters[0].contacts[0].separation, 0.0f);
            ExpectNear(calls.enters[0].impulse, {}, 1e-6f); // nothing can give way
        }
        // Neither moved: kinematic and static bodies stay where they are put.
        ExpectNear(a->GetTransform()->Position(), {0, 0, 0}, 1e-6f);
        Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
    }
}

TEST_F(PhysicsContacts, KinematicBodiesThatMeetReportTheImpulseOfTheirClosingSpeed)
{
    // A 2 kg car driven at 3 m/s into a parked 1 kg one: the solver moves neither, so the impulse
    // is the inelastic estimate, reduced mass 2/3 kg times 3 m/s, pushing each away from the other.
    GameObject* car = MakeBox("car", {0, 0, 0}, Vector3::One(), Body::Kinematic);
    // The centres are 1.2 apart, which leaves a gap of 0.2. At 3 m/s the car covers 0.06 a step
    // and closes it by the fourth, well within the ten steps it is driven.
    GameObject* parked = MakeBox("parked", {1.2f, 0, 0}, Vector3::One(), Body::Kinematic);
    car->GetComponent<Rigidbody>()->SetMass(2.0f);
    auto* mover = car->AddComponent<Mover>();
    mover->velocity = {3, 0, 0};
    mover->steps = 10;
    Calls& carCalls = *car->AddComponent<Recorder>()->calls;
    Calls& parkedCalls = *parked->AddComponent<Recorder>()->calls;
    Steps(10);
    ASSERT_EQ(carCalls.enters.size(), 1u);
    ASSERT_EQ(parkedCalls.enters.size(), 1u);
    // The estimate is 2 × 1 / (2 + 1) × 3 = 2. The car is on the left, so its share points to -x
    // and the parked one's to +x.
    ExpectNear(carCalls.enters[0].impulse, {-2, 0, 0}, 1e-3f);
    ExpectNear(parkedCalls.enters[0].impulse, {2, 0, 0}, 1e-3f);
}

TEST_F(PhysicsContacts, DestroyingOrDisablingInsideACallbackEndsThePairWithExit)
{
    enum class Action { DestroyOther, DestroyOtherNow, DestroySelf, DisableOwnCollider, DisableOtherCollider };
    struct Case {
        const char* name;
        Action action;
    };
    const Case cases[] = {
        {"destroy the other object", Action::DestroyOther},
        {"destroy the other object now", Action::DestroyOtherNow},
        {"destroy own object", Action::DestroySelf},
        {"disable own collider", Action::DisableOwnCollider},
        {"disable the other collider", Action::DisableOtherCollider},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10});
        // The floor's top and the ball's underside are both at 0.5, so the pair touches at once
        // and the floor's handler acts early in the ten steps.
        GameObject* ball = MakeBox("ball", {0, 1.0f, 0}, Vector3::One(), Body::Dynamic);
        // The test shares ownership of the counts, because some cases destroy the Recorder that
        // writes them and they are read afterwards.
        auto floorCalls = std::make_shared<Calls>();
        auto ballCalls = std::make_shared<Calls>();
        auto* floorRecorder = floor->AddComponent<Recorder>(floorCalls);
        ball->AddComponent<Recorder>(ballCalls);
        // A second component on the ball sees the callbacks after the one that acts.
        auto lateCalls = std::make_shared<Calls>();
        ball->AddComponent<Recorder>(lateCalls);
        // The handler acts while the enter is still being handed out, so the ball or a collider
        // may be gone or disabled before the ball's own recorders have their turn.
        floorRecorder->onEnter = [&, floor](const Collision& hit) {
            GameObject* other = hit.gameObject.Get();
            switch (c.action) {
            case Action::DestroyOther: Object::Destroy(other); break;
            case Action::DestroyOtherNow: Object::DestroyImmediate(other); break;
            case Action::DestroySelf: Object::Destroy(floor); break;
            case Action::DisableOwnCollider: floor->GetComponent<BoxCollider>()->SetEnabled(false); break;
            case Action::DisableOtherCollider: hit.collider->SetEnabled(false); break;
            }
        };
        Steps(10);
        EXPECT_EQ(floorCalls->enter, 1);
        // A deferred and an immediate destroy count alike: an object marked for destruction gets
        // no further callbacks, although it is removed only at the end of the frame.
        const bool ballGone = c.action == Action::DestroyOther || c.action == Action::DestroyOtherNow;
        const bool floorGone = c.action == Action::DestroySelf;
        // The survivors hear of the end once, one step later; the destroyed hear nothing more.
        EXPECT_EQ(floorCalls->exit, floorGone ? 0 : 1);
        EXPECT_EQ(ballCalls->exit, ballGone ? 0 : 1);
        EXPECT_EQ(lateCalls->exit, ballGone ? 0 : 1);
        if (!ballGone) {
            // What the floor did in its handler must not cost a surviving ball the enter of the
            // same contact.
            EXPECT_EQ(ballCalls->enter, 1);
            EXPECT_EQ(ballCalls->exitStep, ballCalls->enterStep + 1);
            ASSERT_EQ(ballCalls->exits.size(), 1u);
            // The stored reference reads as null once the floor is destroyed. A floor that merely
            // lost its collider can still be named.
            EXPECT_EQ(ballCalls->exits[0].gameObject.Get(), floorGone ? nullptr : floor);
        }
        // The pair ends in the step right after its enter, which leaves no step for a stay.
        EXPECT_EQ(floorCalls->stay + ballCalls->stay, 0);
        Frames(1); // deferred destruction happens at the end of a frame
        // Clearing the whole scene lets the next case start without leftovers, whichever objects
        // this one destroyed itself.
        for (GameObject* go : engine->AllGameObjects()) Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsContacts, ChildCollidersReportThemselvesAndTheBodyObjectHearsToo)
{
    // A kinematic car with a solid block and a wider trigger zone as children, driven into a wall.
    GameObject* car = GameObject::Create("car");
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* solid = MakeBox("solid", {0, 0, 0});
    GameObject* zone = MakeBox("zone", {0, 0, 0}, {3, 1, 3}, Body::None, true);
    // Car and children are all at the origin when they are joined, so the shapes are centred on
    // the car and move with it.
    solid->GetTransform()->SetParent(car->GetTransform());
    zone->GetTransform()->SetParent(car->GetTransform());
    GameObject* wall = MakeBox("wall", {4, 0, 0}, {1, 3, 3});
    auto* mover = car->AddComponent<Mover>();
    mover->velocity = {3, 0, 0};
    mover->steps = 60; // to x = 3.6, into the wall: neither side gives way
    Calls& carCalls = *car->AddComponent<Recorder>()->calls;
    Calls& solidCalls = *solid->AddComponent<Recorder>()->calls;
    Calls& wallCalls = *wall->AddComponent<Recorder>()->calls;

    // The zone rides along and meets the wall first (at x = 2), the solid block later (at x = 3).
    Steps(40);
    EXPECT_EQ(wallCalls.triggerEnter, 1);
    EXPECT_EQ(wallCalls.enter, 0);
    ASSERT_EQ(wallCalls.triggerOthers.size(), 1u);
    EXPECT_EQ(wallCalls.triggerOthers[0], zone->GetComponent<BoxCollider>());
    // The mover has 20 steps left and stops at 60 × 0.06 = 3.6; the remaining ten steps run with
    // the car at rest inside the wall.
    Steps(30);
    EXPECT_NEAR(car->GetTransform()->Position().x, 3.6f, 1e-3f);
    ASSERT_EQ(wallCalls.enters.size(), 1u);
    EXPECT_EQ(wallCalls.enters[0].collider.Get(), solid->GetComponent<BoxCollider>());
    EXPECT_EQ(wallCalls.enters[0].rigidbody.Get(), car->GetComponent<Rigidbody>());
    // The collider's own object and the body's object both hear of each contact.
    EXPECT_EQ(solidCalls.enter, 1);
    EXPECT_EQ(carCalls.enter, 1);
    EXPECT_EQ(carCalls.triggerEnter, 1);
    // Callbacks go to the collider's object and the body's object, not to sibling colliders, so
    // the block hears nothing of the zone's contact.
    EXPECT_EQ(solidCalls.triggerEnter, 0);
    ASSERT_FALSE(carCalls.enters.empty());
    // The car has no collider of its own, so this field is how it learns which child was hit.
    EXPECT_EQ(carCalls.enters[0].thisCollider.Get(), solid->GetComponent<BoxCollider>());
    // The zone never reports the car's own block.
    for (Collider* other : carCalls.triggerOthers) EXPECT_NE(other, solid->GetComponent<BoxCollider>());
}

} // namespace
