/*
 * Collects window events, injected fingers and script steps in one queue and turns them into a
 * frame's input state in BeginFrame. The order there matters: last frame's changes are cleared,
 * due script steps join the queue, items are applied until one has to wait, the fingers are copied
 * to published, and handlers run last. Mouse, touch, Space and injected changes all go through
 * ApplyFinger, which works on tracked. Finger queries read published, while key queries read the
 * held, pressed and released bits directly.
 */
#include "engine/input/InputSystem.h"

#include <SDL_touch.h>
#include <SDL_video.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Exists for the side effect of its initialiser, which registers the system; the value itself is
// not read, hence maybe_unused.
[[maybe_unused]] const bool registered = SystemRegistry::Register<InputSystem>();

// Steps of a script fire when the clock reaches them; the virtual clock adds up 1/60 s steps, whose
// sum drifts a hair below round times like 1.5.
constexpr double ScriptTolerance = 1e-6;

Vector2 ScreenCentre() { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }

// operator[] on a bitset does no bounds check, so scancodes that come from callers or events are
// tested here before they index one.
bool ValidScancode(int scancode) { return scancode >= 0 && scancode < SDL_NUM_SCANCODES; }

} // namespace

// The id is kept to stamp the handles Subscribe gives out, so that Unsubscribe can tell another
// engine's handles apart.
InputSystem::InputSystem(Engine& engine) : engineId(engine.Id()) {}

InputSystem* InputSystem::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("Input: no engine is running");
        return nullptr;
    }
    return Engine::Current().System<InputSystem>();
}

// ---- feeding -----------------------------------------------------------------------------------

void InputSystem::HandleEvent(const SDL_Event& event)
{
    // Events are only stored here and take effect in BeginFrame, so the state stays the same for
    // the whole frame. The copy is enough for text too, as SDL2 keeps the typed characters inside
    // the event.
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: queue.emplace_back(event); break;
    default: break;
    }
}

void InputSystem::SetTextSink(std::function<void(const std::string&)> sink) { textSink = std::move(sink); }

void InputSystem::InjectFingerDown(int index, Vector2 screenPosition)
{
    // The two zeros are the touch and finger ids, which only Touch commands are matched by;
    // injected fingers are matched by index.
    queue.emplace_back(FingerCommand{FingerCommand::Phase::Down, Source::Injected, index, 0, 0, screenPosition});
}

void InputSystem::InjectFingerMove(int index, Vector2 screenPosition)
{
    queue.emplace_back(FingerCommand{FingerCommand::Phase::Move, Source::Injected, index, 0, 0, screenPosition});
}

void InputSystem::InjectFingerUp(int index, std::optional<Vector2> screenPosition)
{
    queue.emplace_back(FingerCommand{FingerCommand::Phase::Up, Source::Injected, index, 0, 0, screenPosition});
}

void InputSystem::SetScript(const ScriptedInput& value)
{
    // Steps() gives the steps in time order, which lets FeedScript walk them once with a cursor
    // that only moves forward.
    script = value.Steps();
    scriptCursor = 0;
}

// ---- the frame ---------------------------------------------------------------------------------

void InputSystem::BeginFrame()
{
    // Has to run before anything is applied: ChangedThisFrame reads the down and up flags, and
    // last frame's flags would make new items wait for nothing.
    StartFrame();
    // Due steps join behind whatever is queued already, including items held over from the last
    // frame.
    FeedScript();
    // Taken out first: the text sink may hand us more input while we apply.
    std::vector<Queued> pending;
    pending.swap(queue);
    // Stops at the first item that has to wait. With a down, an up and a move queued for one mouse
    // finger, the down is applied and the up refused, so applied ends at 1 and both the up and the
    // move stay for the next frame.
    std::size_t applied = 0;
    while (applied < pending.size() && Apply(pending[applied])) ++applied;
    // What is left goes to the front, ahead of input that arrived during the loop, so arrival
    // order holds across frames.
    queue.insert(queue.begin(), pending.begin() + static_cast<std::ptrdiff_t>(applied), pending.end());
    FinishFrame();
    RaiseEvents();
}

