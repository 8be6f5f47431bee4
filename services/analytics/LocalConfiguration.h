#pragma once
#include <memory>

#include "services/analytics/IConfiguration.h"

/// The configuration built into the app: pacing defaults and the segment of the current user.
class LocalConfiguration : public IConfiguration {
public:
    /// Created on first use, kept for the process.
    static std::shared_ptr<LocalConfiguration> Instance();

    std::optional<int> Mode() const override;
    std::optional<int> InterstitialFrequency() const override { return 1; }
    std::optional<int> InterstitialInterval() const override { return 120; }
    std::optional<std::string> Tag() const override { return std::nullopt; }
    void Refresh(std::function<void()> onComplete) override;
    std::string ToString() const override;
};
