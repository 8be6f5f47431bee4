/*
 * Plays one clip at a time on a UI element by turning its tracks into a single tween sequence. A
 * trigger finds the clip, records the resting pose once, kills the running sequence, settles where
 * each track starts, shows those first values and then starts the new sequence. Scale, position
 * and rotation are held relative to the resting pose, so Read and Apply must stay exact inverses
 * of each other. The sequence is found again by an id made of this component and a fixed tag,
 * which is how stopping and querying work without a stored handle.
 */
#include "engine/ui/UiAnimator.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

const char* const ClipTweenTag = "UiAnimator";

// A zero divisor gives 0 instead of infinity, so an axis whose resting scale is 0 reads as factor
// 0.
Vector3 Divide(Vector3 a, Vector3 b)
{
    auto part = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {part(a.x, b.x), part(a.y, b.y), part(a.z, b.z)};
}

} // namespace

// The first clip wins when names repeat. The pointer leads into `clips`, so adding or removing
// clips can leave it dangling.
const UiClip* UiAnimator::FindClip(const std::string& name) const
{
    for (const UiClip& clip : clips)
        if (clip.name == name) return &clip;
    return nullptr;
}

// Runs its body once per component. Taking the pose again after a clip had moved the element would
// make offsets pile up from one trigger to the next.
void UiAnimator::TakeRestingPose()
{
    if (rested) return;
    rested = true;
    const Transform* t = GetTransform();
    rest.scale = t->LocalScale();
    rest.angles = t->LocalEulerAngles();
    if (const auto* rt = GetComponent<RectTransform>())
        rest.position = rt->AnchoredPosition();
    else
        rest.position = {t->LocalPosition().x, t->LocalPosition().y};
}

Vector3 UiAnimator::Read(UiTrackProperty property) const
{
    const Transform* t = GetTransform();
    switch (property) {
    case UiTrackProperty::Scale: return Divide(t->LocalScale(), rest.scale);
    // Alpha is absolute, not relative to the resting pose; without a group the element counts as
    // fully opaque.
    case UiTrackProperty::Alpha: {
        const auto* group = GetComponent<CanvasGroup>();
        return {group ? group->Alpha() : 1.0f, 0.0f, 0.0f};
    }
    case UiTrackProperty::Position: {
        const auto* rt = GetComponent<RectTransform>();
        const Vector2 p = rt ? rt->AnchoredPosition() : Vector2{t->LocalPosition().x, t->LocalPosition().y};
        return Vector3(p - rest.position);
    }
    case UiTrackProperty::Rotation: {
        const Vector3 angles = t->LocalEulerAngles();
        // DeltaAngle gives the shortest signed turn: resting at 350 degrees and now at 10 reads as
        // 20, not -340.
        return {Mathf::DeltaAngle(rest.angles.x, angles.x), Mathf::DeltaAngle(rest.angles.y, angles.y),
                Mathf::DeltaAngle(rest.angles.z, angles.z)};
    }
    }
    return {};
}

// With a resting scale of 2, a value of 1.5 sets 3, and Read then gives 1.5 back.
void UiAnimator::Apply(UiTrackProperty property, Vector3 value)
{
    Transform* t = GetTransform();
    switch (property) {
    case UiTrackProperty::Scale: t->SetLocalScale(Vector3::Scale(rest.scale, value)); break;
    case UiTrackProperty::Alpha: {
        auto* group = GetComponent<CanvasGroup>();
        if (!group) group = GetGameObject()->AddComponent<CanvasGroup>();
        group->SetAlpha(value.x);
        break;
    }
    case UiTrackProperty::Position: {
        const Vector2 p = rest.position + Vector2{value.x, value.y};
        if (auto* rt = GetComponent<RectTransform>())
            rt->SetAnchoredPosition(p);
        else
            t->SetLocalPosition({p.x, p.y, t->LocalPosition().z});
        break;
    }
    case UiTrackProperty::Rotation: t->SetLocalEulerAngles(rest.angles + value); break;
    }
}

void UiAnimator::SetTrigger(const std::string& name)
{
    const UiClip* clip = FindClip(name);
    // An unknown name returns before anything is killed, so the clip already playing goes on.
    if (!clip) {
        Log::Warning("UiAnimator on \"" + Name() + "\" has no clip \"" + name + "\"");
        return;
    }
    TakeRestingPose();
    // The kill comes before the reads below, so the old sequence can no longer write while
    // `fromCurrent` tracks pick up the pose it left.
    Tweens::Kill(TweenId(this, ClipTweenTag));
    current = name;

    struct Resolved {
        UiTrack track;
        Vector3 from;
    };
    std::vector<Resolved> tracks;
    for (const UiTrack& track : clip->tracks)
        tracks.push_back({track, track.fromCurrent ? Read(track.property) : track.from});

    // Each property shows its first value at once, so a delayed track does not show the resting
    // pose until it starts.
    constexpr std::array properties{UiTrackProperty::Scale, UiTrackProperty::Alpha, UiTrackProperty::Position,
                                    UiTrackProperty::Rotation};
    for (UiTrackProperty property : properties) {
        const Resolved* first = nullptr;
        for (const Resolved& r : tracks)
            if (r.track.property == property && (!first || r.track.delay < first->track.delay)) first = &r;
        // The track with the smallest delay decides, and on equal delays the one listed first.
        if (first) Apply(property, first->from);
    }

    Sequence sequence = Tweens::NewSequence();
    for (const Resolved& r : tracks) {
        // The tween runs a plain 0 to 1 and the lambda maps it onto the track. It holds its own
        // copy of the track, so later edits to `clips` do not reach a running clip. The unclamped
        // lerp lets an overshooting ease pass beyond `to`.
        Tween step = Tweens::Value(
                         [] { return 0.0f; },
                         [this, r](float t) { Apply(r.track.property, Vector3::LerpUnclamped(r.from, r.track.to, t)); },
                         1.0f, r.track.duration)
                         .SetEase(r.track.ease)
                         .SetTarget(this);
        sequence.Insert(r.track.delay, step);
    }
    sequence.SetId(TweenId(this, ClipTweenTag))
        .SetTarget(this)
        .SetLoops(clip->loops, clip->loopType)
        .SetUnscaled(clip->unscaled);
}

void UiAnimator::Stop() { Tweens::Kill(TweenId(this, ClipTweenTag)); }

bool UiAnimator::IsPlaying() const { return Tweens::IsTweening(TweenId(this, ClipTweenTag)); }

void UiAnimator::OnDisable() { Stop(); }

} // namespace engine
