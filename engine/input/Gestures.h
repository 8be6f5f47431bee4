#pragma once
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/FingerEvent.h"

namespace engine {

/// The touch-gesture layer over the current engine's input: per-finger events and finger queries.
/// Each frame, right after the input is read, every finger that went down raises OnFingerDown (once
/// per touch), every finger that is down raises OnFingerSet (the frame it went down included), and
/// every finger that came up raises OnFingerUp (once). Handlers run on the main thread.
class Gestures {
public:
    using Handler = FingerEvent::Handler;

    static FingerHandle OnFingerDown(Handler handler);
    static FingerHandle OnFingerSet(Handler handler);
    static FingerHandle OnFingerUp(Handler handler);
    /// Unsubscribes and clears the handle; an empty or stale handle does nothing, so "remove, then
    /// subscribe" never registers a handler twice.
    static void Remove(FingerHandle& handle);

    /// The fingers down this frame, leaving out those that started over the UI or are over it now
    /// when asked.
    static std::vector<Finger> GetFingers(bool ignoreStartedOverGui = false, bool ignoreIsOverGui = false);
};

} // namespace engine
