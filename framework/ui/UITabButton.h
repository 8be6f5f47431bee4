#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvid {

class UITabGroup;

/// The button that opens one tab of its group; bind a button's click to OnPressed.
class UITabButton : public engine::Component {
public:
    const char* TypeName() const override { return "UITabButton"; }

    engine::Ref<UITabGroup> _tabGroup;

    UITabGroup* tabGroup();
    void SetTabGroup(UITabGroup* group) { _tabGroup = group; }

    virtual void DoSetup() {}
    virtual void OnPressed();
    /// Its tab became active or inactive; `visibilityChanged` when the tab was shown or hidden by it.
    virtual void OnTabChanged(bool /*active*/, bool /*visibilityChanged*/) {}
};

} // namespace Corvid
