#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvid {

class UITab;
class UITabButton;

/// Pages where one is shown at a time, each opened by its button.
class UITabGroup : public engine::Component {
public:
    const char* TypeName() const override { return "UITabGroup"; }

    struct TabPair {
        engine::Ref<UITabButton> button;
        engine::Ref<UITab> tab;
    };

    std::vector<TabPair> tabPairs;
    engine::Ref<UITab> activeTab;

    /// Shows `tab` and hides every other tab of the group (all of them when it is in no pair).
    void SwitchTab(UITab* tab);
    void SwitchToFirstTab();
    void OnTabButtonPressed(UITabButton* button);
    /// Pairs the buttons and tabs found below the group (inactive ones too) by position.
    void Reset();

    void Awake() override;
    void Start() override { SwitchToFirstTab(); }
};

} // namespace Corvid
