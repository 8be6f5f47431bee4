#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiClip.h"

namespace engine {

/// Plays named animations (clips) of a UI element on request: SetTrigger("In") starts the clip
/// named "In" from its first values, stopping whatever clip was playing. Clips move the element
/// relative to its resting pose, taken the first time a clip plays.
class UiAnimator final : public Component {
public:
    const char* TypeName() const override { return "UiAnimator"; }

    std::vector<UiClip> clips;

    /// Plays the clip of that name (a warning when there is none).
    void SetTrigger(const std::string& name);
    /// Stops the clip where it is.
    void Stop();
    bool IsPlaying() const;
    /// The clip last triggered (empty before any).
    const std::string& CurrentClip() const { return current; }
    const UiClip* FindClip(const std::string& name) const;

protected:
    void OnDisable() override;

private:
    struct Pose {
        Vector3 scale;
        Vector2 position;
        Vector3 angles;
    };
    void TakeRestingPose();
    Vector3 Read(UiTrackProperty property) const;
    void Apply(UiTrackProperty property, Vector3 value);

    bool rested = false;
    Pose rest;
    std::string current;
};

} // namespace engine
