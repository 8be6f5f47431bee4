/*
 * Checks that PathGroup::WorldPos and LocalPos convert points through the transform of a
 * component's game object, parents included, and undo each other. Owner is an empty component that
 * only gives access to that object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "kit/path/PathGroup.h"
#include "tests/support/TestSupport.h"

using Corvid::PathGroup;
using engine::Vector3;

namespace {

struct Owner : engine::Component {};

using PathSpaceTest = testsupport::EngineTest;

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(PathSpaceTest, ConvertsThroughTheOwnersTransform)
{
    engine::GameObject* parent = engine::GameObject::Create("piece");
    parent->GetTransform()->SetPosition({10, 0, 5});
    engine::GameObject* child = engine::GameObject::Create("road");
    child->GetTransform()->SetParent(parent->GetTransform());
    child->GetTransform()->SetLocalPosition({0, 1, 0});
    child->GetTransform()->SetLocalScale({2, 2, 2});
    Owner* owner = child->AddComponent<Owner>();

    // Local scale, local offset and parent position apply in turn: (2, 4, 6) + (0, 1, 0) + (10, 0,
    // 5) = (12, 5, 11).
    ExpectNear(PathGroup::WorldPos({1, 2, 3}, owner), {12, 5, 11});
    ExpectNear(PathGroup::LocalPos({12, 5, 11}, owner), {1, 2, 3});

    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    Vector3 local(1.5f, -2, 4);
    ExpectNear(PathGroup::LocalPos(PathGroup::WorldPos(local, owner), owner), local);
}

} // namespace
