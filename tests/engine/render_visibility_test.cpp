/*
 * Runs frames without graphics and checks which renderers count as visible, both by asking
 * IsVisible and by reading the callbacks their objects heard. A test places boxes around a camera
 * at the origin that looks along +z, changes something, and lets Frames run the render pass.
 * Callbacks come from that pass, so a change needs a frame before they can be checked. The list of
 * calls only grows, so an expectation names the whole history of a box and not just the last step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

/// Counts the visibility callbacks its object receives.
class VisibilityProbe : public Component {
public:
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
    std::vector<std::string> calls;
};

class VisibilityTest : public testsupport::EngineTest {
protected:
    VisibilityTest()
    {
        RenderSystem::UseHeadless();
        Screen::SetSize(720, 1280);
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetFarClipPlane(100.0f);
    }

    // The probe joins before any frame has run, so it hears the box's first appearance too. Each
    // call points `probe` at the newest box; an earlier one can no longer be reached through it.
    MeshRenderer* MakeBox(Vector3 position)
    {
        GameObject* go = GameObject::Create("box");
        go->GetTransform()->SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Box());
        probe = go->AddComponent<VisibilityProbe>();
        return r;
    }

    Camera* camera = nullptr;
    VisibilityProbe* probe = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(VisibilityTest, BehindTheCameraIsInvisibleAndComingIntoViewCallsOnce)
{
    MeshRenderer* box = MakeBox({0, 0, -10});
    Frames(3);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_TRUE(probe->calls.empty()) << "never seen: no callback";

    box->GetTransform()->SetPosition({0, 0, 10});
    Frames(3);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_EQ(probe->calls, Calls{"visible"});

    box->GetTransform()->SetPosition({0, 0, 10.5f}); // still in view
    Frames(2);
    box->GetTransform()->SetPosition({50, 0, 10}); // off to the side
    Frames(2);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(probe->calls, (Calls{"visible", "invisible"}));
}

// Without graphics a pass asks only about renderers whose object hears visibility (or whose answer
// was read); the others answer when asked, and a listener that joins later hears only changes.
TEST_F(VisibilityTest, UnheardRenderersAnswerWhenAskedAndALateListenerHearsOnlyChanges)
{
    GameObject* go = GameObject::Create("quiet");
    go->GetTransform()->SetPosition({0, 0, 10});
    auto* quiet = go->AddComponent<MeshRenderer>();
    quiet->SetMesh(Mesh::Box());
    EXPECT_FALSE(go->HearsVisibility()) << "a renderer alone hears nothing";
    Frames(2);
    go->GetTransform()->SetPosition({50, 0, 10});
    Frames(2);
    // Back in view after leaving it, with nobody listening and nobody asking meanwhile: IsVisible
    // below must not return an answer kept from an earlier position.
    go->GetTransform()->SetPosition({0, 0, 12});
    Frames(2);
    EXPECT_TRUE(quiet->IsVisible()) << "answered against the last pass's view";

    GameObject* other = GameObject::Create("asked");
    other->GetTransform()->SetPosition({0, 0, 10});
    auto* asked = other->AddComponent<MeshRenderer>();
    asked->SetMesh(Mesh::Box());
    asked->KeepAnswered();
    Frames(2);
    other->GetTransform()->SetPosition({0, 0, -10}); // moves behind, then the pass runs
    Frames(1);
    EXPECT_FALSE(asked->IsVisible());

    auto* late = go->AddComponent<VisibilityProbe>();
    EXPECT_TRUE(go->HearsVisibility());
    Frames(2);
    EXPECT_TRUE(late->calls.empty()) << "on screen all along: nothing changed";
    go->GetTransform()->SetPosition({50, 0, 10});
    Frames(2);
    EXPECT_EQ(late->calls, Calls{"invisible"});
    EXPECT_FALSE(quiet->IsVisible());
}

TEST_F(VisibilityTest, OutsideEachPlaneOfTheViewIsInvisible)
{
    struct Case {
        const char* name;
        Vector3 position;
        bool visible;
    };
    // Partly inside is enough: the box at the origin surrounds the camera, and the one at height
    // 11.8 lies across the top edge. The far plane is at 100, so a box centred at 102 is wholly
    // beyond it.
    const Case cases[] = {
        {"ahead", {0, 0, 20}, true},        {"past the far plane", {0, 0, 102}, false},
        {"above", {0, 30, 20}, false},      {"below", {0, -30, 20}, false},
        {"left", {-20, 0, 20}, false},      {"right", {20, 0, 20}, false},
        {"at the camera", {0, 0, 0}, true}, {"straddling the top edge", {0, 11.8f, 20}, true},
    };
    for (const Case& c : cases) {
        MeshRenderer* box = MakeBox(c.position);
        Frames(1);
        EXPECT_EQ(box->IsVisible(), c.visible) << c.name;
        // Leaves `probe` dangling until the next MakeBox sets it, so it must not be read in
        // between.
        Object::DestroyImmediate(box->GetGameObject());
    }
}

TEST_F(VisibilityTest, DisablingTheRendererOrTheCameraHidesIt)
{
    MeshRenderer* box = MakeBox({0, 0, 10});
    Frames(1);
    box->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(box->IsVisible());
    box->SetEnabled(true);
    Frames(1);
    // With its only camera off, no view is left to hold the box, so it is reported as having left
    // although neither it nor its renderer changed.
    camera->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(probe->calls, (Calls{"visible", "invisible", "visible", "invisible"}));
}

TEST_F(VisibilityTest, AnyEnabledCameraCountsAndTheCullingMaskIsHonoured)
{
    MeshRenderer* box = MakeBox({0, 0, -10});
    GameObject* rear = GameObject::Create("rear");
    rear->GetTransform()->SetEulerAngles({0, 180, 0});
    Camera* back = rear->AddComponent<Camera>();
    Frames(1);
    EXPECT_TRUE(box->IsVisible()) << "the second camera looks backwards";

    box->GetGameObject()->SetLayer(5);
    // Bit 5 stands for layer 5, so the mask keeps every other layer. The first camera's mask is
    // untouched, but the box is behind it and so stays out of its view.
    back->SetCullingMask(~(1u << 5));
    Frames(1);
    EXPECT_FALSE(box->IsVisible()) << "that camera does not draw layer 5";
    EXPECT_EQ(probe->calls, (Calls{"visible", "invisible"}));
}

/// Destroys its own object when it first becomes visible.
class SelfDestroyer : public Component {
public:
    // The component goes with its object, so nothing may touch `this` after the call.
    void OnBecameVisible() override { Object::DestroyImmediate(GetGameObject()); }
};

TEST_F(VisibilityTest, ACallbackMayDestroyRenderers)
{
    // All three come into view in the same pass, so renderers vanish while that pass is still
    // handing out callbacks. The count of 0 shows that each box still got its own.
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("doomed");
        go->GetTransform()->SetPosition({0, 0, 5.0f + static_cast<float>(i)});
        go->AddComponent<MeshRenderer>()->SetMesh(Mesh::Box());
        go->AddComponent<SelfDestroyer>();
    }
    Frames(2);
    EXPECT_EQ(RenderSystem::Current()->RendererCount(), 0);
}

TEST_F(VisibilityTest, HeadlessFramesDropTheOverlayAndRefuseScreenshots)
{
    // The batch carries vertices, so the list is empty later because the frame cleared it, not
    // because there was nothing to draw.
    DrawBatch2D batch;
    batch.vertices.resize(3);
    DrawList2D::Current().Add(batch);
    Frames(1);
    EXPECT_TRUE(DrawList2D::Current().Batches().empty()) << "the overlay list does not grow headless";
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(DataDir() + "/shot.png"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "nothing to capture"));
    std::vector<std::uint8_t> rgb;
    EXPECT_FALSE(RenderTexture(4, 4).ReadPixels(rgb));
}

} // namespace
