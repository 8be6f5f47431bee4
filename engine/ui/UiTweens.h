#pragma once
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;

/// Tween shortcuts for UI elements (images, labels and opacity groups). Each targets its element,
/// so it stops silently when the element is destroyed; fades change only the alpha.
class UiTweens {
public:
    static Tween GraphicColor(Graphic* graphic, Color to, float duration);
    static Tween GraphicFade(Graphic* graphic, float alpha, float duration);
    static Tween GroupFade(CanvasGroup* group, float alpha, float duration);
};

} // namespace engine
