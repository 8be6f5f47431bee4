/*
 * Checks the orthographic camera's mapping between world and viewport, its rays and its culling,
 * then how reflection drives camera and quality settings. The fixture fixes the screen and one
 * camera, and the numbers in its tests follow from that setup. Screen size, quality level and
 * render settings are global state, so they are put back after use.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A 200x100 screen gives aspect 2. With the camera at (1, 2, -10) and size 4, the view spans x
// from -7 to 9 and y from -2 to 6.
class OrthoCamera : public testsupport::EngineTest {
protected:
    OrthoCamera()
    {
        Screen::SetSize(200, 100);
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition({1, 2, -10});
        camera = go->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(4);
    }
    // The screen size is global and would otherwise carry over into other tests.
    ~OrthoCamera() override { Screen::SetSize(720, 1280); }
    Camera* camera;
};

TEST_F(OrthoCamera, ShowsABoxOfTwiceItsSizeHighAndTheAspectWide)
{
    // Half height 4, half width 8 at aspect 2; depth does not shrink the view.
    struct Case {
        Vector3 world, viewport;
    };
    // For (9, 6, 0): x lies 8 right of the camera, a full half width, so viewport x is 1; y lies 4
    // up, so it is 1 too; z is 0 - (-10) = 10.
    const Case cases[] = {
        {{1, 2, 0}, {0.5f, 0.5f, 10}},
        {{9, 6, 0}, {1, 1, 10}},
        {{-7, -2, 40}, {0, 0, 50}},
        {{5, 2, 5}, {0.75f, 0.5f, 15}},
    };
    for (const Case& c : cases) {
        const Vector3 v = camera->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
        const Vector3 back = camera->ViewportToWorldPoint(c.viewport);
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
        EXPECT_NEAR(back.z, c.world.z, 1e-3f);
    }
    // Rays run parallel, along the view.
    const Ray ray = camera->ViewportPointToRay({1, 0, 0});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    // Viewport (1, 0) is the lower right corner: 1 + 8 = 9 across and 2 - 4 = -2 up.
    EXPECT_NEAR(ray.origin.x, 9.0f, 1e-3f);
    EXPECT_NEAR(ray.origin.y, -2.0f, 1e-3f);
    // What lies inside the box is seen, what lies beside it is not, however far.
    EXPECT_TRUE(camera->CanSee(Bounds({8.5f, 2, 500}, {0.5f, 0.5f, 0.5f})));
    // This box spans x from 9.5 to 10.5, just past the view's edge at 9; the one before reaches
    // from 8 to 9.
    EXPECT_FALSE(camera->CanSee(Bounds({10, 2, 5}, {0.5f, 0.5f, 0.5f})));
}

TEST_F(OrthoCamera, AssetsSetTheModeAndSize)
{
    const TypeInfo* type = TypeOf<Camera>();
    // The instance is built by hand from an untyped pointer, so the type given must match the
    // object.
    Instance self{static_cast<void*>(camera), type};
    ASSERT_TRUE(type->FindProperty("OrthographicSize")->Set(self, Value(2.5)));
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 2.5f);
    ASSERT_TRUE(type->FindProperty("Orthographic")->Set(self, Value(false)));
    EXPECT_FALSE(camera->Orthographic());
}

TEST(QualitySettings, LevelsSetTheirValuesAndReadAsReflectedStatics)
{
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::CurrentName(), "Low");
    EXPECT_FALSE(QualitySettings::Shadows());
    EXPECT_FLOAT_EQ(RenderSettings::ShadowDistance(), 20.0f);
    // A level past the end is clamped to the last one, 2.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);

    const TypeInfo* type = Registry::Instance().Find("QualitySettings");
    ASSERT_NE(type, nullptr);
    const MemberInfo* name = type->FindMember("CurrentName");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->IsStatic());
    EXPECT_EQ(name->Get({}).ToString(), "High");
    ASSERT_TRUE(type->FindMember("QualityLevel")->Set({}, Value(1)));
    EXPECT_EQ(name->Get({}).ToString(), "Medium");
    EXPECT_EQ(type->FindMember("antiAliasing")->Get({}).ToInt(), 2);
    // Setting a level also writes into RenderSettings, as the shadow distance shows, so both are
    // reset.
    QualitySettings::Reset();
    RenderSettings::Reset();
}

} // namespace
