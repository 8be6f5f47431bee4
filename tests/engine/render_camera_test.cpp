/*
 * Checks the perspective camera: projection and its inverse, rays, aspect, choice of the main
 * camera, drawing order and the answer to a render without graphics. The fixture selects the
 * headless render system and a portrait screen, and tests build their cameras through MakeCamera.
 * Expected values come from geometry or from running a point through one conversion and back. Main
 * and AllCameras answer from the cameras alive at that moment, so creation, disabling and
 * destruction steer the results.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class CameraTest : public testsupport::EngineTest {
protected:
    CameraTest()
    {
        RenderSystem::UseHeadless();
        Screen::SetSize(720, 1280);
    }

    // Position and angles are set before the camera is added. Angles are in degrees, and the name
    // tells cameras apart when a test makes several.
    Camera* MakeCamera(Vector3 position, Vector3 euler, const std::string& name = "Camera")
    {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// Compares each axis on its own, so a failure shows which one is off, with the text naming the
// case.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, ProjectedPointsComeBackAndScreenAgreesWithViewport)
{
    struct Case {
        Vector3 position;
        Vector3 euler;
        float fov;
        Vector3 point;
    };
    // The rows vary position, pitch, yaw, roll and field of view, so a sign or order mistake in
    // one of them cannot hide behind an identity transform.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 60, {1.5f, -2.0f, 10.0f}},
        {{0, 12, -9}, {50, 0, 0}, 45, {2.0f, 0.0f, 4.0f}},
        {{-3, 5, 2}, {20, 135, 0}, 80, {-9.0f, 1.0f, -6.0f}},
        {{4, 1, 1}, {-10, 270, 15}, 30, {-20.0f, 3.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->SetFieldOfView(c.fov);
        const std::string what = "fov " + std::to_string(c.fov);

        const Vector3 viewport = cam->WorldToViewportPoint(c.point);
        ASSERT_GT(viewport.z, 0.0f) << what << ": the point is in front of the camera";
        // Depth is measured along the view direction, not straight to the point. In the first row
        // it is 10, though the point lies about 10.3 away.
        const float distance = Vector3::Dot(c.point - c.position, cam->GetTransform()->Forward());
        EXPECT_NEAR(viewport.z, distance, 1e-3f) << what << ": z is the distance in front";
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.point, 2e-3f, what + " viewport round trip");

        const Vector3 screen = cam->WorldToScreenPoint(c.point);
        // Screen x and y are the viewport's scaled by the pixel size; z passes through unscaled,
        // which lets the way back recover the point.
        ExpectNear(screen, {viewport.x * 720.0f, viewport.y * 1280.0f, viewport.z}, 1e-2f, what + " screen");
        ExpectNear(cam->ScreenToWorldPoint(screen), c.point, 2e-3f, what + " screen round trip");

        // The ray through the point's screen position passes through the point.
        const Ray ray = cam->ScreenPointToRay(screen);
        const Vector3 toPoint = c.point - ray.origin;
        // Projecting the point onto the ray finds the closest spot on it. The dot product is a
        // distance along the ray because the direction has unit length.
        const Vector3 closest = ray.GetPoint(Vector3::Dot(toPoint, ray.direction));
        ExpectNear(closest, c.point, 2e-3f, what + " ray");
        // Each row makes its own camera, which goes away before the next.
        Object::DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraTest, ViewCentreAndEdgesMatchTheFieldOfView)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Half of 90 degrees has a tangent of 1, so at distance d the view reaches d up and d down.
    cam->SetFieldOfView(90.0f);
    ExpectNear(cam->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5}, 1e-5f, "straight ahead");
    // 90 degrees vertical: the top edge at distance 5 is 5 up.
    ExpectNear(cam->WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5}, 1e-5f, "top edge");
    // Portrait 720x1280: the right edge is aspect times closer in.
    ExpectNear(cam->WorldToViewportPoint({5 * 720.0f / 1280.0f, 0, 5}), {1.0f, 0.5f, 5}, 1e-5f, "right edge");
    // A point behind the camera still gets x and y, so callers must look at the sign of z before
    // using them.
    ExpectNear(cam->WorldToViewportPoint({0, 0, -5}), {0.5f, 0.5f, -5}, 1e-5f, "behind: negative z");
    const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre ray looks forward");
    ExpectNear(centre.origin, {0, 0, cam->NearClipPlane()}, 1e-5f, "centre ray starts on the near plane");
}

TEST_F(CameraTest, TargetTextureSetsPixelSizeAndAspect)
{
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(cam->PixelWidth(), 720);
    EXPECT_FLOAT_EQ(cam->Aspect(), 720.0f / 1280.0f);
    // From here the texture, not the screen, decides the size: 200 / 100 gives aspect 2, and a
    // point straight ahead lands at x = 100.
    cam->SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_EQ(cam->PixelHeight(), 100);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 3}).x, 100.0f, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera)
{
    // With no camera at all the answer is null, which callers must handle.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({}, {}, "first");
    Camera* tagged = MakeCamera({}, {}, "tagged");
    EXPECT_EQ(Camera::Main(), first) << "untagged: the first enabled camera";
    tagged->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first) << "a disabled camera is not the main one";
    // Deactivating the object counts like disabling the camera itself, and no candidate is left.
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, AllCamerasRunInDepthOrder)
{
    Camera* ui = MakeCamera({}, {}, "ui");
    ui->SetDepth(10);
    Camera* world = MakeCamera({}, {}, "world");
    world->SetDepth(-1);
    Camera* overlay = MakeCamera({}, {}, "overlay");
    overlay->SetDepth(10);
    // Lower depth comes first. ui and overlay tie at 10 and stay in the order they were made.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{world, ui, overlay}));
    Object::DestroyImmediate(ui->GetGameObject());
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{world, overlay}));
}

TEST_F(CameraTest, HeadlessRenderAnswersAClearError)
{
    Camera* cam = MakeCamera({}, {});
    // A render that cannot happen reports failure and logs why, instead of crashing.
    EXPECT_FALSE(cam->Render());
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "headless"));
}

} // namespace
