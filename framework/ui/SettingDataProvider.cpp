/*
 * Registers the static members of Settings with reflection and names that type as the source for
 * data bindings. The base class wraps what StaticType returns in a type description and supplies
 * no data object, so a binding path begins with a registered name such as "Gold".
 */
#include "framework/ui/SettingDataProvider.h"

#include "engine/reflect/Reflect.h"
#include "framework/persistence/Settings.h"

namespace Tandem {

// The settings as reflected statics, for bindings (the scrambled numbers as their plain values).
REFLECT_TYPE(Settings)
{
    // Entries with two accessors can be read and written; those with a getter alone, such as Gold,
    // Level, XP and DebugToolEnabled, are registered without a setter. Gold is changed through
    // AddGold and SpendGold, which take a plain double and wrap it in SecuredDouble before passing
    // it on. The unary plus turns each lambda into an ordinary function pointer.
    type.StaticProperty("MusicEnabled", &Settings::MusicEnabled, &Settings::SetMusicEnabled)
        .StaticProperty("SfxEnabled", &Settings::SfxEnabled, &Settings::SetSfxEnabled)
        .StaticProperty("VibrateEnabled", &Settings::VibrateEnabled, &Settings::SetVibrateEnabled)
        .StaticProperty("ScreenShakeEnabled", &Settings::ScreenShakeEnabled, &Settings::SetScreenShakeEnabled)
        .StaticProperty("ReduceFlashing", &Settings::ReduceFlashing, &Settings::SetReduceFlashing)
        .StaticProperty("MusicVolume", &Settings::MusicVolume, &Settings::SetMusicVolume)
        .StaticProperty("SfxVolume", &Settings::SfxVolume, &Settings::SetSfxVolume)
        .StaticProperty("PlayFirstTime", &Settings::PlayFirstTime, &Settings::SetPlayFirstTime)
        .StaticProperty("UserABTestingIndex", &Settings::UserABTestingIndex, &Settings::SetUserABTestingIndex)
        .StaticProperty("LastTimePlayed", &Settings::LastTimePlayed, &Settings::SetLastTimePlayed)
        .StaticProperty("Gold", [] { return Settings::Gold().Value(); })
        .StaticProperty("Level", [] { return Settings::Level().Value(); })
        .StaticProperty("XP", [] { return Settings::XP().Value(); })
        .StaticProperty("Taps", &Settings::Taps, &Settings::SetTaps)
        .StaticProperty("DebugToolEnabled", &Settings::DebugToolEnabled)
        .StaticProperty("PolicyChecked", &Settings::PolicyChecked, &Settings::SetPolicyChecked)
        .StaticProperty("PolicyAdsRestricted", &Settings::PolicyAdsRestricted, &Settings::SetPolicyAdsRestricted)
        .StaticMethod(
            "AddGold", +[](double amount) { Settings::AddGold(SecuredDouble(amount)); })
        .StaticMethod(
            "SpendGold", +[](double amount) { Settings::SpendGold(SecuredDouble(amount)); })
        .StaticMethod("LevelUp", &Settings::LevelUp);
}

// Yields the type described by the registration above, so a setting missing there is not among the
// members this provider describes.
const engine::TypeInfo* SettingDataProvider::StaticType() const { return engine::TypeOf<Settings>(); }

// The body is empty because the provider adds no reflected members to those of its base.
REFLECT_TYPE(SettingDataProvider, StaticDataProvider) {}

} // namespace Tandem
