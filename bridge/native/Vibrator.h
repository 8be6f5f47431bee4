#pragma once
#include <cstdint>

/// Haptics: each operation asks the host app for one vibration of a fixed length. None checks the
/// player's vibration setting; callers do. PaintCube and DropCube are rate-limited on the wall clock
/// by HapticConfig::TapticRate, each on its own.
class Vibrator {
public:
    /// Wall-clock seconds (TimeUtils) of the last rate-limited vibration of each kind; 0 at start.
    static inline double lastPaintTs = 0.0;
    static inline double lastDropTs = 0.0;

    static void Pass() { Vibrate(25); }
    static void Crash() { Vibrate(45); }
    static void GearIncredible() { Vibrate(75); }
    static void PaintCube();
    static void DropCube();
    static void Select() { Vibrate(50); }
    static void Peek() { Vibrate(45); }
    static void Pop() { Vibrate(75); }
    static void Success() { Vibrate(45); }
    static void Cancel() { Vibrate(60); }
    static void Fail() { Vibrate(75); }

    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(std::int64_t milliseconds, int amplitude);

private:
    static void RateLimited(double& last, std::int64_t milliseconds);
};
