#pragma once
#include <string>

/// The game's sounds on the engine's synthesised clips, on the effects bus; the player's music
/// and effect switches mute the buses.
class GameSounds {
public:
    /// Mutes or unmutes the music and effects buses from the stored settings.
    static void ApplySettings();
    /// Plays a clip once: a built-in one ("click", "pass", "nearmiss", "coin", "crash", "win",
    /// "lose") or the game's own "send" (a short engine rev).
    static void Play(const std::string& clip, float volume = 1.0f);
};
