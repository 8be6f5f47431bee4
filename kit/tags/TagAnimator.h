#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"

namespace Corvid {

/// Something a tag animator can flip sprites on.
class ITagAnimated {
public:
    virtual ~ITagAnimated() = default;
    virtual std::vector<std::string> Tags() const = 0;
    virtual engine::SpriteRenderer* Renderer() const = 0;
};

/// A flip-book: the sprites shown one after the other for a tag.
struct TaggedAnimation {
    std::string tag;
    std::vector<engine::SpritePtr> sprites;
};

class TagAnimator;

/// One running flip-book.
struct LiveTaggedAnimation : std::enable_shared_from_this<LiveTaggedAnimation> {
    TagAnimator* animator = nullptr;
    engine::RoutineHandle routine;
    std::string tag;
    float time = 0.0f;
    ITagAnimated* animated = nullptr;
    std::string guid;
    std::function<void()> onFinished;

    void Stop(bool alsoFinished);
    void OnAnimationFinished()
    {
        if (onFinished) onFinished();
    }
};

using LiveAnimation = std::shared_ptr<LiveTaggedAnimation>;

/// Plays sprite flip-books by tag on the ITagAnimated objects of its game object.
class TagAnimator : public engine::Component {
public:
    const char* TypeName() const override { return "TagAnimator"; }

    std::vector<TaggedAnimation> animations;
    std::vector<LiveAnimation> liveAnimations;

    /// The tags of every ITagAnimated component on this game object.
    std::vector<std::string> GetTags() const;
    /// Plays through the animator on `ia`'s object or below it; none when there is none.
    static LiveAnimation Animate(ITagAnimated* ia, const std::string& tag, float time);
    /// Shows the tag's sprites on `ia`'s renderer over `time` seconds of game time; none when the
    /// time is negative, `ia` has no renderer, or the tag is unknown or has no sprites.
    LiveAnimation DoAnimate(ITagAnimated* ia, const std::string& tag, float time);
    void StopAnimation(const LiveAnimation& lta, bool alsoFinished);
    void FinishAnimation(const std::string& guid);
};

} // namespace Corvid
