/*
 * Computes a canvas's scale from the screen size and keeps it until the screen or a setting
 * changes.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float value)
{
    matchWidthOrHeight = Mathf::Clamp01(value);
    // No real screen is 0 wide, so the next ScaleFactor call computes again.
    cachedWidth = 0;
}

void CanvasScaler::SetReferenceResolution(Vector2 value)
{
    referenceResolution = value;
    cachedWidth = 0;
}

float CanvasScaler::ScaleFactor() const
{
    const int width = Screen::Width(), height = Screen::Height();
    if (width != cachedWidth || height != cachedHeight) {
        cachedScale = ScaleFactorFor({static_cast<float>(width), static_cast<float>(height)}, referenceResolution,
                                     matchWidthOrHeight);
        cachedWidth = width;
        cachedHeight = height;
    }
    return cachedScale;
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize, Vector2 reference, float match)
{
    // The logarithms below need positive ratios.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    const float logWidth = std::log2(screenSize.x / reference.x);
    const float logHeight = std::log2(screenSize.y / reference.y);
    // A 2160 by 1920 screen against 1080 by 1920 gives logarithms 1 and 0; match 0.5 blends them
    // to 0.5, a scale of about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match)));
}

} // namespace engine
