#include "bridge/exec/MainThreadExecutor.h"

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

std::size_t MainThreadExecutor::PendingCount()
{
    std::lock_guard guard(Lock());
    return Pending().size();
}

void MainThreadExecutor::Update()
{
    std::function<void()> action;
    {
        std::lock_guard guard(Lock());
        if (Pending().empty()) return;
        action = std::move(Pending().front());
        Pending().pop_front();
    }
    if (action) engine::Guard::Run("MainThreadExecutor: a queued action", action);
}
