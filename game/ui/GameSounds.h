#pragma once
#include <string>

/// The screens' sounds on the engine's synthesised clips, on the effects bus; the player's music
/// and effect switches mute the buses.
class GameSounds {
public:
    /// Mutes or unmutes the music and effects buses from the stored settings.
    static void ApplySettings();
    /// Plays a built-in clip once ("click", "pass", "nearmiss", "coin", "win", "lose").
    static void Play(const std::string& clip, float volume = 1.0f);
};
