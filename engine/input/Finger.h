#pragma once
#include "engine/math/Vector.h"

namespace engine {

/// One finger this frame. The mouse is finger 0; touch fingers follow. Positions are screen pixels,
/// origin bottom left.
struct Finger {
    int index = 0;
    Vector2 screenPosition;
    Vector2 startScreenPosition; // where it went down
    Vector2 lastScreenPosition;  // last frame
    bool down = false;           // went down this frame
    bool set = false;            // is down this frame (also the frame it went down)
    bool up = false;             // came up this frame
    bool startedOverGui = false; // went down over a UI element that takes rays
    bool isOverGui = false;      // is over one now
    double age = 0.0;            // seconds since it went down (real time)
};

/// The UI's answer to "is this screen point over a UI element that takes rays"; installed by the UI
/// system, asked by the input layer for every finger. Without one, nothing is over the UI.
using UiHitTest = bool (*)(Vector2 screenPosition);
void SetUiHitTest(UiHitTest test);
bool IsOverUi(Vector2 screenPosition);

} // namespace engine
