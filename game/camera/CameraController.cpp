/*
 * Moves the game camera with tweens that share ids, so a new request ends the one still running.
 * The GoTo overloads turn a camera, a car, a point or a transform into one of the two Follow
 * calls, which set the pose at once or start tweens under the "follow" id. Shake works through
 * shakeEul: a point follow adds it to the angles it aims for, and the shake writes the camera's
 * angles itself while no follow runs. Update eases the field of view under an id of its own.
 */
#include "game/camera/CameraController.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "framework/persistence/Settings.h"
#include "game/session/GameController.h"
#include "game/vehicles/Car.h"
#include "game/world/LevelRoot.h"

using engine::Quaternion;
using engine::TweenId;
using engine::Tweens;
using engine::Vector3;

REFLECT_TYPE(CameraController, engine::Component)
{
    // baseFOV is left out because Start reads it from the camera, so it is not a value to store
    // with the scene.
    type.Field("uiCam", &CameraController::uiCam)
        .Field("cam", &CameraController::cam)
        .Field("smoothingCamera", &CameraController::smoothingCamera)
        .Field("anticipateTime", &CameraController::anticipateTime)
        .Field("angle", &CameraController::angle)
        .Field("orientation", &CameraController::orientation)
        .Field("offset", &CameraController::offset)
        .Field("stayBehind", &CameraController::stayBehind)
        .Field("updateType", &CameraController::updateType)
        .Field("powerupFOV", &CameraController::powerupFOV)
        .Field("shakeEul", &CameraController::shakeEul);
}

namespace {
constexpr const char* ShakeId = "shakecam";
}

void CameraController::Start()
{
    if (cam) baseFOV = cam->FieldOfView();
}

void CameraController::Update()
{
    GameController* game = GameController::Current();
    if (!cam || !game || !game->activeRoot) return;
    // A fresh tween every frame keeps easing towards the current target and reacts at once when a
    // guided run starts or ends.
    engine::Camera* camera = cam.Get();
    Tweens::Kill(TweenId(camera, "fov"));
    const bool widened = game->activeRoot->playing && game->powerupActive;
    // powerupFOV is given for a 60 degree base and scaled to the real one: 80 on a base of 45
    // gives 80 / 60 * 45 = 60 degrees.
    const float target = widened ? powerupFOV / 60.0f * baseFOV : baseFOV;
    Tweens::Value([camera] { return camera->FieldOfView(); }, [camera](float v) { camera->SetFieldOfView(v); }, target,
                  widened ? 0.2f : 0.5f)
        .SetTarget(camera)
        .SetId(TweenId(camera, "fov"));
}

void CameraController::GoTo(engine::Camera* camera, bool instant) { Follow(camera, instant); }

void CameraController::GoTo(Car* car, bool instant)
{
    if (!car || !car->rb) return;
    Vector3 position = car->rb->Position();
    const Vector3 forward = car->rb->Rotation() * Vector3::Forward();
    if (!instant && car->moving) {
        // Aim a little ahead of the car to make up for the lag of the follow tween.
        const float speed = (position - car->lastRbPosition).Magnitude() / engine::Time::FixedDeltaTime();
        const Vector3 lead = car->lastRbRotation * Vector3::Forward();
        // The speed takes the distance from lastRbPosition as one physics step's travel. At 10
        // units a second and a smoothingCamera of 0.25 the lead is 10 * 0.25 * 0.65 = 1.625 units.
        position += lead * (speed * smoothingCamera * 0.65f);
    }
    Follow(position, forward, instant);
}

void CameraController::GoTo(Vector3 position, bool instant, std::optional<Vector3> fwd)
{
    Follow(position, fwd.value_or(Vector3::Forward()), instant);
}

void CameraController::GoTo(engine::Transform* target, bool instant)
{
    if (!target) return;
    Follow(target->Position(), target->Forward(), instant);
}

