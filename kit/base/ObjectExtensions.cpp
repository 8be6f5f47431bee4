#include "kit/base/ObjectExtensions.h"

namespace {

engine::Routine WaitThen(float seconds, bool realtime, std::function<void()> onComplete)
{
    if (realtime)
        co_await engine::WaitRealSeconds{seconds};
    else
        co_await engine::WaitSeconds{seconds};
    if (onComplete) onComplete();
}

} // namespace

engine::RoutineHandle ObjectExtensions::TWLEWait(engine::Component* component, float seconds, bool realtime,
                                                 std::function<void()> onComplete)
{
    if (!component) return {};
    return component->StartRoutine(WaitThen(seconds, realtime, std::move(onComplete)));
}
