/*
 * Checks that cameras keep a fixed horizontal view when the screen shape changes. HorizontalView
 * does the arithmetic, CameraMaintainer applies a configured width, and CameraExtra takes the
 * width from the camera it wakes on. The fixture starts at 500 by 1000, an aspect of 0.5, and
 * helpers react to a new size once a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "kit/camera/CameraExtra.h"
#include "kit/camera/CameraMaintainer.h"
#include "kit/camera/HorizontalView.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace Corvid;

namespace {

class KitCamera : public testsupport::EngineTest {
protected:
    KitCamera() { Screen::SetSize(500, 1000); }
    // Screen size is shared state, so it is put back for the tests that follow.
    ~KitCamera() override { Screen::SetSize(720, 1280); }
    static Camera* MakeCamera(bool orthographic)
    {
        GameObject* go = GameObject::Create("Camera");
        go->SetActive(false); // fields set before the helper wakes
        Camera* camera = go->AddComponent<Camera>();
        camera->SetOrthographic(orthographic);
        return camera;
    }
};

TEST(HorizontalView, KeepsTheWidthAcrossAspects)
{
    // The vertical size is the horizontal one divided by the aspect: 5 / 0.5 = 10.
    EXPECT_FLOAT_EQ(HorizontalView::OrthographicSize(5, 0.5f), 10.0f);
    EXPECT_FLOAT_EQ(HorizontalView::FieldOfView(90, 1.0f), 90.0f);
    // 35 degrees across at half as wide as high.
    EXPECT_NEAR(HorizontalView::FieldOfView(35, 0.5f),
                2.0f * std::atan(std::tan(17.5f * 3.14159265f / 180.0f) / 0.5f) * 180.0f / 3.14159265f, 1e-4f);
}

TEST_F(KitCamera, MaintainerSetsTheSizeOrFieldOfViewWhenItWakesAndOnANewResolution)
{
    Camera* ortho = MakeCamera(true);
    // Set while the object is inactive, because the size is applied on waking: 3 / 0.5 = 6, and
    // later 3 / 1 = 3 on the square screen.
    ortho->GetGameObject()->AddComponent<CameraMaintainer>()->horizontalSize = 3;
    Camera* persp = MakeCamera(false);
    persp->GetGameObject()->AddComponent<CameraMaintainer>();
    ortho->GetGameObject()->SetActive(true);
    persp->GetGameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(ortho->OrthographicSize(), 6.0f);
    // No width was set here, so the default of 35 degrees across applies, about 64.5 degrees high
    // at aspect 0.5.
    EXPECT_NEAR(persp->FieldOfView(), HorizontalView::FieldOfView(35, 0.5f), 1e-4f);

    Screen::SetSize(1000, 1000);
    Frames(1);
    EXPECT_FLOAT_EQ(ortho->OrthographicSize(), 3.0f);
    EXPECT_NEAR(persp->FieldOfView(), 35.0f, 1e-4f);
}

TEST_F(KitCamera, ExtraKeepsThePerspectiveWidthItWasSetUpWith)
{
    Camera* camera = MakeCamera(false);
    // Has to precede activation, since the width to keep is worked out from this value.
    camera->SetFieldOfView(60);
    camera->GetGameObject()->AddComponent<CameraExtra>();
    camera->GetGameObject()->SetActive(true);
    EXPECT_NEAR(camera->FieldOfView(), 60.0f, 1e-3f) << "the first application keeps the view as set";
    Screen::SetSize(250, 1000); // half as wide: a taller field of view shows the same width
    Frames(1);
    // 60 degrees high at aspect 0.5 is about 32.2 degrees across. Keeping that at aspect 0.25
    // needs about 98.2 degrees high.
    const float across = 2.0f * std::atan(std::tan(30.0f * 3.14159265f / 180.0f) * 0.5f);
    EXPECT_NEAR(camera->FieldOfView(), HorizontalView::FieldOfView(across * 180.0f / 3.14159265f, 0.25f), 1e-3f);
    EXPECT_GT(camera->FieldOfView(), 60.0f);
}

} // namespace
