#pragma once
#include <cstddef>
#include <vector>

#include "engine/app/Clock.h"

/// A recorded session's frame times, one per frame, never sleeping; 1/60 s a frame for a headless
/// recording (and past the end of the list).
class ReplayClock : public engine::Clock {
public:
    explicit ReplayClock(std::vector<double> frameTimes) : frameTimes(std::move(frameTimes)) {}
    double NextFrame() override { return next < frameTimes.size() ? frameTimes[next++] : 1.0 / 60.0; }

private:
    std::vector<double> frameTimes;
    std::size_t next = 0;
};
