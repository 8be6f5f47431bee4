/*
 * Builds colour and opacity tweens for UI elements by handing the tween library a getter, a setter
 * and an end value. The lambdas hold the element by raw pointer, so each tween also names it as
 * its target to tie their lifetimes together.
 */
#include "engine/ui/UiTweens.h"

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

bool Usable(const Object* target)
{
    if (target) return true;
    Log::Warning("Tween: no UI element to tween");
    return false;
}

} // namespace

Tween UiTweens::GraphicColor(Graphic* graphic, Color to, float duration)
{
    // A null element is logged and answered with a default-constructed Tween, before any lambda
    // captures the pointer.
    if (!Usable(graphic)) return Tween();
    return Tweens::Value([graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); }, to,
                         duration)
        .SetTarget(graphic);
}

Tween UiTweens::GraphicFade(Graphic* graphic, float alpha, float duration)
{
    if (!Usable(graphic)) return Tween();
    return Tweens::Fade([graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); }, alpha,
                        duration)
        .SetTarget(graphic);
}

Tween UiTweens::GroupFade(CanvasGroup* group, float alpha, float duration)
{
    if (!Usable(group)) return Tween();
    return Tweens::Value([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, alpha, duration)
        .SetTarget(group);
}

} // namespace engine
