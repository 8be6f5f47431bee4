#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite (or a plain rectangle without one) drawn in the element's rectangle, tinted by its
/// colour: stretched (Simple), nine-sliced by the sprite's border (Sliced) or partly filled
/// (Filled: a bar growing from one side, or a clock-hand sweep from the centre).
class Image final : public Graphic {
public:
    const char* TypeName() const override { return "Image"; }

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value);
    ImageType Type() const { return type; }
    void SetType(ImageType value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    /// Where a fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
    /// 1 right, 2 top, 3 left.
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    /// 0 (nothing) to 1 (all).
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    /// Sliced: draw the middle part too.
    bool FillCenter() const { return fillCenter; }
    void SetFillCenter(bool value);
    /// Simple and Filled: keep the sprite's proportions inside the rectangle.
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);

    /// Sizes the rectangle to the sprite's pixels (at 100 sprite pixels per unit), anchors together.
    void SetNativeSize();

    TexturePtr MainTexture() const override;

protected:
    void BuildMesh(UiMesh& out) override;

private:
    UiRect UvRect() const;
    UiRect DrawArea() const;
    void BuildSliced(UiMesh& out, const UiRect& area, const UiRect& uv) const;
    void BuildFilled(UiMesh& out, const UiRect& area, const UiRect& uv) const;
    void BuildRadial(UiMesh& out, const UiRect& area, const UiRect& uv) const;

    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool fillCenter = true;
    bool preserveAspect = false;
};

} // namespace engine
