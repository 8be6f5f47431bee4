#pragma once
#include <string>

/// The game's sounds on the engine's synthesised clips, on the effects bus; the player's music
/// and effect switches mute the buses. The mix lives here: each clip has the volume it is played
/// at, so a near miss and a chain ring out over the sends, coins and buttons of ordinary play.
class GameSounds {
public:
    /// Mutes or unmutes the music and effects buses from the stored settings.
    static void ApplySettings();
    /// Plays a clip once at its volume in the mix (times `volume`): a built-in one ("click", "pass",
    /// "chain1" to "chain8", "nearmiss", "coin", "tick", "crash", "win", "lose") or the game's own
    /// "send" (a short engine rev).
    static void Play(const std::string& clip, float volume = 1.0f);
    /// The sound of a car clearing its crossing: "pass" alone, and for a chain a ding one step
    /// higher for each car ahead of it (`consecutive`), up to the highest step.
    static void PlayPass(int consecutive);
    static std::string PassClip(int consecutive);
    /// The volume a clip is played at (1 for a clip the mix does not list).
    static float MixVolume(const std::string& clip);
};
