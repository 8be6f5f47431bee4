#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "tests/engine/physics_test_support.h"

using namespace physicstest;

namespace {

/// Where the object is drawn this frame.
Vector3 Drawn(const Transform* t)
{
    const auto offset = t->RenderOffset();
    return offset ? offset->MultiplyPoint3x4(t->Position()) : t->Position();
}

class PhysicsInterpolation : public PhysicsTest {
protected:
    /// A kinematic car driven at 3 m/s along x by MovePosition every step, with a mesh child.
    GameObject* MakeCar(const char* name, bool interpolate)
    {
        GameObject* car = MakeBox(name, {0, 0, 0}, Vector3::One(), Body::Kinematic);
        if (interpolate) car->GetComponent<Rigidbody>()->SetInterpolation(RigidbodyInterpolation::Interpolate);
        auto* mover = car->AddComponent<Mover>();
        mover->velocity = {3, 0, 0};
        mover->steps = 1000;
        GameObject::Create("mesh")->GetTransform()->SetParent(car->GetTransform(), false);
        return car;
    }
};

TEST_F(PhysicsInterpolation, DrawnPoseMovesEvenlyWhileGameCodeReadsTheSteppedPose)
{
    GameObject* smooth = MakeCar("smooth", true);
    GameObject* plain = MakeCar("plain", false);
    Transform* t = smooth->GetTransform();
    Transform* mesh = t->Find("mesh");
    Steps(2);

    std::vector<float> drawn, stepped;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        // Game code and physics see the pose of the last step: a whole number of 6 cm moves.
        EXPECT_EQ(t->Position().x, smooth->GetComponent<Rigidbody>()->Position().x);
        const float moves = t->Position().x / 0.06f;
        EXPECT_NEAR(moves, std::round(moves), 1e-3f);
        EXPECT_EQ(t->Position().x, plain->GetTransform()->Position().x);
        EXPECT_FALSE(plain->GetTransform()->RenderOffset().has_value()) << "not asked to interpolate";
        // The mesh goes along with its body.
        EXPECT_NEAR(Drawn(mesh).x, Drawn(t).x, 1e-5f);
        drawn.push_back(Drawn(t).x);
        stepped.push_back(t->Position().x);
    }
    // Five steps in six frames: the stepped pose moves 0 or 6 cm a frame, the drawn one 5 cm, at
    // most one step behind.
    bool uneven = false;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 0.05f, 1e-4f) << "frame " << i;
        EXPECT_LE(drawn[i], stepped[i] + 1e-5f);
        EXPECT_GE(drawn[i], stepped[i] - 0.06f - 1e-5f);
        uneven |= std::abs(stepped[i] - stepped[i - 1] - 0.05f) > 1e-3f;
    }
    EXPECT_TRUE(uneven);
}

TEST_F(PhysicsInterpolation, ABodyMovedByCodeOrLeftAloneIsDrawnWhereItIs)
{
    GameObject* car = MakeCar("car", true);
    Transform* t = car->GetTransform();
    auto* rb = car->GetComponent<Rigidbody>();
    Steps(3);
    while (!t->RenderOffset()) Frames(1); // a frame that ends between two steps

    car->GetComponent<Mover>()->steps = 0;
    t->SetPosition({10, 0, 0}); // a teleport by game code shows at once
    EXPECT_FALSE(t->RenderOffset().has_value());
    Steps(2);
    Frames(1);
    EXPECT_NEAR(Drawn(t).x, 10.0f, 1e-5f) << "blends from the teleport, not from before it";

    rb->SetInterpolation(RigidbodyInterpolation::None);
    EXPECT_FALSE(t->RenderOffset().has_value());
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Frames(3);
    rb->SetEnabled(false);
    EXPECT_FALSE(t->RenderOffset().has_value());
}

} // namespace
