/*
 * Registers the configuration's enums and fields for reflection under the names given here, and
 * implements access to the loaded asset. Readers go through Values, which always has an object to
 * give, while Instance can answer null. The haptic rate is the exception among the values: it
 * passes straight through to HapticConfig and is not stored in the object.
 */
#include "bridge/config/GlobalConfig.h"

#include <algorithm>

#include "bridge/base/Global.h"
#include "bridge/base/HapticConfig.h"
#include "bridge/native/Utils.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"

// The strings are separate from the C++ enumerators, so renaming an enumerator leaves the
// registered name as it is.
REFLECT_ENUM(MapTheme)
{
    type.Value("City", MapTheme::City).Value("Forest", MapTheme::Forest).Value("Empty", MapTheme::Empty);
}

REFLECT_ENUM(GlobalConfig::ControlType)
{
    type.Value("Tap", GlobalConfig::ControlType::Tap).Value("Hold", GlobalConfig::ControlType::Hold);
}

REFLECT_ENUM(GlobalConfig::MyCarColorType)
{
    type.Value("Single", GlobalConfig::MyCarColorType::Single).Value("Multi", GlobalConfig::MyCarColorType::Multi);
}

REFLECT_TYPE(GlobalConfig)
{
    // Registered through its getter and setter because there is no member behind it; setting it on
    // any GlobalConfig object changes the rate for the whole process.
    type.Property("TapticRate", &GlobalConfig::TapticRate, &GlobalConfig::SetTapticRate)
        .Field("noAdsTitle", &GlobalConfig::noAdsTitle)
        .Field("noAdsMessage", &GlobalConfig::noAdsMessage)
        .Field("shareMessage", &GlobalConfig::shareMessage)
        .Field("shareTradeMark", &GlobalConfig::shareTradeMark)
        .Field("rateLevels", &GlobalConfig::rateLevels)
        .Field("rateTitle", &GlobalConfig::rateTitle)
        .Field("rateMessage", &GlobalConfig::rateMessage)
        .Field("rateButtonOk", &GlobalConfig::rateButtonOk)
        .Field("rateButtonLater", &GlobalConfig::rateButtonLater)
        .Field("controlType", &GlobalConfig::controlType)
        .Field("myCarColorType", &GlobalConfig::myCarColorType)
        .Field("focusCameraIndex", &GlobalConfig::focusCameraIndex)
        .Field("averageCarLength", &GlobalConfig::averageCarLength)
        .Field("enemyCarDistanceRandomness", &GlobalConfig::enemyCarDistanceRandomness)
        .Field("mapTheme", &GlobalConfig::mapTheme)
        .Field("levelWonCoins", &GlobalConfig::levelWonCoins)
        .Field("garagePrices", &GlobalConfig::garagePrices);
}

std::shared_ptr<GlobalConfig> GlobalConfig::Instance() { return engine::Resources::Load<GlobalConfig>("GlobalConfig"); }

std::shared_ptr<const GlobalConfig> GlobalConfig::Values()
{
    // Asked again on each call, so the defaults serve only while loading gives nothing.
    if (std::shared_ptr<GlobalConfig> config = Instance()) return config;
    // One const object shared by all callers, so nobody can alter the defaults by accident.
    static const auto defaults = std::make_shared<const GlobalConfig>();
    return defaults;
}

double GlobalConfig::TapticRate() const { return HapticConfig::TapticRate(); }

void GlobalConfig::SetTapticRate(double seconds) { HapticConfig::SetTapticRate(seconds); }

std::string GlobalConfig::ShareMessage() const
{
    // {0} is replaced by the store link; when formatting yields nothing, the message goes out
    // unformatted.
    auto text = engine::TryFormat(shareMessage, Global::AppStoreLink());
    return text ? *text : shareMessage;
}

bool GlobalConfig::CheckShowRate(int level) const
{
    // With the default levels 3, 10 and 30, level 10 opens the dialog and level 11 returns here.
    // Nothing records that a level has already asked, so a second call with 10 asks again.
    if (std::find(rateLevels.begin(), rateLevels.end(), level) == rateLevels.end()) return false;
    // The true that follows says only that the popup was requested, not what the player chose.
    Utils::ShowRatePopup(rateTitle, rateMessage, rateButtonOk, rateButtonLater);
    return true;
}
