#pragma once
#include <functional>

#include "engine/core/Component.h"

class ObjectExtensions {
public:
    /// Waits `seconds` (real time when `realtime`, else game time) in a routine on `component`, then
    /// calls `onComplete`. Ends silently when the component is disabled or destroyed first.
    static engine::RoutineHandle TWLEWait(engine::Component* component, float seconds, bool realtime,
                                          std::function<void()> onComplete);
};
