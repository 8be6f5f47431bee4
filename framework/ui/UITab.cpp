/*
 * Shows and hides one page by switching its object on or off, tells the caller whether that
 * changed anything, and finds the group above it on demand.
 */
#include "framework/ui/UITab.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "framework/ui/UITabGroup.h"

namespace Corvid {

UITabGroup* UITab::tabGroup()
{
    if (!_tabGroup) _tabGroup = GetComponentInParent<UITabGroup>();
    return _tabGroup.Get();
}

bool UITab::Show()
{
    const bool changed = !isShowing;
    // The hook runs even when nothing changed, and before isShowing is updated, so an override
    // still reads the old state.
    DoShow(changed);
    isShowing = true;
    return changed;
}

bool UITab::Hide()
{
    const bool changed = isShowing;
    DoHide(changed);
    isShowing = false;
    return changed;
}

void UITab::DoShow(bool) { GetGameObject()->SetActive(true); }
void UITab::DoHide(bool) { GetGameObject()->SetActive(false); }

REFLECT_TYPE(UITab, engine::Component)
{
    type.Field("_tabGroup", &UITab::_tabGroup)
        .Field("isShowing", &UITab::isShowing)
        .Method("Show", &UITab::Show)
        .Method("Hide", &UITab::Hide);
}

} // namespace Corvid
