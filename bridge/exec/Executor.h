#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// Hosts timed callbacks for code without a component of its own (the static ad and analytics
/// services). Every operation runs as a routine on this component and returns it; waits in game time
/// stretch with the time scale, waits in real time do not.
class Executor : public engine::Component {
public:
    Executor();
    const char* TypeName() const override { return "Executor"; }
    /// The first instance made (a later one takes over only once that one is gone).
    static Executor* Instance() { return instance.Get(); }

    /// Waits `delay` seconds, then runs `callback` when there is one.
    engine::RoutineHandle Delay(float delay, std::function<void()> callback, bool isRealtime);
    /// Runs func(period) at once and again after every `period` seconds, until stopped.
    engine::RoutineHandle ScheduleRepeat(std::function<void(float)> func, float period, bool realtime);
    /// Runs `func` every `period` seconds while the elapsed sum stays within `duration`, then
    /// `onComplete`.
    engine::RoutineHandle ScheduleRepeat(std::function<void()> func, float duration, float period, bool realtime,
                                         std::function<void()> onComplete);
    /// Runs `func` at once and after every `delay` seconds of game time, until stopped.
    engine::RoutineHandle RunUpdate(std::function<void()> func, float delay);
    /// Waits `delay` seconds of game time, runs `func` at the end of that frame; repeats until stopped.
    engine::RoutineHandle RunLateUpdate(std::function<void()> func, float delay);
    /// Every frame while elapsed <= duration: func(elapsed / duration); then `onComplete`.
    engine::RoutineHandle Run(std::function<void(float)> func, float duration, bool realtime,
                              std::function<void()> onComplete);
    /// Runs `func` once at the end of the current frame.
    engine::RoutineHandle ExecuteOnEndFrame(std::function<void()> func);

private:
    static inline engine::Ref<Executor> instance;
};
