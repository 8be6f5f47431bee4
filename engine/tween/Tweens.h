#pragma once
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// Starting tweens and acting on running ones, in the current engine's tween system.
///
///     Tweens::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetId({camera, "follow"});
///     Tweens::Kill(TweenId(camera, "follow"));
///
/// Every tween starts at once (after its delay), reads its start value when it starts, eases with
/// out-quad unless told otherwise and runs in the normal update on game time. Transform tweens
/// target their transform; tweens through a getter and setter (colours, alpha, a field of view,
/// any value) can be given a target with SetTarget, so that they stop when it is destroyed.
class Tweens {
public:
    // Transforms.
    static Tween Move(Transform* transform, Vector3 to, float duration);
    static Tween LocalMove(Transform* transform, Vector3 to, float duration);
    /// The shortest way to the rotation; relative: turned by it in the transform's own frame.
    static Tween Rotate(Transform* transform, Quaternion to, float duration);
    static Tween Rotate(Transform* transform, Vector3 eulerTo, float duration);
    static Tween LocalRotate(Transform* transform, Quaternion to, float duration);
    static Tween LocalRotate(Transform* transform, Vector3 eulerTo, float duration);
    /// The local scale.
    static Tween Scale(Transform* transform, Vector3 to, float duration);
    static Tween Scale(Transform* transform, float uniformTo, float duration);

    // Values through a getter and a setter.
    static Tween Value(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween Value(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                       float duration);
    static Tween Value(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                       float duration);
    /// A colour, all four channels (a renderer's or an image's colour through its accessors).
    static Tween Value(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    /// Only the alpha of a colour; the other channels are left as they are at each step.
    static Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration);

    // Punch: a springy kick away from the start and back, ending exactly at the start. `vibrato`
    // is the number of swings after the kick, `elasticity` (0 to 1) how far they go behind the start.
    static Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    /// `punch` in Euler degrees.
    static Tween PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                       float duration, int vibrato = 10, float elasticity = 1.0f);

    // Shake: `vibrato` random offsets up to `strength` on each axis, each turned up to `randomness`
    // degrees away from the reverse of the last, ending exactly at the start. Local position;
    // rotation in Euler degrees.
    static Tween ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                       Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    static Sequence NewSequence();

    // Running tweens (top level: a tween inside a sequence goes with its sequence). Each answers
    // how many tweens it acted on.
    /// Stops the tweens with that id where they are, or at their end with `complete`.
    static int Kill(const TweenId& id, bool complete = false);
    /// Stops the tweens whose target is that object.
    static int KillTarget(const Object* target, bool complete = false);
    static int KillTarget(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Jumps the tweens with that id to their end and finishes them.
    static int Complete(const TweenId& id);
    /// Tweens with that id in play and not paused.
    static int PlayingCount(const TweenId& id);
    static bool IsTweening(const TweenId& id) { return PlayingCount(id) > 0; }
    /// Whether a tween of that object is playing: one that targets it (every transform tween of a
    /// transform) or one known by the object as its id.
    static bool IsTweening(const Object* targetOrId);
    /// Every tween in play.
    static int ActiveCount();
};

} // namespace engine
