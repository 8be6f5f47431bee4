#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class ObjectExtensions {
public:
    /// Waits `seconds` (real time when `realtime`, else game time) in a routine on `component`, then
    /// calls `onComplete`. Ends silently when the component is disabled or destroyed first.
    static engine::RoutineHandle TWLEWait(engine::Component* component, float seconds, bool realtime,
                                          std::function<void()> onComplete);
    /// Destroys every child of `transform` with its subtree. They leave the hierarchy at once (so a
    /// rebuild right after counts only the new children) and are freed at the end of the frame.
    static void ClearChildren(engine::Transform* transform);
};
