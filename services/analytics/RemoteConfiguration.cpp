/*
 * Stands in for a remote source with no values: lookups answer none, and refresh and fetch run
 * their callback before returning.
 */
#include "services/analytics/RemoteConfiguration.h"

#include "engine/log/Log.h"
#include "services/analytics/ConfigurationText.h"

std::shared_ptr<RemoteConfiguration> RemoteConfiguration::Instance()
{
    static auto instance = std::make_shared<RemoteConfiguration>();
    return instance;
}

std::optional<std::string> RemoteConfiguration::GetRemoteConfig(const std::string& /*name*/) { return std::nullopt; }

void RemoteConfiguration::Refresh(std::function<void()> onComplete)
{
    if (onComplete) onComplete();
}

// Both arguments of a fetch are optional in effect: the expiration is ignored and an empty
// callback is skipped.
void RemoteConfiguration::Fetch(int /*cacheExpiration*/, std::function<void()> callback)
{
    if (callback) callback();
}

// Logs an empty line while nothing is cached.
void RemoteConfiguration::LogCached() const { engine::Log::Info(cachedInfo.value_or("")); }

std::string RemoteConfiguration::ToString() const
{
    return configuration_detail::Describe("RemoteConfiguration", "Mode", *this);
}