void CameraController::Follow(Vector3 position, Vector3 forward, bool instant)
{
    if (!cam) return;
    // With orientation 0 and offset (0, 10, -10) the camera sits 10 above and 10 behind the point;
    // orientation turns that offset about the vertical, and stayBehind turns it further with the
    // direction passed in.
    Quaternion frame = Quaternion::Euler(0.0f, orientation, 0.0f);
    if (stayBehind) frame = frame * Quaternion::FromToRotation(Vector3::Forward(), forward);
    const Vector3 targetPosition = position + frame * offset;
    const Vector3 targetAngles = Vector3(angle, frame.EulerAngles().y, 0.0f) + shakeEul;
    engine::Transform* t = cam->GetTransform();
    // Killed before the instant branch too, otherwise a running follow would pull the camera off
    // the pose just set.
    Tweens::Kill(TweenId(cam.Get(), "follow"));
    if (instant) {
        t->SetPosition(targetPosition);
        t->SetEulerAngles(targetAngles);
        return;
    }
    Tweens::Move(t, targetPosition, smoothingCamera).SetUpdate(updateType).SetId(TweenId(cam.Get(), "follow"));
    Tweens::Rotate(t, targetAngles, smoothingCamera * 1.2f).SetUpdate(updateType).SetId(TweenId(cam.Get(), "follow"));
}

void CameraController::Follow(engine::Camera* otherCam, bool instant)
{
    if (!cam || !otherCam) return;
    engine::Transform* t = cam->GetTransform();
    engine::Transform* other = otherCam->GetTransform();
    const float yaw = other->EulerAngles().y;
    // Comes before isRefocusing is set below, because ending an earlier refocus clears the flag in
    // its OnKill.
    Tweens::Kill(TweenId(cam.Get(), "follow"));
    if (instant) {
        t->SetPositionAndRotation(other->Position(), other->Rotation());
        orientation = yaw;
        isRefocusing = false;
        return;
    }
    isRefocusing = true;
    const TweenId id(cam.Get(), "follow");
    Tweens::Move(t, other->Position(), smoothingCamera).SetUpdate(updateType).SetId(id);
    // orientation is eased along with the pose so that a later point follow uses the yaw of this
    // focus camera.
    Tweens::Value([this] { return orientation; }, [this](float v) { orientation = v; }, yaw, smoothingCamera)
        .SetTarget(this)
        .SetUpdate(updateType)
        .SetId(id);
    // A refocus cut short by another move is over too, or the power-up would stay locked.
    Tweens::Rotate(t, other->EulerAngles(), smoothingCamera * 1.2f).SetUpdate(updateType).SetId(id).OnKill([this] {
        isRefocusing = false;
    });
}

void CameraController::Shake()
{
    // The player may switch the shake off (motion sickness); the crash still has its beat.
    if (!cam || !Tandem::Settings::ScreenShakeEnabled()) return;
    engine::Transform* t = cam->GetTransform();
    // A shake cut short leaves its offset on the angles: take it off so shakes never add up.
    Vector3 startAngles = t->LocalEulerAngles();
    // Without a follow the camera's angles still contain the old offset: a pitch of 45.5 with 0.5
    // in shakeEul goes back to 45. A running follow owns the angles, so nothing is taken off them
    // then.
    if (Tweens::Kill(TweenId(ShakeId)) > 0) {
        if (!Tweens::IsTweening(TweenId(cam.Get(), "follow"))) startAngles = startAngles - shakeEul;
        shakeEul = Vector3();
    }
    Tweens::Shake([this] { return shakeEul; }, [this](Vector3 v) { shakeEul = v; }, 0.6f, Vector3(0.75f, 0.75f, 0.75f),
                  8, 90.0f, true)
        .SetTarget(this)
        .SetId(TweenId(ShakeId))
        .OnUpdate([this, startAngles] {
            if (cam && !Tweens::IsTweening(TweenId(cam.Get(), "follow")))
                cam->GetTransform()->SetLocalEulerAngles(startAngles + shakeEul);
        });
}

void CameraController::ClearTweens()
{
    if (cam) Tweens::Kill(TweenId(cam.Get(), "follow"));
    Tweens::Kill(TweenId(ShakeId));
    // The instant move that follows sets the pose; a leftover shake offset would tilt it.
    shakeEul = Vector3();
}

Vector3 CameraController::ConvertPositionToScreen(Vector3 position) const
{
    return cam ? cam->WorldToScreenPoint(position) : position;
}

Vector3 CameraController::ConvertScreenToUI(Vector3 screen) const
{
    // Under a screen-space canvas UI space is screen pixels.
    if (!uiCam) return Vector3(screen.x, screen.y, 0.0f);
    return uiCam->ScreenToWorldPoint(screen);
}

Vector3 CameraController::ConvertPositionToUI(Vector3 position) const
{
    // Goes through pixels; without a uiCam the depth is dropped, so a screen point (540, 960, 12)
    // becomes (540, 960, 0).
    return ConvertScreenToUI(ConvertPositionToScreen(position));
}
