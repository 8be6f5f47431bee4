/*
 * Keeps a single overlay across scene loads and runs each transition as one routine: in, the
 * caller's own work, then out, with optional waits around the work. The object is active only from
 * the request to the end of that routine.
 */
#include "framework/ui/TransitionOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "kit/base/SuperLog.h"

namespace Corvid {
namespace {

engine::Routine Wait(float seconds, bool realtime)
{
    if (realtime)
        co_await engine::WaitRealSeconds{seconds};
    else
        co_await engine::WaitSeconds{seconds};
}

} // namespace

TransitionOverlay* TransitionOverlay::Current() { return current.Get(); }

void TransitionOverlay::Awake()
{
    // A second overlay removes itself and returns before Setup, leaving the registered one in
    // place.
    if (current && current.Get() != this) {
        SuperLog::Log("There can only be one TransitionOverlay", this, "GAME", engine::Color::Red());
        engine::Object::Destroy(this);
        return;
    }
    current = this;
    engine::Object::DontDestroyOnLoad(GetGameObject());
    GetGameObject()->SetActive(false);
    Setup();
}

void TransitionOverlay::OnDestroy()
{
    // The check keeps a destroyed duplicate from clearing the registered overlay.
    if (current.Get() == this) current = nullptr;
}

void TransitionOverlay::Transition(Yield yield, float inTime, float outTime, float preWait, float postWait,
                                   bool realtime)
{
    // A request made during a transition is dropped, not queued, so its `yield` is not run.
    if (transitioning) {
        SuperLog::Log("Already transitioning", this, "GAME", engine::Color::Red());
        return;
    }
    GetGameObject()->SetActive(true);
    StartRoutine(Run(std::move(yield), inTime, outTime, preWait, postWait, realtime));
}

// The callable is taken by value so that it lives in the routine's frame across the waits.
engine::Routine TransitionOverlay::Run(Yield yield, float inTime, float outTime, float preWait, float postWait,
                                       bool realtime)
{
    transitioning = true;
    OnStartTransition();
    co_await TransitionIn(inTime, realtime);
    if (preWait > 0.0f) co_await Wait(preWait, realtime);
    // An empty callable is skipped, leaving just the in and out phases and the waits.
    if (yield) co_await yield();
    if (postWait > 0.0f) co_await Wait(postWait, realtime);
    co_await TransitionOut(outTime, realtime);
    OnEndTransition();
    // OnEndTransition runs with the flag still set, so a Transition call made inside it is
    // refused. Switching the object off comes last, when no step of the routine remains.
    transitioning = false;
    GetGameObject()->SetActive(false);
}

REFLECT_TYPE(TransitionOverlay, engine::Component) {}

} // namespace Corvid
