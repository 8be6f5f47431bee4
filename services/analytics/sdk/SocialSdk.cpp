#include "services/analytics/sdk/SocialSdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "bridge/exec/MainThreadExecutor.h"
#include "services/analytics/sdk/SdkJournal.h"

namespace {

struct SocialState {
    std::atomic<bool> initialized{false};
    // Bumped by every start and stop: a completion handler queued by an older start sees the change
    // and does not run.
    std::atomic<std::uint64_t> generation{0};
    std::atomic<double> startDelay{SocialSdk::DefaultStartDelaySeconds};
    std::mutex mutex;
    std::condition_variable_any wake;
    // Declared last: destroyed first, so the worker is stopped and joined before the rest goes.
    std::jthread worker;
};

SocialState& State()
{
    static SocialState state;
    return state;
}

void StopWorker(SocialState& state)
{
    if (!state.worker.joinable()) return;
    state.worker.request_stop();
    state.worker.join();
}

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
    auto delay = std::chrono::duration<double>(state.startDelay.load());
    state.worker = std::jthread(
        [&state, generation, file, appId, delay, onInitComplete = std::move(onInitComplete)](std::stop_token stop) {
            {
                std::unique_lock lock(state.mutex);
                state.wake.wait_for(lock, stop, delay, [] { return false; });
            }
            if (stop.stop_requested()) return;
            SdkJournal::Write(file, {JournalName, "init", appId, nullptr, nullptr});
            state.initialized = true;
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
