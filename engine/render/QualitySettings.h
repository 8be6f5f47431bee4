#pragma once
#include <string>
#include <vector>

namespace engine {

/// The graphics quality levels ("Low", "Medium", "High") and what each sets; reflected as statics
/// so data bindings can show them. Setting a level applies its shadow distance and shadow switch
/// to the renderer; the values can be changed one by one after.
class QualitySettings {
public:
    static const std::vector<std::string>& Names();
    /// The current level's index in Names(); "High" until set.
    static int GetQualityLevel();
    /// Out-of-range levels are clamped.
    static void SetQualityLevel(int level);
    static std::string CurrentName();

    /// Frames a screen refresh waits for each presented frame (0: none).
    static int VSyncCount();
    static void SetVSyncCount(int value);
    /// Multisample count the window asks for (0, 2, 4 or 8).
    static int AntiAliasing();
    static void SetAntiAliasing(int value);
    /// Whether lights cast shadows at all.
    static bool Shadows();
    static void SetShadows(bool value);
    /// Reads and writes the renderer's shadow distance.
    static float ShadowDistance();
    static void SetShadowDistance(float value);

    /// Back to the "High" level (tests).
    static void Reset();
};

} // namespace engine