void InputSystem::StartFrame()
{
    // Fingers that came up were reported last frame; now they go.
    std::erase_if(tracked, [](const Tracked& t) { return t.finger.up; });
    // down lasts a single frame. lastScreenPosition is taken before this frame's moves are
    // applied, so its distance from screenPosition is the movement of this frame.
    for (Tracked& t : tracked) {
        t.finger.down = false;
        t.finger.lastScreenPosition = t.finger.screenPosition;
    }
    // held is left alone, since a key stays held until its up is applied.
    pressed.reset();
    released.reset();
}

void InputSystem::FeedScript()
{
    // The tolerance lets a step at 1.5 fire when the clock reads 1.4999995, instead of one frame
    // later.
    const double now = Time::RealtimeSinceStartup() + ScriptTolerance;
    // The steps are in time order, so the loop can stop at the first one not yet due. After a long
    // frame several steps may be fed at once; the queue then spreads a down and its up over two
    // frames.
    for (; scriptCursor < script.size() && script[scriptCursor].at <= now; ++scriptCursor) {
        const ScriptedInput::Step& step = script[scriptCursor];
        // A down needs a place, so a missing one becomes the centre as it is now; an up passes
        // none on and leaves the finger where it is.
        if (step.phase == ScriptedInput::Step::Phase::Down)
            InjectFingerDown(step.finger, step.position.value_or(ScreenCentre()));
        else
            InjectFingerUp(step.finger, step.position);
    }
}

void InputSystem::FinishFrame()
{
    // Runs after all moves of the frame, so isOverGui reflects the final position, unlike
    // startedOverGui, which was fixed at the down.
    const double now = Time::RealtimeSinceStartup();
    published.clear();
    for (Tracked& t : tracked) {
        Finger& f = t.finger;
        // A finger that came up is still published this once with set false; StartFrame drops it
        // next frame.
        f.set = !f.up;
        f.age = now - t.downAt;
        f.isOverGui = IsOverUi(f.screenPosition);
        published.push_back(f);
    }
    // tracked is in the order the fingers went down, while readers are promised index order.
    std::sort(published.begin(), published.end(), [](const Finger& a, const Finger& b) { return a.index < b.index; });
}

void InputSystem::RaiseEvents()
{
    // A copy: handlers may queue input or change subscriptions, never this frame's fingers.
    const std::vector<Finger> fingers = published;
    // All downs are raised before the sets, and all sets before the ups. A finger that went down
    // this frame raises both down and set; one that came up raises only up, because its set is
    // false.
    for (const Finger& f : fingers)
        if (f.down) downEvent.Raise(f, "finger-down");
    for (const Finger& f : fingers)
        if (f.set) setEvent.Raise(f, "finger-set");
    for (const Finger& f : fingers)
        if (f.up) upEvent.Raise(f, "finger-up");
}

// ---- applying ----------------------------------------------------------------------------------

bool InputSystem::Apply(const Queued& item)
{
    if (const auto* command = std::get_if<FingerCommand>(&item)) return ApplyFinger(*command);
    return ApplyEvent(std::get<SDL_Event>(item));
}

// True means the event is dealt with, even if it was ignored. False comes only from ApplyFinger or
// ApplyKey, so input that is not used cannot hold up the queue.
bool InputSystem::ApplyEvent(const SDL_Event& event)
{
    using Phase = FingerCommand::Phase;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches reach us as finger events; SDL's mouse copies of them would double them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
        const Phase phase = event.type == SDL_MOUSEBUTTONDOWN ? Phase::Down : Phase::Up;
        return ApplyFinger(
            {phase, Source::Mouse, 0, 0, 0, MousePosition(event.button.windowID, event.button.x, event.button.y)});
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
        // Motion also arrives with no button held; ApplyFinger then finds no active mouse finger
        // and drops it.
        return ApplyFinger({Phase::Move, Source::Mouse, 0, 0, 0,
                            MousePosition(event.motion.windowID, event.motion.x, event.motion.y)});
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // And the touch copies of mouse clicks, which SDL can be asked to make, are the mouse's.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
        const Phase phase = event.type == SDL_FINGERDOWN ? Phase::Down
                            : event.type == SDL_FINGERUP ? Phase::Up
                                                         : Phase::Move;
        // The index 0 is only a filler: ApplyFinger picks the real one on a down, and moves and
        // ups find their finger by the two ids.
        return ApplyFinger({phase, Source::Touch, 0, event.tfinger.touchId, event.tfinger.fingerId,
                            TouchPosition(event.tfinger.x, event.tfinger.y)});
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat) return true; // a held key is held already
        return ApplyKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
    case SDL_TEXTINPUT:
        // Called at the text's own place in the queue, so typed text keeps its order relative to
        // key presses.
        if (textSink) Guard::Run("Input: the text sink", [&] { textSink(event.text.text); });
        return true;
    default: return true;
    }
}

