/*
 * Plays flip-books as coroutines, each tracked by a shared record in liveAnimations. DoAnimate
 * lists the record and starts the routine, which steps through the sprites and then passes its
 * guid to FinishAnimation; that calls onFinished and drops the record. StopAnimation ends a run
 * early and calls onFinished only on request.
 */
#include "kit/tags/TagAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "kit/base/GUIDAttribute.h"

namespace Corvid {

void LiveTaggedAnimation::Stop(bool alsoFinished)
{
    if (animator) animator->StopAnimation(shared_from_this(), alsoFinished);
}

std::vector<std::string> TagAnimator::GetTags() const
{
    std::vector<std::string> tags;
    for (auto* animated : GetGameObject()->GetComponents<ITagAnimated>()) {
        auto more = animated->Tags();
        tags.insert(tags.end(), more.begin(), more.end());
    }
    return tags;
}

LiveAnimation TagAnimator::Animate(ITagAnimated* ia, const std::string& tag, float time)
{
    // ITagAnimated does not derive from Component, so this casts across to the object's other
    // base; a null `ia` gives null too.
    auto* component = dynamic_cast<engine::Component*>(ia);
    if (!component) return nullptr;
    auto* animator = component->GetComponentInChildren<TagAnimator>();
    return animator ? animator->DoAnimate(ia, tag, time) : nullptr;
}

namespace {

// Sprites and guid are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
engine::Routine FlipBook(TagAnimator* animator, engine::Ref<engine::SpriteRenderer> renderer,
                         std::vector<engine::SpritePtr> sprites, float time, std::string guid)
{
    // The first sprite shows at once and the last at the end of `time`: 5 sprites over 2 seconds
    // give 2 / 4 = 0.5 seconds between them. A single sprite would divide by zero, hence the 0.
    float step = sprites.size() > 1 ? time / static_cast<float>(sprites.size() - 1) : 0.0f;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (renderer) renderer->SetSprite(sprites[i]);
        if (i + 1 < sprites.size()) co_await engine::WaitSeconds{step};
    }
    animator->FinishAnimation(guid);
}

} // namespace

LiveAnimation TagAnimator::DoAnimate(ITagAnimated* ia, const std::string& tag, float time)
{
    auto found =
        std::find_if(animations.begin(), animations.end(), [&](const TaggedAnimation& a) { return a.tag == tag; });
    if (time < 0.0f || !ia || !ia->Renderer() || found == animations.end() || found->sprites.empty()) return nullptr;
    auto live = std::make_shared<LiveTaggedAnimation>();
    live->animator = this;
    live->animated = ia;
    live->time = time;
    live->guid = GUIDAttribute::Generate();
    live->tag = tag;
    liveAnimations.push_back(live);
    // Started after it is listed: a single sprite finishes at once, inside StartRoutine.
    live->routine = StartRoutine(FlipBook(this, ia->Renderer(), found->sprites, time, live->guid));
    return live;
}

void TagAnimator::StopAnimation(const LiveAnimation& lta, bool alsoFinished)
{
    if (!lta) return;
    if (alsoFinished) lta->OnAnimationFinished();
    StopRoutine(lta->routine);
    std::erase(liveAnimations, lta);
}

void TagAnimator::FinishAnimation(const std::string& guid)
{
    auto it = std::find_if(liveAnimations.begin(), liveAnimations.end(),
                           [&](const LiveAnimation& a) { return a->guid == guid; });
    if (it == liveAnimations.end()) return;
    // A copy, because the callback may change liveAnimations and invalidate `it`, and because
    // erase must not compare against an element it is moving.
    LiveAnimation live = *it;
    live->OnAnimationFinished();
    std::erase(liveAnimations, live);
}

} // namespace Corvid
