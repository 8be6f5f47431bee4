#pragma once
#include <chrono>

namespace engine {

/// Where frame times come from.
class Clock {
public:
    virtual ~Clock() = default;
    /// Waits for the next frame when the clock paces itself, and answers the seconds it took.
    virtual double NextFrame() = 0;
};

/// Headless runs: every frame takes exactly 1/60 s (or the given step) and nothing sleeps, so runs
/// are fast and repeatable.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step(step) {}
    double NextFrame() override { return step; }

private:
    double step;
};

/// Windowed runs: the wall clock, sleeping to hold Application's target frame rate (a change takes
/// effect from the next frame). The first frame goes at once and counts as one frame's length.
class RealClock : public Clock {
public:
    RealClock();
    double NextFrame() override;

private:
    using Steady = std::chrono::steady_clock;
    /// Follows the application's rate; answers the length of a frame.
    Steady::duration FrameLength();

    bool started = false;
    int pacedRate = 0;
    Steady::duration frameLength{};
    Steady::time_point last;
    Steady::time_point nextDeadline;
};

/// In the browser: the page's animation frames pace the loop, so the clock only measures the time
/// between frames and never sleeps.
class MeasuredClock : public Clock {
public:
    MeasuredClock() : last(std::chrono::steady_clock::now()) {}
    double NextFrame() override
    {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        return seconds;
    }

private:
    std::chrono::steady_clock::time_point last;
};

} // namespace engine
