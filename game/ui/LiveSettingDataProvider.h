#pragma once
#include "framework/ui/SettingDataProvider.h"

/// The stored settings for bindings, like SettingDataProvider, but it tells its binders when the
/// game flips a switch, so every widget showing a setting follows at once (the HUD's vibration
/// button and the settings popup's switch show the same value).
class LiveSettingDataProvider : public Tandem::SettingDataProvider {
public:
    const char* TypeName() const override { return "LiveSettingDataProvider"; }

    /// Tells every enabled provider's binders that a setting changed.
    static void Announce();

    void OnEnable() override;
    void OnDisable() override;
};
