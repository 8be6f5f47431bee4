/*
 * Puts box renderers under a root that carries a StaticBatch, runs a frame, and then looks at
 * which renderers are left and what the merged mesh holds. Merging happens during the frame, so
 * parts, materials and components have to be in place before it runs. Triangle counts tell how
 * many boxes went into a batch, at 12 triangles per box. The tests find the batch by the name of
 * its object, "Static batch", and so depend on that name.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Empty on purpose: its mere presence on an object marks that object as having behaviour.
class Spinner : public Component {};

class StaticBatchTest : public testsupport::EngineTest {
protected:
    // Adds a unit box under the given root. The parent is set without keeping the world position,
    // and the position is then given in the parent's space, so it moves with the root.
    MeshRenderer* Part(GameObject* root, const char* name, Vector3 at, const MaterialPtr& material)
    {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(root->GetTransform(), false);
        go->GetTransform()->SetLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Box({1, 1, 1}));
        r->SetSharedMaterial(material);
        return r;
    }
};

TEST_F(StaticBatchTest, PlainSceneryMergesIntoOneMeshPerSurfaceAndTheRestStays)
{
    GameObject* root = GameObject::Create("Piece");
    root->GetTransform()->SetPosition({10, 0, 0});
    root->AddComponent<StaticBatch>();
    const MaterialPtr grey = Material::Create(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f));
    // Another material with the same values is the same surface.
    const MaterialPtr alsoGrey = Material::Create(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f));
    Part(root, "Wall", {0, 0, 0}, grey);
    Part(root, "Wall", {2, 0, 0}, grey);
    Part(root, "Wall", {4, 0, 0}, alsoGrey);
    // The only red part: with nothing to join, it keeps its own renderer.
    Part(root, "Lone", {6, 0, 0}, Material::Create(ShaderKind::Lit, Color::Red()));
    // The two panes have equal values, yet both stay separate, unlike the grey walls.
    Part(root, "Glass", {8, 0, 0}, Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.5f)));
    Part(root, "Glass", {9, 0, 0}, Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.5f)));
    Part(root, "Windmill", {0, 2, 0}, grey)->GetGameObject()->AddComponent<Spinner>();
    MaterialPropertyBlock tint;
    tint.SetColor("_Color", Color::Green());
    // Same grey material as the walls, but the property block gives it a colour of its own that a
    // shared mesh could not keep.
    Part(root, "Tinted", {2, 2, 0}, grey)->SetPropertyBlock(tint);
    Frames(1);

    std::vector<std::string> drawn;
    MeshRenderer* batch = nullptr;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        // A destroyed renderer may still be listed, so dead ones are left out.
        if (!r->IsAlive()) continue;
        drawn.push_back(r->GetGameObject()->Name());
        if (r->GetGameObject()->Name() == "Static batch") batch = r;
    }
    // Sorted so that the comparison does not depend on the order of the hierarchy.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Glass", "Glass", "Lone", "Static batch", "Tinted", "Windmill"}));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetMesh()->TriangleCount(), 3 * 12);
    // The merged walls span x 9.5 .. 14.5 in the world, as the three walls did.
    const Bounds bounds = batch->WorldBounds();
    EXPECT_NEAR(bounds.Min().x, 9.5f, 1e-4f);
    EXPECT_NEAR(bounds.Max().x, 14.5f, 1e-4f);

    // The walls sit at local x 0, 2 and 4, so with the root at x 0 the lowest edge is 0 - 0.5 =
    // -0.5. A batch baked in world space would stay near x 9.5.
    root->GetTransform()->SetPosition({0, 0, 5});
    EXPECT_NEAR(batch->WorldBounds().Min().x, -0.5f, 1e-4f) << "the piece still moves as a whole";
    EXPECT_NEAR(batch->WorldBounds().center.z, 5.0f, 1e-4f);
}

TEST_F(StaticBatchTest, PartsOfSomethingWithBehaviourKeepTheirRenderers)
{
    GameObject* root = GameObject::Create("Piece");
    root->AddComponent<StaticBatch>();
    const MaterialPtr green = Material::Create(ShaderKind::Lit, Color::Green());
    Part(root, "Hedge", {0, 0, 0}, green);
    Part(root, "Hedge", {2, 0, 0}, green);
    // A tree that recolours its canopy: the canopy's own object is plain, its parent is not.
    GameObject* tree = GameObject::Create("Tree");
    tree->GetTransform()->SetParent(root->GetTransform(), false);
    tree->AddComponent<Spinner>();
    // The canopy has the hedges' material, so only the component on its parent keeps it out;
    // merged by mistake, it would make the batch 36 triangles instead of 24.
    MeshRenderer* canopy = Part(tree, "Canopy", {4, 0, 0}, green);
    Frames(1);

    EXPECT_TRUE(canopy->IsAlive());
    EXPECT_TRUE(canopy->Enabled());
    int batches = 0;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
        if (r->IsAlive() && r->GetGameObject()->Name() == "Static batch") {
            ++batches;
            EXPECT_EQ(r->GetMesh()->TriangleCount(), 2 * 12) << "the hedges only";
        }
    EXPECT_EQ(batches, 1);
}

TEST_F(StaticBatchTest, ABatchedGroupSwitchedOffHidesItsBatchAndAGroupStartingOffMergesWhenSwitchedOn)
{
    GameObject* piece = GameObject::Create("Piece");
    const MaterialPtr grey = Material::Create(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f));
    GameObject* groups[2];
    // Taken by reference so that the new objects land in the array, which the rest of the test
    // indexes.
    for (GameObject*& group : groups) {
        group = GameObject::Create("Theme");
        group->GetTransform()->SetParent(piece->GetTransform(), false);
        group->AddComponent<StaticBatch>();
        Part(group, "House", {0, 0, 0}, grey);
        Part(group, "House", {2, 0, 0}, grey);
    }
    // Switched off before the first frame, so this group has had no chance to merge.
    groups[1]->SetActive(false);
    Frames(1);

    // Counts boxes rather than renderers: two loose houses and one batch of two both give 2.
    // Inactive objects are not searched, so a switched off group adds nothing.
    const auto drawn = [&] {
        int count = 0;
        for (MeshRenderer* r : piece->GetComponentsInChildren<MeshRenderer>())
            if (r->IsAlive() && r->Enabled()) count += r->GetMesh()->TriangleCount() / 12;
        return count;
    };
    const auto batchOf = [](GameObject* group) {
        // Passing true includes inactive objects, which the last check needs: by then the first
        // group is off.
        for (MeshRenderer* r : group->GetComponentsInChildren<MeshRenderer>(true))
            if (r->IsAlive() && r->GetGameObject()->Name() == "Static batch") return r;
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<MeshRenderer*>(nullptr);
    };
    EXPECT_EQ(drawn(), 2) << "the first group's houses";
    ASSERT_NE(batchOf(groups[0]), nullptr);
    EXPECT_EQ(batchOf(groups[1]), nullptr) << "nothing merged while switched off";

    groups[0]->SetActive(false);
    groups[1]->SetActive(true);
    // Switching a group on does not merge it by itself; the next frame does.
    Frames(1);
    EXPECT_EQ(drawn(), 2) << "the second group's houses, the first group's batch hidden with it";
    ASSERT_NE(batchOf(groups[1]), nullptr);
    EXPECT_FALSE(batchOf(groups[0])->IsActiveAndEnabled());
}

} // namespace
