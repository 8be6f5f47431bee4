#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, FixedStep, Other };

/// One started routine, shared by the scheduler and the handles to it.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<ObjectLifeline> ownerLife;
    RoutineWait wait = RoutineWait::None;
    double until = 0.0; // Seconds / RealSeconds
    int frame = 0;      // frame of the suspension (NextFrame, EndOfFrame)
    std::uint64_t fixedStep = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited; // Other: the routine waited for
    std::weak_ptr<RoutineState> parent;    // set when started as a child
    std::vector<std::weak_ptr<RoutineState>> children;
    bool suspendedAtEnd = false; // suspended during the end-of-frame pass
    bool running = false;        // inside a resume right now
    bool done = false;
    bool stopped = false;
};

/// Resumes routines at the points of the frame they wait for: after the fixed step, after Update,
/// and at the end of the frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine, runs it up to its first wait and keeps it when it has not finished.
    RoutineHandle Start(Component* owner, Routine routine, const std::shared_ptr<RoutineState>& parent = nullptr);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(const Component* owner);

    void ResumeFixedStep();
    void ResumeUpdate();
    void ResumeEndOfFrame();
    std::size_t RunningCount() const;
    bool InEndOfFramePass() const { return phase == Phase::EndOfFrame && inPass; }

private:
    enum class Phase { Fixed, Update, EndOfFrame };
    void ResumePhase(Phase phase);
    bool Ready(const RoutineState& state, Phase phase) const;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    std::vector<std::shared_ptr<RoutineState>> routines;
    Phase phase = Phase::Update;
    bool inPass = false;
    bool hasFinished = false;
};

} // namespace engine
