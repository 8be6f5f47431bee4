/*
 * Builds tweens and hands them to the current engine's tween system. Each starting call checks its
 * inputs, wraps the transform or accessors in getters and setters, makes a matching state and
 * passes it to Launch, which sets duration and target and returns a weak handle. Bad input or no
 * running engine gives an empty handle instead of a tween. The calls on running tweens forward to
 * the same system, and answer zero or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/PropertyTweens.h"
#include "engine/tween/SequenceState.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

/// Hands a new tween to the current system and returns its handle.
template <typename Handle> Handle Launch(std::shared_ptr<TweenState> tween, float duration, const Object* target)
{
    // Looked up before anything else: without an engine the state is simply dropped here, and
    // Current has already logged the error.
    TweenSystem* system = TweenSystem::Current();
    if (!system) return Handle();
    // Negative durations become 0, and so does NaN, since it fails the comparison. Seek relies on
    // this, as it treats every duration that is not positive as finishing at once.
    tween->duration = duration > 0.0f ? duration : 0.0f;
    if (target) tween->SetTarget(target);
    // Taken before the shared pointer is moved away. The system holds the owning reference, so a
    // handle kept by the caller does not keep a finished tween alive.
    std::weak_ptr<TweenState> handle = tween;
    system->Add(std::move(tween));
    return Handle(handle);
}

template <typename Getter, typename Setter> bool Usable(const Getter& getter, const Setter& setter)
{
    if (getter && setter) return true;
    Log::Warning("Tween: a value tween needs a getter and a setter");
    return false;
}

template <typename T> Tween LaunchValue(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                                        const Object* target = nullptr)
{
    // Checked before the accessors are moved into the state, so an empty function is caught here
    // rather than on the first frame that calls it.
    if (!Usable(getter, setter)) return Tween();
    return Launch<Tween>(std::make_shared<ValueTweenState<T>>(std::move(getter), std::move(setter), to), duration,
                         target);
}

bool Usable(const Transform* transform)
{
    if (transform) return true;
    Log::Warning("Tween: no transform to tween");
    return false;
}

// The lambdas keep the raw transform pointer. Passing the transform as target as well is what lets
// the system drop a top-level tween once the transform is destroyed, before it calls them again.
Tween MoveTween(Transform* t, Vector3 to, float duration, bool local)
{
    if (!Usable(t)) return Tween();
    if (local)
        return LaunchValue<Vector3>([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                                    duration, t);
    return LaunchValue<Vector3>([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, duration, t);
}

// Works like MoveTween, with the target given for the same reason; `local` chooses which pair of
// accessors is read and written, and both must be of the same space.
Tween RotateTween(Transform* t, Quaternion to, float duration, bool local)
{
    if (!Usable(t)) return Tween();
    if (local)
        return LaunchValue<Quaternion>([t] { return t->LocalRotation(); },
                                       [t](Quaternion q) { t->SetLocalRotation(q); }, to, duration, t);
    return LaunchValue<Quaternion>([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, to,
                                   duration, t);
}

// Punches and shakes work on the local position, so the offset is applied in the parent's space
// and a moving parent still carries the transform along.
OffsetBinding LocalPositionOffset(Transform* t)
{
    return BindVectorOffset([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); });
}

OffsetBinding LocalScaleOffset(Transform* t)
{
    return BindVectorOffset([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); });
}

// Punch and strength are Vector3 even for rotations while the transform takes a quaternion, hence
// a different binder from the position and scale ones.
OffsetBinding LocalRotationOffset(Transform* t)
{
    return BindRotationOffset([t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); });
}

// Target may be null, as it is for Punch through accessors; Launch then leaves the tween without
// one.
Tween LaunchPunch(OffsetBinding binding, Vector3 punch, float duration, int vibrato, float elasticity,
                  const Object* target)
{
    return Launch<Tween>(std::make_shared<PunchTweenState>(std::move(binding), punch, vibrato, elasticity), duration,
                         target);
}

Tween LaunchShake(OffsetBinding binding, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                  const Object* target)
{
    return Launch<Tween>(std::make_shared<ShakeTweenState>(std::move(binding), strength, vibrato, randomness, fadeOut),
                         duration, target);
}

} // namespace

Tween Tweens::Move(Transform* transform, Vector3 to, float duration)
{
    return MoveTween(transform, to, duration, false);
}

Tween Tweens::LocalMove(Transform* transform, Vector3 to, float duration)
{
    return MoveTween(transform, to, duration, true);
}

Tween Tweens::Rotate(Transform* transform, Quaternion to, float duration)
{
    return RotateTween(transform, to, duration, false);
}

Tween Tweens::Rotate(Transform* transform, Vector3 eulerTo, float duration)
{
    // Converted to a quaternion up front, so extra full turns are lost: an angle one whole turn
    // larger ends at the same rotation and adds no spin.
    return RotateTween(transform, Quaternion::Euler(eulerTo), duration, false);
}

Tween Tweens::LocalRotate(Transform* transform, Quaternion to, float duration)
{
    return RotateTween(transform, to, duration, true);
}

Tween Tweens::LocalRotate(Transform* transform, Vector3 eulerTo, float duration)
{
    return RotateTween(transform, Quaternion::Euler(eulerTo), duration, true);
}

Tween Tweens::Scale(Transform* transform, Vector3 to, float duration)
{
    if (!Usable(transform)) return Tween();
    // The lambdas capture this copy by value, so they stay valid after the call returns.
    Transform* t = transform;
    return LaunchValue<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to, duration,
                                t);
}

Tween Tweens::Scale(Transform* transform, float uniformTo, float duration)
{
    // A uniform 2 becomes (2, 2, 2); the null check is left to the overload it calls.
    return Scale(transform, Vector3(uniformTo, uniformTo, uniformTo), duration);
}

// No target is set here, so whatever the accessors capture must outlive the tween unless the
// caller gives it a target with SetTarget.
Tween Tweens::Value(std::function<float()> getter, std::function<void(float)> setter, float to, float duration)
{
    return LaunchValue(std::move(getter), std::move(setter), to, duration);
}

Tween Tweens::Value(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration)
{
    return LaunchValue(std::move(getter), std::move(setter), to, duration);
}

Tween Tweens::Value(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration)
{
    return LaunchValue(std::move(getter), std::move(setter), to, duration);
}

Tween Tweens::Value(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration)
{
    return LaunchValue(std::move(getter), std::move(setter), to, duration);
}

Tween Tweens::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration)
{
    // Must come before the wrapping below: the lambdas are never empty, so the check in
    // LaunchValue could not notice a missing getter or setter inside them.
    if (!Usable(getter, setter)) return Tween();
    auto alphaOf = [getter] { return getter().a; };
    auto setAlpha = [getter, setter](float a) {
        // Read afresh at each step, so a change made to red, green or blue during the fade is
        // kept. Starting from (1, 0, 0, 1), a step to 0.4 writes (1, 0, 0, 0.4).
        Color c = getter();
        c.a = a;
        setter(c);
    };
    // The type is spelled out because T cannot be deduced from lambdas, only from std::function
    // arguments.
    return LaunchValue<float>(alphaOf, setAlpha, alpha, duration);
}

Tween Tweens::PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    if (!Usable(transform)) return Tween();
    return LaunchPunch(LocalPositionOffset(transform), punch, duration, vibrato, elasticity, transform);
}

Tween Tweens::PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    if (!Usable(transform)) return Tween();
    return LaunchPunch(LocalScaleOffset(transform), punch, duration, vibrato, elasticity, transform);
}

Tween Tweens::PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity)
{
    if (!Usable(transform)) return Tween();
    return LaunchPunch(LocalRotationOffset(transform), punch, duration, vibrato, elasticity, transform);
}

Tween Tweens::Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
                    int vibrato, float elasticity)
{
    // Checked before binding, while the two functions can still be tested for being empty.
    if (!Usable(getter, setter)) return Tween();
    return LaunchPunch(BindVectorOffset(std::move(getter), std::move(setter)), punch, duration, vibrato, elasticity,
                       nullptr);
}

Tween Tweens::ShakePosition(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut)
{
    if (!Usable(transform)) return Tween();
    return LaunchShake(LocalPositionOffset(transform), duration, strength, vibrato, randomness, fadeOut, transform);
}

Tween Tweens::ShakeRotation(Transform* transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut)
{
    if (!Usable(transform)) return Tween();
    return LaunchShake(LocalRotationOffset(transform), duration, strength, vibrato, randomness, fadeOut, transform);
}

Tween Tweens::Shake(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float duration,
                    Vector3 strength, int vibrato, float randomness, bool fadeOut)
{
    if (!Usable(getter, setter)) return Tween();
    return LaunchShake(BindVectorOffset(std::move(getter), std::move(setter)), duration, strength, vibrato, randomness,
                       fadeOut, nullptr);
}

// Begins with duration 0 and no target, so KillTarget does not find it unless it is given one.
Sequence Tweens::NewSequence() { return Launch<Sequence>(std::make_shared<SequenceState>(), 0.0f, nullptr); }

int Tweens::Kill(const TweenId& id, bool complete)
{
    TweenSystem* system = TweenSystem::Current();
    // An id that is none matches nothing and gives 0. Paused tweens are stopped too.
    return system ? system->Kill(id, complete) : 0;
}

int Tweens::KillTarget(const Object* target, bool complete)
{
    // The cast selects the overload below; without it this function would call itself forever. The
    // address compares equal because Launch also stores its target as an Object pointer.
    return KillTarget(static_cast<const void*>(target), complete);
}

int Tweens::KillTarget(const void* target, bool complete)
{
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillTarget(target, complete) : 0;
}

int Tweens::KillAll(bool complete)
{
    TweenSystem* system = TweenSystem::Current();
    // Works on a snapshot, so tweens started by callbacks during the call survive it.
    return system ? system->KillAll(complete) : 0;
}

int Tweens::Complete(const TweenId& id)
{
    TweenSystem* system = TweenSystem::Current();
    // Same as Kill with `complete` set: a live tween fires OnComplete and then OnKill. One whose
    // target is gone is only removed, with no callbacks.
    return system ? system->Complete(id) : 0;
}

int Tweens::PlayingCount(const TweenId& id)
{
    TweenSystem* system = TweenSystem::Current();
    return system ? system->PlayingCount(id) : 0;
}

bool Tweens::IsTweening(const Object* targetOrId)
{
    TweenSystem* system = TweenSystem::Current();
    // The null check matters: tweens without a target have a null key, so a null argument would
    // match them.
    return targetOrId && system && system->IsTweening(targetOrId);
}

int Tweens::ActiveCount()
{
    TweenSystem* system = TweenSystem::Current();
    // Counts paused tweens, unlike PlayingCount, but not those inside a sequence.
    return system ? system->ActiveCount() : 0;
}

} // namespace engine
