/*
 * Passes a press on to the group above the button, which looks up the matching tab; without a
 * group the press does nothing.
 */
#include "framework/ui/UITabButton.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "framework/ui/UITabGroup.h"

namespace Corvid {

UITabGroup* UITabButton::tabGroup()
{
    if (!_tabGroup) _tabGroup = GetComponentInParent<UITabGroup>();
    return _tabGroup.Get();
}

void UITabButton::OnPressed()
{
    if (UITabGroup* group = tabGroup()) group->OnTabButtonPressed(this);
}

REFLECT_TYPE(UITabButton, engine::Component)
{
    type.Field("_tabGroup", &UITabButton::_tabGroup).Method("OnPressed", &UITabButton::OnPressed);
}

} // namespace Corvid
