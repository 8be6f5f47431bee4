#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

/// Stand-in for the social service's SDK: app events, app activation, user id and user properties.
/// Starting finishes on the SDK's own thread after a short delay; the completion handler then
/// arrives on the main thread through MainThreadExecutor, as with the real SDK. Every call is
/// written to <data dir>/analytics/social.jsonl.
class SocialSdk {
public:
    /// Text keys with values of any kind, in the order given.
    using Parameters = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

    static constexpr const char* JournalName = "social";
    static constexpr double DefaultStartDelaySeconds = 0.1;

    /// Starts the SDK; `onInitComplete` runs on the main thread once it has started. Starting
    /// again first stops the earlier start.
    static void Init(const std::string& appId, std::function<void()> onInitComplete);
    static bool IsInitialized();
    /// Stops a start still under way (its handler never runs) and forgets the started state.
    static void Shutdown();
    /// Real seconds the start takes; for tests and slow-network simulation.
    static void SetStartDelay(double seconds);

    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Parameters& parameters);
    static void SetUserId(const std::string& id);
    static void SetUserProperties(const std::vector<std::pair<std::string, std::string>>& properties);
};
