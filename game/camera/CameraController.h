#pragma once
#include <optional>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/tween/TweenState.h"
#include "kit/base/SingletonMono.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

class Car;

/// Drives the game camera: glides to a map piece's focus camera between crossings, follows the rear
/// car while it crosses, shakes on a crash and widens the view during a guided run. Every move is a
/// tween with an id, so a new request replaces the running one.
class CameraController : public Corvid::SingletonMono<CameraController> {
public:
    const char* TypeName() const override { return "CameraController"; }

    /// The camera that draws the UI; none for a screen-space canvas (UI space is screen pixels).
    engine::Ref<engine::Camera> uiCam;
    /// The game camera that is moved.
    engine::Ref<engine::Camera> cam;
    /// Seconds of a follow move.
    float smoothingCamera = 0.25f;
    /// Kept with the scene's values; the follow's lead uses `smoothingCamera`.
    float anticipateTime = 0.25f;
    /// Pitch in degrees while following a point.
    float angle = 45.0f;
    /// Yaw in degrees of the follow frame; tweened when the camera refocuses.
    float orientation = 0.0f;
    /// Camera position relative to the followed point, in the follow frame.
    engine::Vector3 offset{0.0f, 10.0f, -10.0f};
    /// The follow frame also turns with the followed direction.
    bool stayBehind = false;
    engine::TweenUpdate updateType = engine::TweenUpdate::Normal;
    /// Field of view during a guided run, for a 60° base.
    float powerupFOV = 80.0f;
    /// The camera's field of view when the component started.
    float baseFOV = 60.0f;
    /// The shake's offset in Euler degrees, added to the camera's angles.
    engine::Vector3 shakeEul;

    /// A move to a focus camera is under way.
    bool refocusing() const { return isRefocusing; }

    void GoTo(engine::Camera* camera, bool instant);
    void GoTo(Car* car, bool instant);
    void GoTo(engine::Vector3 position, bool instant, std::optional<engine::Vector3> fwd = std::nullopt);
    void GoTo(engine::Transform* target, bool instant);
    void Follow(engine::Vector3 position, engine::Vector3 forward, bool instant);
    void Follow(engine::Camera* otherCam, bool instant);
    void Shake();
    /// Ends the follow and the shake where they are.
    void ClearTweens();

    /// The point in UI space that lies under the same screen point as the world position.
    engine::Vector3 ConvertPositionToUI(engine::Vector3 position) const;
    /// The screen point (pixels, z the distance in front) of a world position seen by `cam`.
    engine::Vector3 ConvertPositionToScreen(engine::Vector3 position) const;
    /// The UI-space point under a screen point.
    engine::Vector3 ConvertScreenToUI(engine::Vector3 screen) const;

    void Start() override;
    void Update() override;

private:
    bool isRefocusing = false;
};
