#pragma once
#include <cstdint>
#include <optional>

/// Rumbles the first connected game controller while SDL's game controller subsystem runs (the
/// window back end starts it). Nothing happens in headless runs or without a controller.
class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    /// Both motors at `strength` (0 to 65535) for the given time; false when no controller rumbled.
    bool Rumble(std::uint16_t strength, std::uint32_t milliseconds);

private:
    // The controller this object opened, by SDL's instance id: a pointer would dangle once SDL shuts
    // the subsystem down and frees its controllers.
    std::optional<std::int32_t> openedId;
};
