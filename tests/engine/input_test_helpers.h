/*
 * Builds SDL events by hand and supplies a fixture that logs finger callbacks as short strings.
 * The event builders only fill in and return a value; a test decides where to send it. The fixture
 * subscribes to the down, set and up gestures at construction, so it hears them ahead of handlers
 * a test adds later, and it gathers them in one list that Take empties.
 */
#pragma once
#include <SDL_events.h>

#include <string>
#include <vector>

#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "tests/support/TestSupport.h"

namespace inputtest {

inline SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    // Zeroing the event first gives the fields that are not set below a known value.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

/// A touch event; x and y are SDL's normalised window coordinates (y grows downwards).
inline SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event Key(bool down, SDL_Scancode scancode, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    return e;
}

/// A fresh engine with its input system on a 720x1280 screen; records every finger event as
/// "<phase><index>@<frame>" ("down0@1", "set0@1", "up0@2").
class InputTest : public testsupport::EngineTest {
protected:
    InputTest()
    {
        // The fixed size makes expected positions exact: the centre is (360, 640).
        engine::Screen::SetSize(720, 1280);
        // The hit test is global state, so it is cleared here and again in the destructor to keep
        // one test's hook out of the next.
        engine::SetUiHitTest(nullptr);
        input = engine::InputSystem::Current();
        handles.push_back(engine::Gestures::OnFingerDown([this](const engine::Finger& f) { Record("down", f); }));
        handles.push_back(engine::Gestures::OnFingerSet([this](const engine::Finger& f) { Record("set", f); }));
        handles.push_back(engine::Gestures::OnFingerUp([this](const engine::Finger& f) { Record("up", f); }));
    }
    ~InputTest() override { engine::SetUiHitTest(nullptr); }

    // The frame number is read while the callback runs, so it tells when the event was delivered,
    // not when it was injected.
    void Record(const char* phase, const engine::Finger& f)
    {
        events.push_back(std::string(phase) + std::to_string(f.index) + "@" +
                         std::to_string(engine::Time::FrameCount()));
    }
    /// The events recorded so far, then forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // The swap leaves the member list empty, so the next call returns just what came after
        // this one.
        out.swap(events);
        return out;
    }

    engine::InputSystem* input = nullptr;
    std::vector<engine::FingerHandle> handles;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

} // namespace inputtest
