/*
 * Keeps one tab showing out of a list of button and tab pairs. Awake hands the group to both
 * halves of each pair, Start then opens the first tab, and later presses arrive through
 * OnTabButtonPressed; both ways end in SwitchTab, which stores the choice and tells the buttons.
 */
#include "framework/ui/UITabGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "framework/ui/UITab.h"
#include "framework/ui/UITabButton.h"

namespace Corvid {

void UITabGroup::Awake()
{
    for (TabPair& pair : tabPairs) {
        if (UITabButton* button = pair.button.Get()) {
            button->SetTabGroup(this);
            button->DoSetup();
        }
        if (UITab* tab = pair.tab.Get()) {
            tab->SetTabGroup(this);
            tab->DoSetup();
        }
    }
}

void UITabGroup::SwitchTab(UITab* tab)
{
    activeTab = tab;
    for (TabPair& pair : tabPairs) {
        UITab* each = pair.tab.Get();
        if (!each) continue;
        const bool active = each == tab;
        const bool changed = active ? each->Show() : each->Hide();
        // The button hears of the change after its own tab has switched; a pair without a tab was
        // skipped above, so its button hears nothing.
        if (UITabButton* button = pair.button.Get()) button->OnTabChanged(active, changed);
    }
}

void UITabGroup::SwitchToFirstTab() { SwitchTab(tabPairs.empty() ? nullptr : tabPairs.front().tab.Get()); }

void UITabGroup::OnTabButtonPressed(UITabButton* button)
{
    for (TabPair& pair : tabPairs)
        if (pair.button.Get() == button) {
            // Only the first pair with this button counts; if its tab is empty, SwitchTab gets
            // null and hides the tabs.
            SwitchTab(pair.tab.Get());
            return;
        }
}

void UITabGroup::Reset()
{
    const std::vector<UITabButton*> buttons = GetGameObject()->GetComponentsInChildren<UITabButton>(true);
    const std::vector<UITab*> tabs = GetGameObject()->GetComponentsInChildren<UITab>(true);
    tabPairs.clear();
    // The shorter list sets the count: 3 buttons and 2 tabs give 2 pairs.
    for (std::size_t i = 0; i < std::min(buttons.size(), tabs.size()); ++i) tabPairs.push_back({buttons[i], tabs[i]});
}

REFLECT_VALUE_TYPE(UITabGroup::TabPair)
{
    type.Field("button", &UITabGroup::TabPair::button).Field("tab", &UITabGroup::TabPair::tab);
}

REFLECT_TYPE(UITabGroup, engine::Component)
{
    type.Field("tabPairs", &UITabGroup::tabPairs)
        .Field("activeTab", &UITabGroup::activeTab)
        .Method("SwitchTab", &UITabGroup::SwitchTab)
        .Method("SwitchToFirstTab", &UITabGroup::SwitchToFirstTab)
        .Method("OnTabButtonPressed", &UITabGroup::OnTabButtonPressed)
        .Method("Reset", &UITabGroup::Reset);
}

} // namespace Corvid
