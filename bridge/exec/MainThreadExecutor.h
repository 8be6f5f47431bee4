#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// The one place where work crosses from another thread (SDK callbacks) to the main thread: queued
/// actions run one per frame, in arrival order.
class MainThreadExecutor : public engine::Component {
public:
    MainThreadExecutor();
    const char* TypeName() const override { return "MainThreadExecutor"; }

    /// The first instance made (a later one takes over only once that one is gone).
    static MainThreadExecutor* Instance() { return instance.Get(); }
    /// Appends an action; callable from any thread, also from inside a running action.
    static void Queue(std::function<void()> action);
    /// Appends an action once `seconds` of clock time have passed (for work that waits on a thread
    /// of its own where the platform has threads, and in the main loop where it has none).
    static void QueueAfter(double seconds, std::function<void()> action);
    static std::size_t PendingCount();
    /// Actions run so far, since the process started.
    static std::uint64_t RunCount();
    /// While set, actions run only until RunCount reaches it: a replay holds each one back to the
    /// frame it ran in when recorded, however soon its thread answers. None runs them as they come.
    static void LimitRuns(std::optional<std::uint64_t> limit);

    void Update() override;

private:
    // Held only to take an action out or put one in, never while an action runs: an SDK thread
    // queuing meanwhile never waits on the action, and an action may wait on that thread.
    static std::mutex& Lock();
    static std::deque<std::function<void()>>& Pending();
    struct Timed {
        std::chrono::steady_clock::time_point due;
        std::function<void()> action;
    };
    static std::vector<Timed>& Waiting();
    // With the lock.
    static inline std::uint64_t ran = 0;
    static inline std::optional<std::uint64_t> runLimit;
    static inline engine::Ref<MainThreadExecutor> instance;
};
