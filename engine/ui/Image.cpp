/*
 * Builds the geometry that shows a sprite whole, in nine slices or partly filled. BuildMesh gets
 * the target rectangle from DrawArea and the matching part of the texture from UvRect, then hands
 * both to the builder for the image's type. The setters only store a value and mark the geometry
 * dirty, so several changes in a row cost one rebuild at the next PrepareMesh.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Sprite pixels per UI unit at which a sprite shows at its native size.
constexpr float ReferencePixelsPerUnit = 100.0f;

// Maps the unit square onto the rectangle: (0, 0) is its minimum corner and (1, 1) its maximum.
Vector2 Lerp2(const UiRect& r, Vector2 t) { return r.min + Vector2::Scale(r.size, t); }

} // namespace

void Image::SetSprite(SpritePtr value)
{
    sprite = std::move(value);
    SetVerticesDirty();
}

void Image::SetType(ImageType value)
{
    type = value;
    SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod value)
{
    fillMethod = value;
    SetVerticesDirty();
}

void Image::SetFillOrigin(int value)
{
    fillOrigin = value;
    SetVerticesDirty();
}

void Image::SetFillClockwise(bool value)
{
    fillClockwise = value;
    SetVerticesDirty();
}

void Image::SetFillAmount(float value)
{
    value = Mathf::Clamp01(value);
    // Compared after clamping, so setting 1.5 on a full image does not cause a rebuild.
    if (value == fillAmount) return;
    fillAmount = value;
    SetVerticesDirty();
}

void Image::SetFillCenter(bool value)
{
    fillCenter = value;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value)
{
    preserveAspect = value;
    SetVerticesDirty();
}

TexturePtr Image::MainTexture() const { return sprite ? sprite->texture : nullptr; }

void Image::SetNativeSize()
{
    if (!sprite) return;
    RectTransform* rt = GetRectTransform();
    // A sprite 200 pixels wide at 50 pixels per unit becomes 400 UI units wide. A pixelsPerUnit of
    // zero or less counts as 100, which also avoids dividing by zero.
    const float unitsPerPixel =
        ReferencePixelsPerUnit / (sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f);
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite->size * unitsPerPixel);
}

UiRect Image::UvRect() const
{
    // Without a usable texture size the whole 0 to 1 range is returned, and the division below is
    // not reached.
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0)
        return {{0, 0}, {1, 1}};
    const Vector2 texSize{static_cast<float>(sprite->texture->width), static_cast<float>(sprite->texture->height)};
    // A 64 by 32 sprite at (128, 0) in a 256 by 128 texture gives minimum (0.5, 0) and size (0.25,
    // 0.25).
    return {{sprite->rectMin.x / texSize.x, sprite->rectMin.y / texSize.y},
            {sprite->size.x / texSize.x, sprite->size.y / texSize.y}};
}

UiRect Image::DrawArea() const
{
    UiRect area = GetRectTransform()->Rect();
    // Sliced images use the full rectangle even with preserveAspect set. The size checks guard the
    // divisions below.
    if (!preserveAspect || !sprite || type == ImageType::Sliced || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f ||
        area.Height() <= 0.0f)
        return area;
    const Vector2 pivot = GetRectTransform()->Pivot();
    const float spriteAspect = sprite->size.x / sprite->size.y;
    // The side that is too long shrinks, and the pivot decides where the spare room goes. A 200 by
    // 100 area with a square sprite becomes 100 wide, and a pivot x of 0.5 moves its left edge by
    // 50.
    if (area.Width() / area.Height() > spriteAspect) {
        const float width = area.Height() * spriteAspect;
        area.min.x += (area.Width() - width) * pivot.x;
        area.size.x = width;
    } else {
        const float height = area.Width() / spriteAspect;
        area.min.y += (area.Height() - height) * pivot.y;
        area.size.y = height;
    }
    return area;
}

void Image::BuildMesh(UiMesh& out)
{
    const UiRect area = DrawArea();
    const UiRect uv = UvRect();
    switch (type) {
    case ImageType::Simple: out.AddRect(area, uv, GetColor()); break;
    case ImageType::Sliced: BuildSliced(out, area, uv); break;
    case ImageType::Filled: BuildFilled(out, area, uv); break;
    }
}

void Image::BuildSliced(UiMesh& out, const UiRect& area, const UiRect& uv) const
{
    const Vector4 border = sprite ? sprite->border : Vector4{};
    // With no sprite, an empty one or no borders there is nothing to slice, so one plain rectangle
    // is drawn.
    if (!sprite || sprite->size.x <= 0.0f || sprite->size.y <= 0.0f || border == Vector4{}) {
        out.AddRect(area, uv, GetColor());
        return;
    }
    const float unitsPerPixel =
        ReferencePixelsPerUnit / (sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f);
    // The border holds left, bottom, right and top in x, y, z and w, measured in sprite pixels.
    float left = border.x * unitsPerPixel, bottom = border.y * unitsPerPixel;
    float right = border.z * unitsPerPixel, top = border.w * unitsPerPixel;
    // A rectangle smaller than its borders squeezes them in proportion.
    if (left + right > area.Width() && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width.
        const float k = area.Width() / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > area.Height() && bottom + top > 0.0f) {
        const float k = area.Height() / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {area.XMin(), area.XMin() + left, area.XMax() - right, area.XMax()};
    const float ys[4] = {area.YMin(), area.YMin() + bottom, area.YMax() - top, area.YMax()};
    // The texture cuts use the border in sprite pixels, not the squeezed sizes, so a squeezed
    // corner still shows its whole picture. A left border of 10 on a sprite 100 wide cuts at a
    // tenth of the texture range.
    const float us[4] = {uv.XMin(), uv.XMin() + uv.Width() * border.x / sprite->size.x,
                         uv.XMax() - uv.Width() * border.z / sprite->size.x, uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + uv.Height() * border.y / sprite->size.y,
                         uv.YMax() - uv.Height() * border.w / sprite->size.y, uv.YMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Only the middle cell is left out, which keeps the frame.
            if (row == 1 && column == 1 && !fillCenter) continue;
            out.AddRect(UiRect::FromMinMax({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}),
                        UiRect::FromMinMax({us[column], vs[row]}, {us[column + 1], vs[row + 1]}), GetColor());
        }
    }
}

void Image::BuildFilled(UiMesh& out, const UiRect& area, const UiRect& uv) const
{
    if (fillAmount <= 0.0f) return;
    UiRect part = area, partUv = uv;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // The rectangle and its texture range are cut by the same fraction, so the sprite is
        // uncovered rather than squashed.
        part.size.x *= fillAmount;
        partUv.size.x *= fillAmount;
        // Origin 1 fills from the right edge: an area from 0 to 200 at 0.25 draws 150 to 200.
        // Other origins fill from the left.
        if (fillOrigin == 1) {
            part.min.x = area.XMax() - part.size.x;
            partUv.min.x = uv.XMax() - partUv.size.x;
        }
        out.AddRect(part, partUv, GetColor());
        break;
    case FillMethod::Vertical:
        part.size.y *= fillAmount;
        partUv.size.y *= fillAmount;
        // Origin 1 fills from the top edge downwards; other values fill from the bottom.
        if (fillOrigin == 1) {
            part.min.y = area.YMax() - part.size.y;
            partUv.min.y = uv.YMax() - partUv.size.y;
        }
        out.AddRect(part, partUv, GetColor());
        break;
    case FillMethod::Radial360: BuildRadial(out, area, uv); break;
    }
}

void Image::BuildRadial(UiMesh& out, const UiRect& area, const UiRect& uv) const
{
    // Worked out in the unit square and stretched onto the rectangle: the sweep runs from the
    // origin's edge midpoint around the centre, through the square's corners as it passes them.
    constexpr float QuarterTurn = Mathf::PI * 0.5f;
    // The double remainder brings negative origins into 0 to 3, so -1 counts as 3. Origins 0 to 3
    // start at the bottom, right, top and left: -90, 0, 90 and 180 degrees.
    const float start = static_cast<float>((fillOrigin % 4 + 4) % 4 - 1) * QuarterTurn; // bottom is -90 degrees
    const float sweep = fillAmount * 4.0f * QuarterTurn;
    // The range is kept ascending for both directions, so the code below needs no separate case. A
    // clockwise quarter from the bottom runs from -180 to -90 degrees, the lower left quarter.
    const float lo = fillClockwise ? start - sweep : start;
    const float hi = fillClockwise ? start : start + sweep;

    std::vector<float> angles{lo};
    const float firstCorner = Mathf::PI * 0.25f;
    // Finds the first corner angle beyond lo; corners lie at 45 degrees plus quarter turns. From
    // -180 that is -135, and the next, -45, is past a hi of -90. Without these points a triangle
    // would cut across the corner.
    for (float corner = firstCorner + (std::floor((lo - firstCorner) / QuarterTurn) + 1.0f) * QuarterTurn; corner < hi;
         corner += QuarterTurn)
        angles.push_back(corner);
    angles.push_back(hi);

    auto vertexAt = [&](Vector2 unit) { return UiVertex{Lerp2(area, unit), Lerp2(uv, unit), GetColor()}; };
    auto edgePoint = [](float angle) {
        const Vector2 d{std::cos(angle), std::sin(angle)};
        // Stretches the direction until its longer component is 0.5, which puts the point on the
        // square's edge. At 45 degrees that is the corner (1, 1).
        const float reach = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return Vector2{0.5f + d.x * reach, 0.5f + d.y * reach};
    };
    const UiVertex centre = vertexAt({0.5f, 0.5f});
    // Neighbouring angles share one triangle with the centre, so the angles -180, -135 and -90
    // give two triangles.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        out.AddTriangle(centre, vertexAt(edgePoint(angles[i])), vertexAt(edgePoint(angles[i + 1])));
}

} // namespace engine
