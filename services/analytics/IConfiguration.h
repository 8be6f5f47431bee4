#pragma once
#include <functional>
#include <optional>
#include <string>

/// A source of the segment-dependent configuration (interstitial pacing, a tag).
class IConfiguration {
public:
    virtual ~IConfiguration() = default;

    /// The segment to report, or none.
    virtual std::optional<int> Mode() const = 0;
    virtual std::optional<int> InterstitialFrequency() const = 0;
    /// Seconds.
    virtual std::optional<int> InterstitialInterval() const = 0;
    virtual std::optional<std::string> Tag() const = 0;
    /// Brings the values up to date, then calls `onComplete` when it is given.
    virtual void Refresh(std::function<void()> onComplete) = 0;
    virtual std::string ToString() const = 0;
};
