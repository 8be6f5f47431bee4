#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Corvid {

class UITabGroup;

/// One page of a tab group: shown (its object active) while it is the group's active tab.
class UITab : public engine::Component {
public:
    const char* TypeName() const override { return "UITab"; }

    engine::Ref<UITabGroup> _tabGroup;
    bool isShowing = false;

    /// The group above it, found on first use.
    UITabGroup* tabGroup();
    void SetTabGroup(UITabGroup* group) { _tabGroup = group; }

    /// Each answers whether the visibility changed.
    bool Show();
    bool Hide();

    virtual void DoSetup() {}
    virtual void DoShow(bool changed);
    virtual void DoHide(bool changed);
};

} // namespace Corvid
