#pragma once
#include <cstdint>

namespace engine {

/// Frame and game time of the running engine. Game time is scaled by the time scale; unscaled and
/// real time are not. Inside a fixed step, DeltaTime answers the fixed step.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Game seconds since start (scaled).
    static double TimeSinceStart();
    /// Seconds since start, unscaled but capped per frame like the frame time.
    static double UnscaledTime();
    /// Clock seconds since start (virtual in headless runs).
    static double RealtimeSinceStartup();
    static double FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    /// The fixed physics step in game seconds (0.02 by default).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static int FrameCount();
    static std::uint64_t FixedStepCount();
    static bool InFixedTimeStep();
    /// Starts the fixed clock afresh at the current game time (call it between frames): the next
    /// fixed step comes a whole step of game time from now, whatever the frames before left over.
    /// Something that must play out the same whatever ran before it (a planned bot run) starts so.
    static void AlignFixedClock();
};

struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

} // namespace engine
