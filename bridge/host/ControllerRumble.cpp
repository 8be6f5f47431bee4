/*
 * Finds a controller, opens it and keeps it open between rumbles. Rumble looks the controller up
 * again by its stored id on each call, replaces it when it has been unplugged, and leaves the
 * closing to the destructor.
 */
#include "bridge/host/ControllerRumble.h"

#include <SDL.h>

ControllerRumble::~ControllerRumble()
{
    if (!openedId || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(*openedId)) SDL_GameControllerClose(pad);
}

bool ControllerRumble::Rumble(std::uint16_t strength, std::uint32_t milliseconds)
{
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        openedId.reset(); // SDL closed everything when it stopped
        return false;
    }
    SDL_GameController* pad = openedId ? SDL_GameControllerFromInstanceID(*openedId) : nullptr;
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    if (!pad) {
        openedId.reset();
        // Kept open: closing a controller stops its rumble.
        for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i)
            if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
        if (!pad) return false;
        // The loop's index shifts as controllers come and go; the instance id stays with this one
        // while it is connected.
        openedId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    }
    return SDL_GameControllerRumble(pad, strength, strength, milliseconds) == 0;
}