bool InputSystem::ApplyKey(SDL_Scancode scancode, bool down)
{
    // Counts as dealt with, since returning false would block the queue on a key that can never be
    // applied.
    if (!ValidScancode(scancode)) return true;
    // A key changes once per frame. If A is pressed and released between two frames, the press
    // sets pressed, the release finds that bit and waits, and the next frame applies it once
    // StartFrame has cleared the bit.
    if (down ? released[scancode] : pressed[scancode]) return false;
    // A down for a key already held, or an up for one not seen going down, changes nothing.
    if (held[scancode] == down) return true;

    if (scancode == SDL_SCANCODE_SPACE) {
        using Phase = FingerCommand::Phase;
        const FingerCommand tap{down ? Phase::Down : Phase::Up,
                                Source::Space,
                                0,
                                0,
                                0,
                                down ? std::optional<Vector2>(ScreenCentre()) : std::nullopt};
        // The key and its tap move together: both now or both next frame.
        if (ChangedThisFrame(tap)) return false;
        // ApplyFinger returns false only when ChangedThisFrame is true, which was just ruled out,
        // so the result can be dropped. If the mouse holds finger 0 the tap is ignored, yet the
        // key itself still registers below.
        ApplyFinger(tap);
    }
    held[scancode] = down;
    (down ? pressed : released)[scancode] = true;
    return true;
}

bool InputSystem::ApplyFinger(const FingerCommand& command)
{
    using Phase = FingerCommand::Phase;
    // Tested before anything is touched, so a refused command can be applied again unchanged next
    // frame.
    if (ChangedThisFrame(command)) return false;
    Tracked* active = FindActive(command);
    switch (command.phase) {
    case Phase::Down: {
        // Any held finger blocks the touch, the mouse's included, but one that came up this frame
        // does not.
        if (command.source == Source::Touch && !multiTouchEnabled &&
            std::any_of(tracked.begin(), tracked.end(), [](const Tracked& t) { return !t.finger.up; }))
            return true; // its move and up find no finger either
        const int index = command.source == Source::Touch ? FreeTouchIndex() : command.index;
        // Only an injected finger can bring a negative index here, as the other sources use 0 or a
        // free index from 1.
        if (index < 0) return true;
        // Another source holds this finger (the mouse and Space share finger 0): ignore.
        if (std::any_of(tracked.begin(), tracked.end(), [&](const Tracked& t) { return t.finger.index == index; }))
            return true;
        const Vector2 position = command.position.value_or(ScreenCentre());
        Tracked t{Finger{}, command.source, command.touchId, command.fingerId, Time::RealtimeSinceStartup()};
        t.finger.index = index;
        // All three start equal, so the first frame shows no movement.
        t.finger.screenPosition = t.finger.startScreenPosition = t.finger.lastScreenPosition = position;
        t.finger.down = true;
        t.finger.startedOverGui = IsOverUi(position);
        tracked.push_back(t);
        return true;
    }
    case Phase::Move:
        if (active && command.position) active->finger.screenPosition = *command.position;
        return true;
    case Phase::Up:
        if (!active) return true;
        if (command.position) active->finger.screenPosition = *command.position;
        // The finger stays in tracked with up set, so that this frame can still publish it and
        // raise its up event.
        active->finger.up = true;
        return true;
    }
    return true;
}

// The source is part of the match, so releasing Space cannot lift a finger 0 that the mouse put
// down. The pointer leads into tracked and is good only until that vector changes.
InputSystem::Tracked* InputSystem::FindActive(const FingerCommand& command)
{
    for (Tracked& t : tracked) {
        if (t.finger.up || t.source != command.source) continue;
        if (command.source == Source::Touch ? t.touchId == command.touchId && t.fingerId == command.fingerId
                                            : t.finger.index == command.index)
            return &t;
    }
    return nullptr;
}

