#include "engine/app/Clock.h"

#include <thread>

#include "engine/app/Application.h"

namespace engine {

RealClock::RealClock() : last(Steady::now()) { nextDeadline = last + FrameLength(); }

RealClock::Steady::duration RealClock::FrameLength()
{
    const int fps = Application::EffectiveFrameRate();
    if (fps != pacedRate) {
        // A new rate paces from the frame that just ended.
        const auto length = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / fps));
        nextDeadline += length - frameLength;
        frameLength = length;
        pacedRate = fps;
    }
    return frameLength;
}

double RealClock::NextFrame()
{
    const Steady::duration length = FrameLength();
    Steady::time_point now = Steady::now();
    if (!started) {
        // The first frame goes at once, as one frame's length: the player is waiting for it.
        started = true;
        nextDeadline = now + length;
        last = now;
        return std::chrono::duration<double>(length).count();
    }
    if (now < nextDeadline) {
        std::this_thread::sleep_until(nextDeadline);
        now = Steady::now();
    }
    // After a long stall, pace from now instead of racing to catch up.
    nextDeadline = now - nextDeadline > length * 4 ? now + length : nextDeadline + length;
    double seconds = std::chrono::duration<double>(now - last).count();
    last = now;
    return seconds;
}

} // namespace engine
