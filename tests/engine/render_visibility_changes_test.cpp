// With the camera standing still, the render pass looks only at renderers that report a change:
// every kind of change must still reach it, and the callbacks keep the order of a full pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

/// Writes the visibility callbacks of its object into a shared list, named after the object.
class Recorder : public Component {
public:
    void OnBecameVisible() override { calls->push_back(Name() + " visible"); }
    void OnBecameInvisible() override { calls->push_back(Name() + " invisible"); }
    Calls* calls = nullptr;
};

class VisibilityChangesTest : public testsupport::EngineTest {
protected:
    VisibilityChangesTest()
    {
        RenderSystem::UseHeadless();
        Screen::SetSize(720, 1280);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetFarClipPlane(100.0f);
        camera->SetCullingMask(~(1u << 5));
        Frames(1); // the views settle: from here on only reported changes are looked at
    }

    MeshRenderer* MakeBox(const std::string& name, Vector3 position, Transform* parent = nullptr)
    {
        GameObject* go = GameObject::Create(name);
        if (parent) go->GetTransform()->SetParent(parent, false);
        go->GetTransform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Box());
        go->AddComponent<Recorder>()->calls = &calls;
        return r;
    }

    Camera* camera = nullptr;
    Calls calls;
};

TEST_F(VisibilityChangesTest, EveryKindOfChangeIsNoticedWhileTheCameraStandsStill)
{
    const Vector3 ahead(0, 0, 10), behind(0, 0, -10), justBehind(0, 0, -3);
    struct Case {
        const char* name;
        Vector3 start;
        bool under; // made under a parent at the origin
        bool visibleBefore;
        std::function<void(MeshRenderer&)> change;
    };
    const Case cases[] = {
        {"its parent moves", behind, true, false,
         [](MeshRenderer& r) {
             r.GetTransform()->Parent()->SetPosition({0, 0, 20});
         }},
        {"its layer becomes one the camera leaves out", ahead, false, true,
         [](MeshRenderer& r) { r.GetGameObject()->SetLayer(5); }},
        {"its parent is deactivated", ahead, true, true,
         [](MeshRenderer& r) { r.GetTransform()->Parent()->GetGameObject()->SetActive(false); }},
        {"a longer mesh reaches into view", justBehind, false, false,
         [](MeshRenderer& r) {
             r.SetMesh(Mesh::Box({1, 1, 10}));
         }},
        {"its own mesh is edited in place", justBehind, false, false,
         [](MeshRenderer& r) {
             for (Vector3& v : r.GetMesh()->vertices) v.z += 6.0f;
             r.GetMesh()->MarkChanged();
         }},
    };
    for (const Case& c : cases) {
        Transform* parent = c.under ? GameObject::Create("parent")->GetTransform() : nullptr;
        MeshRenderer* box = MakeBox("box", c.start, parent);
        Frames(1);
        ASSERT_EQ(box->IsVisible(), c.visibleBefore) << c.name;
        calls.clear();
        c.change(*box);
        Frames(1);
        EXPECT_EQ(box->IsVisible(), !c.visibleBefore) << c.name;
        EXPECT_EQ(calls, Calls{c.visibleBefore ? "box invisible" : "box visible"}) << c.name;
        Frames(2);
        EXPECT_EQ(calls.size(), 1u) << c.name << ": told once";
        Object::DestroyImmediate(parent ? parent->GetGameObject() : box->GetGameObject());
    }
}

TEST_F(VisibilityChangesTest, ParticlesFlyingIntoViewAreSeenWhileTheirObjectStaysBehind)
{
    GameObject* go = GameObject::Create("sparks");
    go->GetTransform()->SetPosition({0, 0, -3});
    auto* sparks = go->AddComponent<ParticleSystem>();
    sparks->SetEmitting(false);
    sparks->SetConeAngle(0.0f);
    sparks->SetStartSpeed(10.0f);
    sparks->SetStartLifetime(5.0f);
    sparks->SetStartSize(0.1f);
    sparks->SetGravityModifier(0.0f);
    Frames(1);
    EXPECT_FALSE(sparks->IsVisible());
    sparks->Emit(3);
    sparks->Simulate(0.8f); // 8 units forward, well past the camera
    Frames(1);
    EXPECT_TRUE(sparks->IsVisible());
}

TEST_F(VisibilityChangesTest, AnswersKeptWhileTheCameraPansMatchAFreshTestEveryFrame)
{
    // Boxes spread across the edges of the view, near and far, while the camera turns and slides in
    // small steps: a box may keep its last answer only while no plane can have crossed it.
    std::vector<MeshRenderer*> boxes;
    for (int x = -12; x <= 12; x += 3)
        for (float z : {4.0f, 15.0f, 60.0f, 99.0f})
            boxes.push_back(MakeBox("box", {static_cast<float>(x) * z / 12.0f, 0.4f * z, z}));
    int flips = 0;
    std::vector<bool> before(boxes.size(), false);
    for (int frame = 0; frame < 240; ++frame) {
        Transform* eye = camera->GetTransform();
        eye->SetEulerAngles({0.05f * static_cast<float>(frame % 60), 0.25f * static_cast<float>(frame), 0});
        eye->SetPosition({0.02f * static_cast<float>(frame), 0, 0.01f * static_cast<float>(frame)});
        Frames(1);
        const CameraView view = CameraView::Of(*camera);
        const Frustum fresh(view.projection * view.view);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const bool visible = fresh.Intersects(boxes[i]->WorldBounds());
            ASSERT_EQ(boxes[i]->IsVisible(), visible) << "box " << i << " at frame " << frame;
            flips += visible != before[i];
            before[i] = visible;
        }
    }
    EXPECT_GT(flips, 20) << "the pan carries the edges across many boxes";
}

TEST_F(VisibilityChangesTest, CallbacksComeInTheOrderTheRenderersCameNotTheOrderTheyMoved)
{
    MeshRenderer* a = MakeBox("a", {0, 0, -10});
    MeshRenderer* b = MakeBox("b", {0, 0, -10});
    MeshRenderer* c = MakeBox("c", {0, 0, -10});
    Frames(1);
    c->GetTransform()->SetPosition({0, 0, 10});
    a->GetTransform()->SetPosition({1, 0, 10});
    b->GetTransform()->SetPosition({-1, 0, 10});
    Frames(1);
    EXPECT_EQ(calls, (Calls{"a visible", "b visible", "c visible"}));

    // A renderer that left and one that came back in the same pass, among ones that stood still.
    calls.clear();
    b->SetEnabled(false);
    a->GetTransform()->SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_EQ(calls, (Calls{"a invisible", "b invisible"}));
    EXPECT_TRUE(c->IsVisible());
}

} // namespace
