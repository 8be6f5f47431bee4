/*
 * Exercises the behaviour of single bodies: falling and sleeping, forces, spin limits, kinematic
 * control, teleports, compound shapes, bounds and loading from templates. The tests place boxes
 * with MakeBox, act on the Rigidbody or the Transform, advance the world with Steps and compare
 * the two views of the same object. A physics step lasts 0.02 s, so 50 steps make one second.
 * Checks made before a Steps call cover effects that must be immediate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/engine/physics_test_support.h"

using namespace physicstest;

namespace {

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, DroppedBoxComesToRestOnTheFloorAndSleeps)
{
    // The floor is 1 high and centred on 0, so its top is at 0.5. A unit box resting on it has its
    // centre at 0.5 + 0.5 = 1, the height expected below.
    GameObject* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10});
    GameObject* box = MakeBox("box", {0, 3, 0}, Vector3::One(), Body::Dynamic);
    auto* calls = box->AddComponent<Recorder>()->calls.get();
    auto* rb = box->GetComponent<Rigidbody>();

    Steps(25); // 0.5 s: still falling, and the transform follows the body
    EXPECT_LT(box->GetTransform()->Position().y, 2.0f);
    EXPECT_LT(rb->Velocity().y, -3.0f);

    Steps(150);
    ExpectNear(box->GetTransform()->Position(), {0, 1, 0}, 0.02f);
    EXPECT_LT(rb->Velocity().Magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->GetTransform()->Rotation(), Quaternion::Identity()), 1.0f);
    // One enter and no exit mean that settling did not break and remake the contact.
    EXPECT_EQ(calls->enter, 1);
    EXPECT_EQ(calls->exit, 0);
    ASSERT_FALSE(calls->enters.empty());
    EXPECT_EQ(calls->enters[0].gameObject.Get(), floor);
    // The floor has a collider but no Rigidbody, so the collision names the object and leaves the
    // body null.
    EXPECT_EQ(calls->enters[0].rigidbody.Get(), nullptr);
    EXPECT_GT(calls->enters[0].impulse.y, 0.0f); // the floor pushed the box up

    Steps(150);
    EXPECT_TRUE(rb->IsSleeping());
    ExpectNear(box->GetTransform()->Position(), {0, 1, 0}, 0.02f);

    // New gravity reaches sleeping bodies too.
    Physics::SetGravity({0, 9.81f, 0});
    // Half a second at 9.81 m/s² upwards lifts the box by about 1.2 m, from 1 to roughly 2.2, well
    // past the limit of 1.5. Leaving the floor also gives the single exit.
    Steps(25);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(box->GetTransform()->Position().y, 1.5f);
    EXPECT_EQ(calls->exit, 1);
}

TEST_F(PhysicsBodies, VelocityChangeGivesTheSameVelocityWhateverTheMass)
{
    struct Case {
        float mass;
        ForceMode mode;
        Vector3 expected; // for a push of (3, 0, 0)
    };
    // An impulse is divided by the mass, so 3 / 0.5 = 6 and 3 / 30 = 0.1, while a velocity change
    // ignores it. The masses run from 0.1 to 250 to show that.
    const Case cases[] = {
        {0.1f, ForceMode::VelocityChange, {3, 0, 0}}, {1.0f, ForceMode::VelocityChange, {3, 0, 0}},
        {7.5f, ForceMode::VelocityChange, {3, 0, 0}}, {250.0f, ForceMode::VelocityChange, {3, 0, 0}},
        {0.5f, ForceMode::Impulse, {6, 0, 0}},        {30.0f, ForceMode::Impulse, {0.1f, 0, 0}},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mass);
        // Spacing of 10 keeps the bodies from touching, since those of earlier cases stay in the
        // world.
        GameObject* go = MakeBox("body", {x += 10, 0, 0}, Vector3::One(), Body::Dynamic);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(c.mass);
        rb->AddForceAtPosition({3, 0, 0}, rb->Position(), c.mode);
        // The velocity is read before and after a step: the push must act at once, and the step
        // must not apply it a second time.
        ExpectNear(rb->Velocity(), c.expected, 1e-4f);
        Steps(1);
        ExpectNear(rb->Velocity(), c.expected, 1e-4f);
    }

    // Off the centre the push also turns the body; its linear part is unchanged.
    GameObject* go = MakeBox("lever", {0, 20, 0}, Vector3::One(), Body::Dynamic);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(40.0f);
    rb->AddForceAtPosition({3, 0, 0}, rb->Position() + Vector3(0, 0.5f, 0), ForceMode::VelocityChange);
    ExpectNear(rb->Velocity(), {3, 0, 0}, 1e-4f);
    // The turn follows offset × push: (0, 0.5, 0) × (3, 0, 0) = (0, 0, -1.5), hence a negative z.
    EXPECT_LT(rb->AngularVelocity().z, -1.0f); // pushed above the centre towards +x: it turns about −z
}

TEST_F(PhysicsBodies, AngularSpeedIsCappedBeforeTheBodyTurns)
{
    struct Case {
        float max; // < 0: the default
        float expected;
    };
    const Case cases[] = {{-1, 7.0f}, {20, 20.0f}, {0.5f, 0.5f}};
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        GameObject* go = MakeBox("spinner", {x += 10, 0, 0}, Vector3::One(), Body::Dynamic);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        // Without drag the speed after the step can be compared with the cap itself.
        rb->SetAngularDrag(0);
        if (c.max >= 0) rb->SetMaxAngularVelocity(c.max);
        EXPECT_FLOAT_EQ(Rigidbody::DefaultMaxAngularVelocity, 7.0f);
        // 720 is far above each of the caps, so the result depends on the cap alone. The speed is
        // already limited when it is read back, before a step has run.
        rb->AddTorque({0, 0, 720}, ForceMode::VelocityChange);
        EXPECT_NEAR(rb->AngularVelocity().Magnitude(), c.expected, 1e-3f);
        Steps(1);
        EXPECT_NEAR(rb->AngularVelocity().Magnitude(), c.expected, 1e-3f);
        // The step turned it by the capped speed, not by 720 rad/s.
        EXPECT_NEAR(Quaternion::Angle(go->GetTransform()->Rotation(), Quaternion::Identity()) * Mathf::Deg2Rad,
                    c.expected * Time::FixedDeltaTime(), 1e-3f);
    }

    // A frozen axis takes no turn at all.
    GameObject* go = MakeBox("frozen", {0, 10, 0}, Vector3::One(), Body::Dynamic);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX);
    // The y part, 3, is below the default cap of 7 and must survive. If the blocked 720 about z
    // counted towards the cap, y would be scaled down to almost nothing.
    rb->AddTorque({0, 3, 720}, ForceMode::VelocityChange);
    rb->AddForce({5, 5, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->AngularVelocity().z, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->AngularVelocity().y, 3.0f, 1e-2f);
    ExpectNear(rb->Velocity(), {0, 5, 0}, 1e-4f);
}

TEST_F(PhysicsBodies, KinematicBodyHandedToGravityStartsAtRestAndFalls)
{
    GameObject* go = MakeBox("car", {0, 5, 0}, Vector3::One(), Body::Kinematic);
    auto* rb = go->GetComponent<Rigidbody>();
    auto* mover = go->AddComponent<Mover>();
    mover->velocity = {5, 0, 0};
    mover->steps = 10;
    // Ten steps of 0.02 s at 5 m/s carry the body 1 m.
    Steps(10);
    EXPECT_NEAR(go->GetTransform()->Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(go->GetTransform()->Position().y, 5.0f, 1e-4f); // no gravity while kinematic
    EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-3f);                 // the speed of its sweep

    rb->SetIsKinematic(false);
    // The speed of the sweep belongs to the kinematic motion and is dropped at the switch; kept,
    // it would carry the body 5 m along x during the next second.
    ExpectNear(rb->Velocity(), {0, 0, 0}, 1e-6f);
    Steps(50);
    EXPECT_NEAR(go->GetTransform()->Position().x, 1.0f, 1e-3f);
    EXPECT_LT(go->GetTransform()->Position().y, 1.0f);

    // Gravity off: a dynamic body then drifts, and position commands still move it.
    rb->SetUseGravity(false);
    // The fall speed has to be cleared before y is read, or the body would go on sinking away from
    // the height expected below.
    rb->SetVelocity({});
    const float y = go->GetTransform()->Position().y;
    rb->MovePosition({2, y, 0});
    Steps(10);
    // The target is reached and held: after ten steps the body has not coasted past x = 2.
    ExpectNear(go->GetTransform()->Position(), {2, y, 0}, 1e-3f);
}

TEST_F(PhysicsBodies, MovingTheTransformTeleportsTheBody)
{
    GameObject* go = MakeBox("box", {0, 0, 0}, Vector3::One(), Body::Dynamic);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    go->GetTransform()->SetPosition({50, 0, 0});
    // One second at 1 m/s from x = 50 ends at 51. Had the body kept its old place, the transform
    // would have been pulled back to about 1.
    Steps(50);
    // From the new place, at the speed it had.
    EXPECT_NEAR(go->GetTransform()->Position().x, 51.0f, 0.05f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);

    // A position set on the body shows in the transform at once, with no step between.
    rb->SetPosition({0, 7, 0});
    EXPECT_NEAR(go->GetTransform()->Position().y, 7.0f, 1e-6f);
    EXPECT_NEAR(rb->Position().y, 7.0f, 1e-6f);
}

TEST_F(PhysicsBodies, ChildCollidersMakeOneBody)
{
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* car = GameObject::Create("car");
    car->GetTransform()->SetPosition({0, 3, 0});
    car->AddComponent<Rigidbody>();
    // The blocks carry colliders but no Rigidbody, so both become shapes of the car's body. Each
    // is a unit cube centred 0.5 below the car's origin, which puts its underside 1 below it; with
    // the floor's top at 0, the car rests at y = 1 and the blocks at 0.5.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* block = GameObject::Create("block");
        block->GetTransform()->SetParent(car->GetTransform(), false);
        block->GetTransform()->SetLocalPosition({x, -0.5f, 0});
        block->AddComponent<BoxCollider>();
    }
    Steps(200);
    // Resting level on both blocks: the body's origin sits a block height above the floor.
    ExpectNear(car->GetTransform()->Position(), {0, 1.0f, 0}, 0.03f);
    EXPECT_LT(Quaternion::Angle(car->GetTransform()->Rotation(), Quaternion::Identity()), 2.0f);
    ExpectNear(car->GetTransform()->GetChild(0)->Position(), {-1, 0.5f, 0}, 0.05f);
}

TEST_F(PhysicsBodies, BoundsFollowScaleRotationAndCentre)
{
    GameObject* go = MakeBox("box", {1, 2, 3}, {2, 1, 1});
    auto* box = go->GetComponent<BoxCollider>();
    // The centre is in local space, so the scale applies to it: an offset of 1 times a y scale of
    // 2 raises the world centre from 2 to 4. The size scales too, from (2, 1, 1) to (2, 2, 1).
    box->SetCenter({0, 1, 0});
    go->GetTransform()->SetLocalScale({1, 2, 1});
    Bounds b = box->Bounds();
    ExpectNear(b.center, {1, 4, 3}, 1e-5f);
    ExpectNear(b.Size(), {2, 2, 1}, 1e-5f);

    // A quarter turn about y swaps the x and z extents, so (2, 2, 1) becomes (1, 2, 2).
    go->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(box->Bounds().Size(), {1, 2, 2}, 1e-4f);

    auto* sphere = go->AddComponent<SphereCollider>();
    // The diameter of 1 is multiplied by the y scale of 2 on all three axes, because a sphere
    // stays round under uneven scale.
    sphere->SetRadius(0.5f);
    ExpectNear(sphere->Bounds().Size(), {2, 2, 2}, 1e-5f); // the largest scale axis
}

TEST_F(PhysicsBodies, TemplatesCarryBodiesAndColliders)
{
    // Restores the global resource directory when the test ends, also when an ASSERT leaves it
    // early. The old path is saved as the object is built, before the directory is switched, and
    // the cache is cleared so that the template loaded here does not reach later tests.
    struct RestoreResources {
        std::string saved = Application::ResourcesDirectory();
        std::string dir = testsupport::MakeTempDir("lanedash-physics-template");
        ~RestoreResources()
        {
            Application::SetResourcesDirectory(saved);
            Resources::ClearCache();
            std::filesystem::remove_all(dir);
        }
    } restore;
    std::filesystem::create_directories(restore.dir + "/Templates");
    // The stream is a temporary, so it is closed and flushed at the end of this statement, before
    // Instantiate reads the file.
    std::ofstream(restore.dir + "/Templates/PhysicsCrate.json") << R"({"root": {
        "name": "Crate", "layer": 8,
        "components": [
            {"type": "Rigidbody", "fields": {"Mass": 3, "UseGravity": false, "IsKinematic": true,
                                             "Constraints": "FreezeRotation", "Interpolation": "Interpolate"}},
            {"type": "BoxCollider", "fields": {"Size": [2, 1, 1], "Center": [0, 0.5, 0]}}],
        "children": [{"name": "Zone", "components": [
            {"type": "SphereCollider", "fields": {"Radius": 2, "IsTrigger": true}}]}]}})";
    Application::SetResourcesDirectory(restore.dir);

    GameObject* crate = Instantiate("Templates/PhysicsCrate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    EXPECT_TRUE(rb->IsKinematic());
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->Interpolation(), RigidbodyInterpolation::Interpolate);
    auto* box = crate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    ExpectNear(box->Size(), {2, 1, 1}, 1e-6f);
    ExpectNear(box->Center(), {0, 0.5f, 0}, 1e-6f);
    auto* zone = crate->GetComponentInChildren<SphereCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsTrigger());
    EXPECT_FLOAT_EQ(zone->Radius(), 2.0f);
    // The zone has no body of its own and so attaches to the one on its parent.
    EXPECT_EQ(zone->AttachedRigidbody(), rb);
    EXPECT_FALSE(LogSink().Contains(LogLevel::Error, ""));
}

} // namespace