bool InputSystem::ChangedThisFrame(const FingerCommand& command) const
{
    using Phase = FingerCommand::Phase;
    // Moves do not wait: several in one frame simply overwrite the position, and the last one
    // counts.
    if (command.phase == Phase::Move) return false;
    for (const Tracked& t : tracked) {
        // Outside touch, a down compares the index alone, whatever the source. When the mouse lets
        // go of finger 0 and Space goes down in the same frame, the Space down waits; otherwise
        // ApplyFinger would find index 0 still tracked and drop it. An up must match the source as
        // well, because one from another source has no effect and no reason to wait.
        const bool same = command.source == Source::Touch ? t.source == Source::Touch && t.touchId == command.touchId &&
                                                                t.fingerId == command.fingerId
                                                          : t.finger.index == command.index;
        if (!same) continue;
        // A finger that went down this frame comes up next frame; one that came up goes down again next frame.
        if (command.phase == Phase::Up && t.finger.down && t.source == command.source) return true;
        if (command.phase == Phase::Down && t.finger.up) return true;
    }
    return false;
}

int InputSystem::FreeTouchIndex() const
{
    // A finger that came up this frame keeps its index until the next StartFrame: with 1 just
    // lifted and 2 held, a new touch gets 3.
    for (int index = 1;; ++index)
        if (std::none_of(tracked.begin(), tracked.end(), [&](const Tracked& t) { return t.finger.index == index; }))
            return index;
}

Vector2 InputSystem::MousePosition(std::uint32_t windowId, int x, int y) const
{
    // Window coordinates are points and grow downwards; the screen is drawable pixels from the bottom
    // left. Without the window (synthetic events) points are taken as pixels.
    float scaleX = 1.0f, scaleY = 1.0f;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        // Avoids dividing by zero for a window without a size; the scale then stays 1.
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(Screen::Width()) / static_cast<float>(w);
            scaleY = static_cast<float>(Screen::Height()) / static_cast<float>(h);
        }
    }
    // With a 400x300 window on an 800x600 screen both scales are 2, so a click at (100, 50) lands
    // at (200, 500).
    return {static_cast<float>(x) * scaleX, static_cast<float>(Screen::Height()) - static_cast<float>(y) * scaleY};
}

Vector2 InputSystem::TouchPosition(float x, float y) const
{
    // SDL gives touch positions as fractions from 0 to 1 with y growing downwards, so y 0.25 on a
    // screen 600 high becomes 450.
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// ---- queries -----------------------------------------------------------------------------------

const Finger* InputSystem::GetFinger(int index) const
{
    // The pointer returned leads into published, which FinishFrame rebuilds, so it must not be
    // kept past the frame.
    for (const Finger& f : published)
        if (f.index == index) return &f;
    return nullptr;
}

bool InputSystem::Key(int scancode) const { return ValidScancode(scancode) && held[scancode]; }
bool InputSystem::KeyDown(int scancode) const { return ValidScancode(scancode) && pressed[scancode]; }
bool InputSystem::KeyUp(int scancode) const { return ValidScancode(scancode) && released[scancode]; }
bool InputSystem::BackPressed() const { return pressed[SDL_SCANCODE_ESCAPE] || pressed[SDL_SCANCODE_AC_BACK]; }

FingerHandle InputSystem::Subscribe(FingerPhase phase, FingerEvent::Handler handler)
{
    FingerEvent& event = phase == FingerPhase::Down ? downEvent : phase == FingerPhase::Set ? setEvent : upEvent;
    const std::uint64_t id = event.Add(std::move(handler));
    // An id of 0 from Add counts as no subscription and gives an empty handle.
    return id ? FingerHandle{engineId, phase, id} : FingerHandle{};
}

void InputSystem::Unsubscribe(FingerHandle& handle)
{
    // The engine is compared first, because an id from another engine could match a different
    // handler here. The handle is cleared either way.
    if (handle && handle.engineId == engineId) {
        FingerEvent& event = handle.phase == FingerPhase::Down  ? downEvent
                             : handle.phase == FingerPhase::Set ? setEvent
                                                                : upEvent;
        event.Remove(handle.id);
    }
    handle = FingerHandle{};
}

} // namespace engine
