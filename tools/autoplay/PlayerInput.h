#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/math/Vector.h"

/// One thing a player does, at a frame, in the terms of the game's own entry points: a tap or a
/// hold on the play area, the power-up button, the lost and won screens' buttons, the garage's
/// arrows, action and close buttons, a finger or the
/// back key as the window delivers them, and the start of a planned run (a level and a seed).
/// Bots, recordings and replays all go through Perform, so a replay does exactly what was done.
struct PlayerInput {
    enum class Kind {
        Tap,
        Hold,
        Powerup,
        WatchVideo,
        NoThanks,
        DeclineOffer,
        Next,
        Restart,
        Play,
        FingerDown,
        FingerMove,
        FingerUp,
        Back,
        Garage,
        GaragePrev,
        GarageNext,
        GarageAction,
        GarageClose,
    };

    /// Ticks done before this input; it acts just before tick `frame` runs.
    int frame = 0;
    Kind kind = Kind::Tap;
    int finger = 0;
    engine::Vector2 position{};
    /// Play: the level index and the seed the run starts from.
    int level = 0;
    std::uint64_t seed = 0;

    /// Through GameController, the HUD's power-up bar, the end screens (or the controller's Play
    /// when they are absent), the input system for fingers and keys, the engine's random generator.
    void Perform() const;

    static const char* KindName(Kind kind);
    static std::optional<Kind> KindNamed(const std::string& name);
};
