/*
 * Answers questions about this frame's input by fetching the current engine's InputSystem on each
 * call and reading its state. Without a system the answers are neutral: no fingers, no keys, and
 * multi-touch on.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {

const std::vector<Finger>& Input::Fingers()
{
    // Handed out by reference when there is no system, so it has to outlive the call.
    static const std::vector<Finger> none;
    const InputSystem* system = InputSystem::Current();
    return system ? system->Fingers() : none;
}

const Finger* Input::GetFinger(int index)
{
    const InputSystem* system = InputSystem::Current();
    return system ? system->GetFinger(index) : nullptr;
}

bool Input::GetKey(int scancode)
{
    const InputSystem* system = InputSystem::Current();
    return system && system->Key(scancode);
}

bool Input::GetKeyDown(int scancode)
{
    const InputSystem* system = InputSystem::Current();
    return system && system->KeyDown(scancode);
}

bool Input::GetKeyUp(int scancode)
{
    const InputSystem* system = InputSystem::Current();
    return system && system->KeyUp(scancode);
}

bool Input::BackPressed()
{
    const InputSystem* system = InputSystem::Current();
    return system && system->BackPressed();
}

bool Input::MultiTouchEnabled()
{
    const InputSystem* system = InputSystem::Current();
    // True without a system, which matches the value InputSystem starts with.
    return !system || system->MultiTouchEnabled();
}

void Input::SetMultiTouchEnabled(bool value)
{
    if (InputSystem* system = InputSystem::Current()) system->SetMultiTouchEnabled(value);
}

} // namespace engine
