#pragma once

/// The haptic rate limit: the fewest seconds between two rate-limited vibrations of one kind.
/// GlobalConfig owns the designer's value and the host message SetTapticRate changes it; it lives
/// here because the bridge, below GlobalConfig, reads it.
class HapticConfig {
public:
    static constexpr double DefaultTapticRate = 0.5;
    static double TapticRate();
    static void SetTapticRate(double seconds);
};
