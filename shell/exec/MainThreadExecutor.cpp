/*
 * Runs queued actions one per Update, oldest first. The queue and its lock are static, so actions
 * can be queued before an instance exists and wait until one updates.
 */
#include "shell/exec/MainThreadExecutor.h"

#include <exception>

#include "engine/log/Log.h"

MainThreadExecutor::MainThreadExecutor()
{
    if (!instance) instance = this;
}

std::recursive_mutex& MainThreadExecutor::Lock()
{
    static std::recursive_mutex lock;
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

std::size_t MainThreadExecutor::PendingCount()
{
    std::lock_guard guard(Lock());
    return Pending().size();
}

void MainThreadExecutor::Update()
{
    // Held while the action runs, so other threads' Queue calls wait for it; being recursive, the
    // lock still lets the action itself queue more.
    std::lock_guard guard(Lock());
    if (Pending().empty()) return;
    std::function<void()> action = std::move(Pending().front());
    // Removed before it runs, so an action that throws is not repeated.
    Pending().pop_front();
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("MainThreadExecutor: a queued action failed: ") + e.what());
    }
}
