#pragma once
#include <functional>
#include <memory>

#include "services/analytics/IConfiguration.h"

/// Holds the active configuration and tags the user with it in analytics and the social service.
/// The running game does not call it: the ad pacing in use is the mediation facade's own.
class Configurator {
public:
    static constexpr int DefaultInterstitialFrequency = 1;
    static constexpr int DefaultInterstitialInterval = 120; // seconds
    static constexpr double NoInterstitialBonusForIncentivizedSeconds = 60.0;

    /// Created on first use, kept for the process.
    static Configurator& Instance();

    /// Starts with a new RemoteConfiguration.
    Configurator();

    const std::shared_ptr<IConfiguration>& Configuration() const { return configuration; }
    void SetConfiguration(std::shared_ptr<IConfiguration> value) { configuration = std::move(value); }

    void Apply(bool firstRun);
    /// Reports the tag and the segment name of `config`: as user properties "up_tag", "up_mode"
    /// and as the app event "Tag". Nothing when it has neither. `firstRun` has no effect.
    void Configure(const IConfiguration& config, bool firstRun);
    void Refresh(std::function<void()> onComplete);

private:
    std::shared_ptr<IConfiguration> configuration;
};
