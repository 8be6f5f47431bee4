#pragma once
#include <SDL_events.h>
#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Finger.h"
#include "engine/input/FingerEvent.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

class Engine;

/// Turns window events, injected fingers and scripted input into the input state of each frame and
/// the finger events. Everything it is given is queued and applied in arrival order at the start of
/// the next frame (BeginFrame): the mouse's left button is finger 0, SDL touch fingers take the
/// lowest free index from 1, Space is a tap of finger 0 at the screen centre, Escape is back.
///
/// A finger or key that goes down and up between two frames is still seen down for a frame: an up
/// (or a new down) for something that already changed this frame waits, with everything queued after
/// it, for the next frame.
///
/// One per engine (InputSystem::Current), like the other engine systems; the app hands it the
/// window's events through HandleEvent.
class InputSystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Input;

    explicit InputSystem(Engine& engine);
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The current engine's system; none (with an error) without an engine.
    static InputSystem* Current();

    /// One event from the window's pump; input it does not use is ignored.
    void HandleEvent(const SDL_Event& event);
    /// Where typed text goes (the focused text field); none drops it.
    void SetTextSink(std::function<void(const std::string&)> sink);

    // Fingers from code (tests, tools), queued like window events. Index 0 is the mouse's finger;
    // a down on an index that is already down is ignored. An up without a position stays put.
    void InjectFingerDown(int index, Vector2 screenPosition);
    void InjectFingerMove(int index, Vector2 screenPosition);
    void InjectFingerUp(int index, std::optional<Vector2> screenPosition = std::nullopt);

    /// Plays the script: each step is fed in on the first frame whose clock time
    /// (Time::RealtimeSinceStartup) has reached the step's time. Replaces a script still playing.
    void SetScript(const ScriptedInput& script);
    /// Every step of the script has been fed in.
    bool ScriptFinished() const { return scriptCursor >= script.size(); }

    /// With multi-touch off, a touch that goes down while another finger is held is not input.
    void SetMultiTouchEnabled(bool value) { multiTouchEnabled = value; }
    bool MultiTouchEnabled() const { return multiTouchEnabled; }

    // This frame's state (what Input answers).
    const std::vector<Finger>& Fingers() const { return published; }
    const Finger* GetFinger(int index) const;
    bool Key(int scancode) const;
    bool KeyDown(int scancode) const;
    bool KeyUp(int scancode) const;
    bool BackPressed() const;

    // Finger events (what Gestures subscribes to).
    FingerHandle Subscribe(FingerPhase phase, FingerEvent::Handler handler);
    /// Unsubscribes and clears the handle; a stale or empty handle does nothing.
    void Unsubscribe(FingerHandle& handle);

    void BeginFrame() override;

private:
    enum class Source { Mouse, Space, Touch, Injected };
    /// A finger change from any source.
    struct FingerCommand {
        enum class Phase { Down, Move, Up };
        Phase phase = Phase::Down;
        Source source = Source::Injected;
        int index = 0;                   // not used by touch: touches get an index when they go down
        SDL_TouchID touchId = 0;         // touch only
        SDL_FingerID fingerId = 0;       // touch only
        std::optional<Vector2> position; // none: stays put
    };
    using Queued = std::variant<SDL_Event, FingerCommand>;
    struct Tracked {
        Finger finger;
        Source source;
        SDL_TouchID touchId = 0;
        SDL_FingerID fingerId = 0;
        double downAt = 0.0;
    };

    void StartFrame();
    void FeedScript();
    /// False when the item has to wait for the next frame.
    bool Apply(const Queued& item);
    bool ApplyEvent(const SDL_Event& event);
    bool ApplyKey(SDL_Scancode scancode, bool pressed);
    bool ApplyFinger(const FingerCommand& command);
    void FinishFrame();
    void RaiseEvents();

    Tracked* FindActive(const FingerCommand& command);
    bool ChangedThisFrame(const FingerCommand& command) const;
    int FreeTouchIndex() const;
    Vector2 MousePosition(std::uint32_t windowId, int x, int y) const;
    Vector2 TouchPosition(float x, float y) const;

    std::uint64_t engineId;
    std::vector<Queued> queue;
    std::vector<Tracked> tracked;
    bool multiTouchEnabled = true;
    std::vector<Finger> published;
    std::bitset<SDL_NUM_SCANCODES> held, pressed, released;
    std::function<void(const std::string&)> textSink;
    std::vector<ScriptedInput::Step> script;
    std::size_t scriptCursor = 0;
    FingerEvent downEvent, setEvent, upEvent;
};

} // namespace engine
