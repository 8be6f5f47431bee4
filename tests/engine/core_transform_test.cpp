/*
 * Checks the transform arithmetic against poses worked out by hand: Euler angles, conversion
 * between local and world space, cached world values, reparenting and lookup by path. Most tests
 * set a parent's pose, attach a child and read the same point from both sides, so an error in
 * order or sign shows up as a wrong coordinate. ExpectNear absorbs float rounding, except where
 * bit-for-bit equality is the point.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = testsupport::EngineTest;

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYAndReadBackInRange)
{
    struct Case {
        Vector3 euler;
        Vector3 forward; // where the forward axis ends up
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{0, -90, 0}, {-1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}}, // pitch down
        {{0, 0, 90}, {0, 0, 1}},  // roll keeps forward
        {{30, 45, 0}, {0.612372f, -0.5f, 0.612372f}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        ExpectNear(q * Vector3::Forward(), c.forward);
        Vector3 back = q.EulerAngles();
        EXPECT_TRUE(back.x >= 0 && back.x < 360 && back.y >= 0 && back.y < 360 && back.z >= 0 && back.z < 360);
        // Compared through the rotation they build, since the angles read back may differ from
        // those put in: -90 comes back as 270.
        EXPECT_TRUE(Quaternion::Euler(back) == q);
    }
    ExpectNear(Quaternion::Euler(0, -90, 0).EulerAngles(), {0, 270, 0});
    // Z first, then X: rolling then pitching differs from pitching then rolling.
    Quaternion zx = Quaternion::Euler(0, 0, 90);
    // A roll of 90 takes right (1, 0, 0) to (0, 1, 0), and the pitch of 45 then takes that to (0,
    // 0.707, 0.707). In the other order the pitch would leave right alone and the result would be
    // (0, 1, 0).
    ExpectNear(Quaternion::Euler(45, 0, 90) * Vector3::Right(), Quaternion::Euler(45, 0, 0) * (zx * Vector3::Right()));
}

TEST_F(TransformTest, WorldAndLocalThroughTheHierarchy)
{
    Transform* parent = GameObject::Create("parent")->GetTransform();
    Transform* child = GameObject::Create("child")->GetTransform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetParent(parent, false);
    child->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2,
    // 0, 0), and the parent's position makes it (12, 0, 0). Of the calls below, directions skip
    // scale and position and keep length 1, while vectors skip only position and get length 2.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    child->SetPosition({10, 0, 4});
    // The way back: the offset (0, 0, 4) from the parent turns to (-4, 0, 0) and halves to (-2, 0,
    // 0). This local value is what stays put when the parent moves next.
    ExpectNear(child->LocalPosition(), {-2, 0, 0});
    parent->SetPosition({0, 0, 0});
    ExpectNear(child->Position(), {0, 0, 4}); // children follow their parent
}

// The world rotation, matrix and version are kept until a move: each kind of read between two moves
// of an ancestor (or none) must still see the second move. The kept values are the products they
// replace, bit for bit.
TEST_F(TransformTest, KeptWorldValuesFollowEveryMoveOfAnAncestorWhateverWasReadBetween)
{
    enum class Read { Nothing, Rotation, Matrix, Version };
    for (Read read : {Read::Nothing, Read::Rotation, Read::Matrix, Read::Version}) {
        Transform* root = GameObject::Create("root")->GetTransform();
        Transform* middle = GameObject::Create("middle")->GetTransform();
        Transform* leaf = GameObject::Create("leaf")->GetTransform();
        middle->SetParent(root, false);
        leaf->SetParent(middle, false);
        middle->SetLocalRotation(Quaternion::Euler(0, 30, 0));
        leaf->SetLocalRotation(Quaternion::Euler(10, 0, 0));
        // This read also makes the leaf work out its world rotation before the first move, so an
        // outdated value would be there to be caught.
        EXPECT_TRUE(leaf->Rotation() == Quaternion::Euler(0, 30, 0) * Quaternion::Euler(10, 0, 0));

        root->SetRotation(Quaternion::Euler(0, 0, 40));
        switch (read) {
        case Read::Nothing: break;
        case Read::Rotation: leaf->Rotation(); break;
        case Read::Matrix: leaf->LocalToWorldMatrix(); break;
        case Read::Version: leaf->Version(); break;
        }
        root->SetRotation(Quaternion::Euler(0, 90, 0));
        const Quaternion expected =
            Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 30, 0) * Quaternion::Euler(10, 0, 0);
        EXPECT_TRUE(leaf->Rotation() == expected) << static_cast<int>(read);
        // Grouped from the root down, because float products are not associative: another grouping
        // could differ in the last bits and fail the exact comparisons.
        const Quaternion exact = (root->LocalRotation() * middle->LocalRotation()) * leaf->LocalRotation();
        EXPECT_EQ(leaf->Rotation().x, exact.x);
        EXPECT_EQ(leaf->Rotation().w, exact.w);
        ExpectNear(leaf->Forward(), expected * Vector3::Forward());
    }
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues)
{
    Transform* parent = GameObject::Create("parent")->GetTransform();
    parent->SetPosition({5, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 180, 0));
    Transform* a = GameObject::Create("a")->GetTransform();
    a->SetPosition({1, 2, 3});
    a->SetParent(parent, true);
    ExpectNear(a->Position(), {1, 2, 3});
    EXPECT_TRUE(a->Rotation() == Quaternion::Identity());
    Transform* b = GameObject::Create("b")->GetTransform();
    b->SetPosition({1, 2, 3});
    b->SetParent(parent, false);
    ExpectNear(b->LocalPosition(), {1, 2, 3});
    // The local (1, 2, 3) turns by 180 degrees about y to (-1, 2, -3) and shifts by 5 along x.
    // Detaching with the default argument then keeps this world position.
    ExpectNear(b->Position(), {4, 2, -3});
    b->SetParent(nullptr);
    ExpectNear(b->Position(), {4, 2, -3});
    EXPECT_EQ(parent->ChildCount(), 1);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused)
{
    Transform* a = GameObject::Create("a")->GetTransform();
    Transform* b = GameObject::Create("b")->GetTransform();
    b->SetParent(a);
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, LookAtFindAndSiblings)
{
    Transform* t = GameObject::Create("eye")->GetTransform();
    t->LookAt(Vector3{0, 0, -5});
    ExpectNear(t->Forward(), {0, 0, -1});
    Transform* root = GameObject::Create("root")->GetTransform();
    Transform* c1 = GameObject::Create("c1")->GetTransform();
    Transform* c2 = GameObject::Create("c2")->GetTransform();
    Transform* leaf = GameObject::Create("leaf")->GetTransform();
    c1->SetParent(root);
    c2->SetParent(root);
    leaf->SetParent(c2);
    // This search takes a path relative to root and leaves out root's own name, while
    // GameObject::Find below starts from the name of the top-level object.
    EXPECT_EQ(root->Find("c2/leaf"), leaf);
    EXPECT_EQ(root->Find("nope"), nullptr);
    c2->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c2);
    EXPECT_EQ(c1->GetSiblingIndex(), 1);
    EXPECT_EQ(GameObject::Find("root/c2/leaf"), leaf->GetGameObject());
}

} // namespace
