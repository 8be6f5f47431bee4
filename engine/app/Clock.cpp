#include "engine/app/Clock.h"

#include <thread>

namespace engine {

RealClock::RealClock(int targetFrameRate) : last(Steady::now())
{
    SetTargetFrameRate(targetFrameRate);
    nextDeadline = last + frameLength;
}

void RealClock::SetTargetFrameRate(int fps)
{
    frameLength =
        std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
}

double RealClock::NextFrame()
{
    Steady::time_point now = Steady::now();
    if (now < nextDeadline) {
        std::this_thread::sleep_until(nextDeadline);
        now = Steady::now();
    }
    // After a long stall, pace from now instead of racing to catch up.
    nextDeadline = now - nextDeadline > frameLength * 4 ? now + frameLength : nextDeadline + frameLength;
    double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    return seconds;
}

} // namespace engine
