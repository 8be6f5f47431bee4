/*
 * Runs a callback after a delay in a component's routine, and empties a transform of its children.
 */
#include "kit/base/ObjectExtensions.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace {

// Parameters are taken by value because the routine outlives the call that starts it; a reference
// could dangle across the wait.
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
    // Without a component nothing is started, so `onComplete` is never called.
    if (!component) return {};
    return component->StartRoutine(WaitThen(seconds, realtime, std::move(onComplete)));
}

void ObjectExtensions::ClearChildren(engine::Transform* transform)
{
    if (!transform) return;
    // A copy, since SetParent(nullptr) takes the child out of its parent's list during the walk.
    const std::vector<engine::Transform*> children = transform->Children();
    for (engine::Transform* child : children) {
        // Destroyed first, so leaving an inactive parent wakes nothing on the way out.
        engine::Object::Destroy(child->GetGameObject());
        child->SetParent(nullptr);
    }
}
