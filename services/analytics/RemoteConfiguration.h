#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/analytics/IConfiguration.h"

/// The configuration from the remote-configuration service. This build has no such service: the
/// source holds no values and answers every refresh and fetch at once.
class RemoteConfiguration : public IConfiguration {
public:
    static constexpr int RemoteConfigCacheExpirationSeconds = 3600;

    /// Created on first use, kept for the process.
    static std::shared_ptr<RemoteConfiguration> Instance();

    static bool IsDeveloperMode() { return isDeveloperMode; }
    static void SetIsDeveloperMode(bool value) { isDeveloperMode = value; }
    // With no service behind it there is nothing to re-fetch and no default to install.
    static void CheckRefetch() {}
    static void SetDefaults() {}
    static std::optional<std::string> GetRemoteConfig(const std::string& name);

    /// What the service last delivered, as text; never set without a service.
    const std::optional<std::string>& CachedInfo() const { return cachedInfo; }

    std::optional<int> Mode() const override { return std::nullopt; }
    std::optional<int> InterstitialFrequency() const override { return std::nullopt; }
    std::optional<int> InterstitialInterval() const override { return std::nullopt; }
    std::optional<std::string> Tag() const override { return tag; }
    void Refresh(std::function<void()> onComplete) override;
    void Fetch(int cacheExpiration, std::function<void()> callback);
    void LogCached() const;
    std::string ToString() const override;

private:
    static inline bool isDeveloperMode = false;
    // Read-only: a service would fill them.
    std::optional<std::string> tag;
    std::optional<std::string> cachedInfo;
};
