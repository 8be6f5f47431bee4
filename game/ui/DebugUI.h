#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/TextSetter.h"

namespace engine {
class InputField;
}

class SpawnConfig;

/// The tester's panel: play a level, switch colour mode, theme and focus camera, hide the meter or
/// the waiting aura, shift the traffic speed.
class DebugUI : public engine::Component {
public:
    const char* TypeName() const override { return "DebugUI"; }

    engine::Ref<engine::InputField> playLevelInput;
    engine::Ref<Corvid::TextSetter> colorModeText;
    engine::Ref<Corvid::TextSetter> camButtonText;
    engine::Ref<Corvid::TextSetter> themeButtonText;
    engine::Ref<Corvid::TextSetter> enemySpdText;
    std::vector<std::shared_ptr<SpawnConfig>> spawnConfigs;

    void OnClosePressed();
    /// The level index a typed level number plays (1-based, white space and a sign allowed):
    /// anything that is not a number, 0 and negative numbers play the first level.
    static int LevelIndexOf(const std::string& typed);
    void OnPlayPressed();
    void SwitchColorType();
    void SwitchMapTheme();
    void SwitchCamera();
    void ToggleFever();
    void ToggleYellow();
    void ShiftEnemySpd(float f);
    /// Build step: the panel starts switched off.
    void PrepareForBuild();

    void Awake() override;

private:
    void ShowEnemySpeed();
};
