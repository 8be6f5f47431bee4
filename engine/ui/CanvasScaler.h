#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

/// Scales its canvas so that a layout made for the reference resolution fits the screen: the
/// scale matches the screen's width (0), its height (1) or a blend in between, blended in log
/// space so that 0.5 treats a screen twice as wide and half as tall as the reference like the
/// reference itself.
class CanvasScaler final : public Component {
public:
    const char* TypeName() const override { return "CanvasScaler"; }

    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value);
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value);

    /// The scale for the current screen.
    float ScaleFactor() const;
    static float ScaleFactorFor(Vector2 screenSize, Vector2 reference, float match);

private:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;
    // The layout asks many times a frame; the answer changes only with the screen or the settings.
    mutable int cachedWidth = 0;
    mutable int cachedHeight = 0;
    mutable float cachedScale = 1.0f;
};

} // namespace engine
