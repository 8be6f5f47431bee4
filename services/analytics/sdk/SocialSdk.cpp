#include "services/analytics/sdk/SocialSdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "bridge/exec/MainThreadExecutor.h"
#include "engine/app/Platform.h"
#include "services/analytics/sdk/SdkJournal.h"

namespace {

struct SocialState {
    std::atomic<bool> initialized{false};
    // Bumped by every start and stop: a completion handler queued by an older start sees the change
    // and does not run.
    std::atomic<std::uint64_t> generation{0};
    std::atomic<double> startDelay{SocialSdk::DefaultStartDelaySeconds};
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false; // with the mutex
    std::thread worker;
    // The worker is stopped and joined before the rest goes.
    ~SocialState();
};

SocialState& State()
{
    static SocialState state;
    return state;
}

void StopWorker(SocialState& state)
{
    if (!state.worker.joinable()) return;
    {
        std::lock_guard lock(state.mutex);
        state.stopping = true;
    }
    state.wake.notify_all();
    state.worker.join();
    state.stopping = false;
}

SocialState::~SocialState() { StopWorker(*this); }

void Record(const std::string& call, std::optional<std::string> name, nlohmann::ordered_json value,
            nlohmann::ordered_json parameters)
{
    SdkJournal::Write(SdkJournal::FileFor(SocialSdk::JournalName),
                      {SocialSdk::JournalName, call, std::move(name), std::move(value), std::move(parameters)});
}

} // namespace

void SocialSdk::Init(const std::string& appId, std::function<void()> onInitComplete)
{
    SocialState& state = State();
    StopWorker(state);
    state.initialized = false;
    std::uint64_t generation = ++state.generation;
    // The data directory is read here, on the main thread; the worker only writes.
    std::filesystem::path file = SdkJournal::FileFor(JournalName);
    const double delay = state.startDelay.load();
    // Starting finishes after the delay: on a thread of its own, or in the main loop where the
    // platform has no threads. Either way a newer start or a stop in between cancels it.
    auto finish = [&state, generation, file, appId] {
        if (state.generation != generation) return false;
        SdkJournal::Write(file, {JournalName, "init", appId, nullptr, nullptr});
        state.initialized = true;
        return true;
    };
    if constexpr (!engine::Platform::HasThreads) {
        // Without a delay (headless runs) it finishes at once, its completion queued as a thread's is.
        if (delay <= 0.0) {
            finish();
            MainThreadExecutor::Queue([&state, generation, onInitComplete = std::move(onInitComplete)] {
                if (state.generation == generation && onInitComplete) onInitComplete();
            });
            return;
        }
        MainThreadExecutor::QueueAfter(delay, [&state, generation, finish, onInitComplete = std::move(onInitComplete)] {
            if (finish() && onInitComplete) onInitComplete();
        });
        return;
    }
    state.worker = std::thread([&state, generation, delay, finish, onInitComplete = std::move(onInitComplete)] {
        {
            std::unique_lock lock(state.mutex);
            state.wake.wait_for(lock, std::chrono::duration<double>(delay), [&state] { return state.stopping; });
            if (state.stopping) return;
        }
        if (!finish()) return;
        MainThreadExecutor::Queue([&state, generation, onInitComplete] {
            if (state.generation == generation && onInitComplete) onInitComplete();
        });
    });
}

bool SocialSdk::IsInitialized() { return State().initialized; }

void SocialSdk::Shutdown()
{
    SocialState& state = State();
    StopWorker(state);
    ++state.generation;
    state.initialized = false;
}

void SocialSdk::SetStartDelay(double seconds) { State().startDelay = seconds > 0.0 ? seconds : 0.0; }

void SocialSdk::ActivateApp() { Record("activateApp", std::nullopt, nullptr, nullptr); }

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    Record("logEvent", name, valueToSum ? nlohmann::ordered_json(*valueToSum) : nlohmann::ordered_json(),
           parameters.empty() ? nlohmann::ordered_json() : params);
}

void SocialSdk::SetUserId(const std::string& id) { Record("setUserId", id, nullptr, nullptr); }

void SocialSdk::SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) params[key] = value;
    Record("setUserProperties", std::nullopt, nullptr, params);
}
