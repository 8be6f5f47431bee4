#pragma once
#include <vector>

#include "engine/input/Finger.h"

namespace engine {

/// The input state of this frame, filled in the engine's BeginFrame from the window's events (or,
/// headless, from scripted input). Read it from any Update.
class Input {
public:
    /// Fingers that are down, went down or came up this frame, in index order.
    static const std::vector<Finger>& Fingers();
    /// The finger with that index when it is in Fingers(), else none.
    static const Finger* GetFinger(int index);
    /// Keyboard by SDL scancode (SDL_SCANCODE_*): held, pressed this frame, released this frame.
    static bool GetKey(int scancode);
    static bool GetKeyDown(int scancode);
    static bool GetKeyUp(int scancode);
    /// Escape (or the platform's back button) was pressed this frame.
    static bool BackPressed();
    /// Off: a second finger does not count while one is held (on by default).
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);
};

} // namespace engine
