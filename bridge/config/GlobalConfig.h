#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bridge/config/MapTheme.h"
#include "kit/math/RangeFloat.h"

/// The global configuration asset ("GlobalConfig" in resources/): designer values read across the
/// game. The constructor gives the defaults; the asset overrides them.
class GlobalConfig {
public:
    enum class ControlType { Tap = 0, Hold = 1 };
    enum class MyCarColorType { Single = 0, Multi = 1 };

    /// The cached asset; none when it is missing or broken (the error is in the log).
    static std::shared_ptr<GlobalConfig> Instance();
    /// The values to read: the asset's, or the defaults when it is missing or broken. A change
    /// goes through Instance, so it reaches every reader.
    static std::shared_ptr<const GlobalConfig> Values();

    /// The haptic rate limit in seconds; the bridge reads it, the host message SetTapticRate sets it.
    double TapticRate() const;
    void SetTapticRate(double seconds);

    std::string noAdsTitle = "Whoops!";
    std::string noAdsMessage = "There is no ads available right now.\nPlease try again in a few seconds.";
    std::string shareMessage = "SHARE PLZ!";
    std::string shareTradeMark = "Glossa";
    std::vector<int> rateLevels{3, 10, 30};
    std::string rateTitle = "Enjoy The Game?";
    std::string rateMessage = "Please take a moment to rate it on the Play Store";
    std::string rateButtonOk = "OK";
    std::string rateButtonLater = "Later";
    ControlType controlType = ControlType::Tap;
    MyCarColorType myCarColorType = MyCarColorType::Single;
    int focusCameraIndex = 0;
    float averageCarLength = 1.25f;
    Corvid::RangeFloat enemyCarDistanceRandomness{0.25f, 0.75f};
    MapTheme mapTheme = MapTheme::City;
    /// Coins the won screen pays, once per level won.
    int levelWonCoins = 500;
    /// The garage's price of each lead-car model, in the order of the car list; the first is owned
    /// from the start. A model without a price here is not offered.
    std::vector<int> garagePrices{0, 1500, 3000, 5000, 8000, 12000};

    /// `shareMessage` with the store link as {0}.
    std::string ShareMessage() const;
    /// Opens the rate dialog when `level` (index + 1) is one of `rateLevels`, and says so.
    bool CheckShowRate(int level) const;
};
