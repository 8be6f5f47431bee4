#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

/// The analytics services' per-app settings ("Configs/AnalyticsKeys" in resources/): ids, keys and
/// the attribution service's event tokens. Kept out of the code so that a build for another app or
/// another store changes data only.
class AnalyticsKeys {
public:
    struct LevelEventToken {
        int level = 0; // level number: index + 1
        std::string token;
    };

    static constexpr const char* AssetName = "Configs/AnalyticsKeys";
    /// The cached asset; none when it is missing or broken (the reason is in the log).
    static std::shared_ptr<AnalyticsKeys> Instance();

    std::string socialAppId;
    std::string gameKey;
    std::string secretKey;
    std::string attributionAppToken;
    std::string attributionEnvironment = "sandbox";
    std::vector<LevelEventToken> levelEventTokens;

    /// Level number → token; a level listed twice keeps its first token.
    std::map<int, std::string> LevelEventTokens() const;
};
