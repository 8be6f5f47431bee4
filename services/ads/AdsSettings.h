#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ads/sdk/AdNetworkOptions.h"

/// The advertising settings asset ("Configs/AdsSettings" in resources/): the app's key at the ad
/// network, the ad units it starts, and how the simulated network behaves.
class AdsSettings {
public:
    static constexpr const char* AssetName = "Configs/AdsSettings";
    /// The cached asset; none when it is missing or broken (the error is in the log).
    static std::shared_ptr<AdsSettings> Instance();

    /// Eight lower-case hexadecimal characters; set per build in the asset.
    std::string appKey;
    std::vector<std::string> adUnits{"rewardedvideo", "interstitial", "banner"};
    AdNetworkOptions network;

    /// The `--ads` command-line text (see ParseAdsArgument) applied over the asset's network
    /// options, then given to the shared network. False with `error` set on a bad item; the
    /// network is then left as it was.
    static bool ApplyCommandLine(std::string_view text, std::string& error);
};
