/*
 * Drives a CameraController attached to a live engine camera and compares the resulting pose,
 * tilt, field of view and running tweens with values worked out by hand. The fixture builds one
 * camera with round numbers (offset 10 up and 10 back, pitch 45), and the tests then call GoTo or
 * Shake and advance the engine's clock with Frames or Seconds. Tweens progress with that clock, so
 * an assertion placed before the wait sees the start of a move and one placed after it sees the
 * end. The instant form of GoTo needs no wait and serves as the known starting pose for the shake
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/persistence/Settings.h"
#include "game/camera/CameraController.h"
#include "game/session/GameController.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"
#include "tests/game/UiTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::TweenId;
using engine::Tweens;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    // Compares per axis, so a failure names the axis that is off. The tolerance of a thousandth
    // absorbs the float error of rotating the offset and of a tween's last step.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

/// The angle difference folded into [-180, 180).
float AngleGap(float a, float b) { return engine::Mathf::Repeat(a - b + 180.0f, 360.0f) - 180.0f; }

class CameraControllerTest : public testsupport::EngineTest {
protected:
    CameraControllerTest()
    {
        // The controller is configured before the first frame runs, so whatever it does on that
        // frame already sees its camera, offset and angle. Expected positions below are derived
        // from this offset and pitch; changing either invalidates them.
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
        controller = camera->GetGameObject()->AddComponent<CameraController>();
        controller->cam = camera;
        controller->offset = Vector3(0.0f, 10.0f, -10.0f);
        controller->angle = 45.0f;
        Frames(1);
    }

    engine::Camera* MakeFocus(Vector3 position, Vector3 euler)
    {
        auto* focus = engine::GameObject::Create("Focus")->AddComponent<engine::Camera>();
        // The focus camera stays disabled: it lends its pose to the controller and must not render
        // beside the camera under test.
        focus->SetEnabled(false);
        focus->GetTransform()->SetPositionAndRotation(position, engine::Quaternion::Euler(euler));
        return focus;
    }

    // The id combines the camera with a name, so the count covers the tweens of this camera's
    // follow and leaves out the shake, which runs under an id of its own.
    int FollowTweens() const { return Tweens::PlayingCount(TweenId(camera, "follow")); }

    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, InstantFollowFramesThePointInTheFollowFrame)
{
    struct Case {
        float orientation;
        bool stayBehind;
        Vector3 forward;
        Vector3 position;
        float yaw;
    };
    // The offset (0, 10, -10) is turned about the vertical axis by the orientation, plus the
    // heading of the forward vector when stayBehind is set. For the last row, orientation 90 and a
    // heading of 90 along +x make a yaw of 180, which carries the offset to (0, 10, 10).
    const Case cases[] = {
        {0.0f, false, {0, 0, 1}, {0, 10, -10}, 0.0f}, {90.0f, false, {0, 0, 1}, {-10, 10, 0}, 90.0f},
        {0.0f, false, {1, 0, 0}, {0, 10, -10}, 0.0f}, // the frame ignores the direction unless told
        {0.0f, true, {1, 0, 0}, {-10, 10, 0}, 90.0f}, {90.0f, true, {1, 0, 0}, {0, 10, 10}, 180.0f},
    };
    for (const Case& c : cases) {
        controller->orientation = c.orientation;
        controller->stayBehind = c.stayBehind;
        controller->GoTo(Vector3(0, 0, 0), true, c.forward);
        const std::string what = "orientation " + std::to_string(c.orientation) + (c.stayBehind ? ", behind" : "");
        ExpectNear(camera->GetTransform()->Position(), c.position, what);
        // Angles are compared through AngleGap because a yaw of 0 may be read back as 359.999,
        // which a plain difference would count as almost a full turn.
        EXPECT_NEAR(AngleGap(camera->GetTransform()->EulerAngles().y, c.yaw), 0.0f, 1e-2f) << what;
        EXPECT_NEAR(AngleGap(camera->GetTransform()->EulerAngles().x, 45.0f), 0.0f, 1e-2f) << what;
    }
}

TEST_F(CameraControllerTest, ANewFollowReplacesTheRunningOneAndEndsOnTarget)
{
    controller->GoTo(Vector3(5, 0, 0), false);
    EXPECT_EQ(FollowTweens(), 2); // the move and the turn
    Frames(3);
    controller->GoTo(Vector3(20, 0, 0), false);
    EXPECT_EQ(FollowTweens(), 2) << "the first pair was killed, not left to fight the second";
    // Half a second outlasts the smoothing time, so both tweens must have finished. The end
    // position is the second target plus the unrotated offset: (20, 0, 0) + (0, 10, -10).
    Seconds(0.5);
    EXPECT_EQ(FollowTweens(), 0);
    ExpectNear(camera->GetTransform()->Position(), Vector3(20, 10, -10), "after the smoothing time");
}

// While it follows the crossing car the camera aims ahead of it by the distance the car covers in
// 0.65 of a smoothing time at its last step's speed, along the heading of that step.
TEST_F(CameraControllerTest, FollowingACarLeadsItAlongItsLastStep)
{
    engine::GameObject* object = engine::GameObject::Create("Car");
    auto* body = object->AddComponent<engine::Rigidbody>();
    auto* car = object->AddComponent<Car>();
    // A kinematic body is not moved by gravity or forces, so the car stays at the position set
    // below while the tween runs for half a second.
    body->SetIsKinematic(true);
    const float step = engine::Time::FixedDeltaTime();
    // Distance per step over step length gives the speed. With a step of 0.02 s, for instance, 0.1
    // would mean 5 units a second, and the lead would be 3.25 smoothing times long.
    const float lead = (0.1f / step) * controller->smoothingCamera * 0.65f;
    struct Case {
        bool moving, instant;
        float leadX;
    };
    for (const Case c : {Case{true, false, lead}, Case{false, false, 0.0f}, Case{true, true, 0.0f}}) {
        const std::string what = std::string(c.moving ? "moving" : "standing") + (c.instant ? ", instant" : "");
        // The last step runs along z but the previous rotation faces +x, and the current rotation
        // faces +z. The lead can therefore appear in x only if its length comes from the distance
        // and its direction from lastRbRotation. The z of -5 is the car's 5 plus the offset's -10.
        body->SetPosition(Vector3(0, 0, 5));
        body->SetRotation(engine::Quaternion::Identity());
        car->moving = c.moving;
        car->lastRbPosition = Vector3(0, 0, 4.9f);                 // 0.1 covered in the last step
        car->lastRbRotation = engine::Quaternion::Euler(0, 90, 0); // heading along +x then
        controller->GoTo(car, c.instant);
        if (!c.instant) Seconds(0.5);
        ExpectNear(camera->GetTransform()->Position(), Vector3(c.leadX, 10, -5), what);
    }
    // GoTo is overloaded for cars and cameras, so a bare nullptr would be ambiguous; the cast
    // picks the car version.
    controller->GoTo(static_cast<Car*>(nullptr), false);
    EXPECT_EQ(FollowTweens(), 0) << "no car: nothing to follow";
}

TEST_F(CameraControllerTest, RefocusTakesTheFocusPoseAndUnlocksWhenDoneOrCut)
{
    engine::Camera* focus = MakeFocus(Vector3(3, 12, -8), Vector3(40, 30, 0));

    controller->GoTo(focus, true);
    EXPECT_FALSE(controller->refocusing());
    // The controller adopts the focus camera's yaw as its orientation, so a later follow is framed
    // from the same side as the refocus left it.
    EXPECT_FLOAT_EQ(controller->orientation, focus->GetTransform()->EulerAngles().y);
    ExpectNear(camera->GetTransform()->Position(), Vector3(3, 12, -8), "instant");

    engine::Camera* next = MakeFocus(Vector3(3, 12, 20), Vector3(40, 80, 0));
    controller->GoTo(next, false);
    EXPECT_TRUE(controller->refocusing());
    // The two waits bracket the end of the turn: still locked at 0.2 s, released by 0.35 s.
    // Changing smoothingCamera shifts that moment, and these waits have to move with it.
    Seconds(0.2);
    EXPECT_TRUE(controller->refocusing()) << "until the turn (1.2 × smoothing) completes";
    Seconds(0.15);
    EXPECT_FALSE(controller->refocusing());
    EXPECT_NEAR(controller->orientation, 80.0f, 1e-3f);
    ExpectNear(camera->GetTransform()->Position(), Vector3(3, 12, 20), "tweened");

    // A refocus cut short by a follow is over too: it must not keep the power-up locked.
    controller->GoTo(focus, false);
    EXPECT_TRUE(controller->refocusing());
    controller->GoTo(Vector3(0, 0, 0), false);
    EXPECT_FALSE(controller->refocusing());
}

TEST_F(CameraControllerTest, ShakeKillsTheOldOneAndLeavesNoOffset)
{
    controller->GoTo(Vector3(0, 0, 0), true);
    // The untilted angles are the reference. If the second shake took the tilted angles of the
    // first as its base, the camera would settle away from this value.
    const Vector3 rest = camera->GetTransform()->LocalEulerAngles();

    controller->Shake();
    Frames(5);
    EXPECT_GT(controller->shakeEul.SqrMagnitude(), 0.0f);
    controller->Shake();
    // Exactly one tween under the shared id shows that the second shake replaced the first, since
    // two would add up to a count of 2.
    EXPECT_EQ(Tweens::PlayingCount(TweenId("shakecam")), 1);
    Seconds(0.7);
    EXPECT_EQ(Tweens::PlayingCount(TweenId("shakecam")), 0);
    ExpectNear(controller->shakeEul, Vector3(), "offset after the shake");
    ExpectNear(camera->GetTransform()->LocalEulerAngles(), rest, "angles after two shakes");
}

TEST_F(CameraControllerTest, NoShakeOnceThePlayerSwitchedItOff)
{
    controller->GoTo(Vector3(0, 0, 0), true);
    const Vector3 rest = camera->GetTransform()->LocalEulerAngles();
    Tandem::Settings::SetScreenShakeEnabled(false);
    controller->Shake();
    EXPECT_EQ(Tweens::PlayingCount(TweenId("shakecam")), 0);
    Frames(5);
    ExpectNear(camera->GetTransform()->LocalEulerAngles(), rest, "angles");
    // Switching the setting back on brings the shake back on the same controller, so the setting
    // is consulted when Shake is called and not once at creation.
    Tandem::Settings::SetScreenShakeEnabled(true);
    controller->Shake();
    EXPECT_EQ(Tweens::PlayingCount(TweenId("shakecam")), 1);
}

TEST_F(CameraControllerTest, ShakeDuringAFollowLeavesTheAnglesToTheFollow)
{
    controller->GoTo(Vector3(0, 0, 0), true);
    // The target moves but orientation and pitch do not, so the turn tween starts and ends at the
    // same angles. Any change in the camera's angles during these frames would have to come from
    // the shake.
    controller->GoTo(Vector3(0, 0, 30), false);
    const Vector3 before = camera->GetTransform()->LocalEulerAngles();
    controller->Shake();
    Frames(2);
    EXPECT_GT(controller->shakeEul.SqrMagnitude(), 0.0f);
    ExpectNear(camera->GetTransform()->LocalEulerAngles(), before, "the follow's turn has the same end");

    // Clearing must also reset the tilt: a killed shake never reaches its own end, where the
    // offset would return to zero.
    controller->ClearTweens();
    EXPECT_EQ(FollowTweens(), 0);
    EXPECT_EQ(Tweens::PlayingCount(TweenId("shakecam")), 0);
    ExpectNear(controller->shakeEul, Vector3(), "an instant move starts without a tilt");
}

TEST_F(CameraControllerTest, FieldOfViewEasesToTheGuidedRunTarget)
{
    struct Case {
        float base;
        bool powerup;
        bool playing;
        float target;
    };
    // While the power-up is active in a playing level the target is the base scaled by 80/60: 60
    // gives 80, 45 gives 60 and 50 gives about 66.67. With either flag off the target is the base
    // itself.
    const Case cases[] = {
        {60.0f, true, true, 80.0f},
        {45.0f, true, true, 60.0f},
        {60.0f, false, true, 60.0f},
        {45.0f, true, false, 45.0f},
        {50.0f, true, true, 50.0f * 80.0f / 60.0f},
    };
    auto* game = uitest::Dormant<GameController>("GameController");
    auto* root = uitest::Dormant<LevelRoot>("LevelRoot");
    for (const Case& c : cases) {
        // Camera and baseFOV are both reset, so a case starts at rest on its own base and not at
        // the value the previous case eased to.
        camera->SetFieldOfView(c.base);
        controller->baseFOV = c.base;
        game->activeRoot = root;
        root->playing = c.playing;
        game->powerupActive = c.powerup;
        float last = c.base;
        bool jumped = false;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            // A jump means more than 5 degrees in one frame. The widest change here is 20 degrees,
            // from 60 to 80, so snapping to it would be caught.
            jumped |= std::abs(camera->FieldOfView() - last) > 5.0f;
            last = camera->FieldOfView();
        }
        EXPECT_NEAR(camera->FieldOfView(), c.target, 0.05f) << "base " << c.base;
        EXPECT_FALSE(jumped) << "base " << c.base << ": eases, never jumps";
    }
}

TEST_F(CameraControllerTest, ConvertsWorldPointsToTheUiUnderTheSameScreenPoint)
{
    controller->GoTo(Vector3(0, 0, 0), true);
    for (Vector3 world : {Vector3(0, 0, 0), Vector3(2, 1, 3), Vector3(-4, 0, 6)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        const Vector3 ui = controller->ConvertPositionToUI(world);
        EXPECT_NEAR(ui.x, screen.x, 1e-3f);
        EXPECT_NEAR(ui.y, screen.y, 1e-3f);
        EXPECT_FLOAT_EQ(ui.z, 0.0f) << "a screen-space canvas is flat";
    }
    // The camera sits 10 above and 10 behind the origin with a pitch of 45, so its axis passes
    // exactly through the followed point, which lands in the middle of the screen.
    ExpectNear(controller->ConvertPositionToUI(Vector3(0, 0, 0)),
               Vector3(camera->PixelWidth() * 0.5f, camera->PixelHeight() * 0.5f, 0.0f), "the followed point");
}

} // namespace
