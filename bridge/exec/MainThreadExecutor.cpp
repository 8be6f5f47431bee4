/*
 * Collects actions from any thread and runs them in Update. Queue appends to the pending list
 * directly, while QueueAfter parks an action in a waiting list until Update finds it due and moves
 * it over. Both lists and the run counters are static and guarded by one mutex, so actions can be
 * queued before a component exists and stay there until one updates.
 */
#include "bridge/exec/MainThreadExecutor.h"

#include <algorithm>

#include "engine/core/Guard.h"

MainThreadExecutor::MainThreadExecutor()
{
    if (!instance) instance = this;
}

std::mutex& MainThreadExecutor::Lock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& MainThreadExecutor::Pending()
{
    static std::deque<std::function<void()>> queue;
    return queue;
}

void MainThreadExecutor::Queue(std::function<void()> action)
{
    std::lock_guard guard(Lock());
    Pending().push_back(std::move(action));
}

std::vector<MainThreadExecutor::Timed>& MainThreadExecutor::Waiting()
{
    static std::vector<Timed> waiting;
    return waiting;
}

void MainThreadExecutor::QueueAfter(double seconds, std::function<void()> action)
{
    // A negative delay, or one that is not a number, counts as 0 and is due at the next Update.
    const auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds > 0.0 ? seconds : 0.0));
    std::lock_guard guard(Lock());
    Waiting().push_back({std::chrono::steady_clock::now() + delay, std::move(action)});
}

std::size_t MainThreadExecutor::PendingCount()
{
    // Leaves out the timed actions that are still waiting.
    std::lock_guard guard(Lock());
    return Pending().size();
}

std::uint64_t MainThreadExecutor::RunCount()
{
    std::lock_guard guard(Lock());
    return ran;
}

void MainThreadExecutor::LimitRuns(std::optional<std::uint64_t> limit)
{
    std::lock_guard guard(Lock());
    runLimit = limit;
}

void MainThreadExecutor::Update()
{
    std::function<void()> action;
    {
        std::lock_guard guard(Lock());
        if (!Waiting().empty()) {
            // The timed actions that are due join the queue in the order they were given.
            const auto now = std::chrono::steady_clock::now();
            // Moves the due actions behind the others and keeps the order within both groups: with
            // A and C due and B not, A B C becomes B A C, and A and C are queued. Among actions
            // due together, the order of queuing decides, not the due time.
            auto due = std::stable_partition(Waiting().begin(), Waiting().end(),
                                             [now](const Timed& timed) { return timed.due > now; });
            for (auto it = due; it != Waiting().end(); ++it) Pending().push_back(std::move(it->action));
            Waiting().erase(due, Waiting().end());
        }
        // Tested after the transfer, so timed actions still join the queue while the run limit
        // holds them back.
        if (Pending().empty() || (runLimit && ran >= *runLimit)) return;
        // Taken out here and run after the lock is released; an action that calls Queue would
        // otherwise lock the same mutex twice on one thread.
        action = std::move(Pending().front());
        Pending().pop_front();
        // Counted before the action runs, so RunCount called from inside it already includes it.
        ++ran;
    }
    // An empty action does nothing, yet it has been counted and has used up this frame's turn.
    if (action) engine::Guard::Run("MainThreadExecutor: a queued action", action);
}
