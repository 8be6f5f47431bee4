#pragma once
#include <cstdint>
#include <string>
#include <string_view>

/// How the simulated ad network behaves: fill rate, latency, error codes, the shown ads' timing and
/// the reward. Defaults here; the ads settings asset and the command line change them.
struct AdNetworkOptions {
    /// Chance (0 to 1) that a load request gets an ad.
    float fillRate = 1.0f;
    /// Seconds from a load request to its answer.
    float latency = 1.0f;
    /// Loads answer at once and full-screen ads complete at once, nothing drawn (headless runs, the bot).
    bool instant = false;
    /// Load failure: no ad to fill the request.
    std::int32_t noFillErrorCode = 508;
    /// Show failure: no ad ready, or nowhere to show it.
    std::int32_t notReadyErrorCode = 509;
    /// Any request before the network was started with a valid app key, or for a unit it was not started with.
    std::int32_t notStartedErrorCode = 510;
    float interstitialCloseDelay = 3.0f;
    float rewardedDuration = 5.0f;
    std::string rewardName = "Reward";
    std::int32_t rewardAmount = 1;
    /// Seed of the fill decisions, so runs repeat.
    std::uint32_t seed = 1;
};

/// Applies the `--ads` text to `options`: comma-separated items, each `key=value` or a bare flag:
///   fill=F         fill rate, 0 to 1
///   latency=S      seconds, 0 to 60
///   instant        the same as instant=1; instant=0 turns it off
///   error=N        load failure code (32-bit integer)
///   show-error=N   show failure code
///   seed=N         seed of the fill decisions (0 to 4294967295)
/// Spaces around items and values are ignored; an empty text changes nothing. On a bad item the
/// answer is false, `error` says which item and why, and `options` is left as it was.
bool ParseAdsArgument(std::string_view text, AdNetworkOptions& options, std::string& error);
