#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Opacity and interaction for a whole subtree: its alpha multiplies the alpha of every graphic
/// below it (groups below multiply in turn, unless they ignore their parents), `interactable` false
/// makes the controls below not react, and `blocksRaycasts` false lets pointers pass through.
class CanvasGroup final : public Component {
public:
    CanvasGroup() { groupsInput = true; }
    const char* TypeName() const override { return "CanvasGroup"; }

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

private:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace engine
