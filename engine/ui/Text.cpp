/*
 * Turns a string into textured rectangles, one per glyph quad and colour pass. BuildMesh picks a
 * font size, has LayOut break the lines for it, places them by the alignment and emits the outline
 * before the fill. It also records the canvas scale and atlas version it used, which MeshOutdated
 * compares later to decide whether the mesh still holds. Layout runs in font pixels and is scaled
 * to UI units at the end.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

Text::FontSource& Source()
{
    static Text::FontSource source;
    return source;
}

std::shared_ptr<Font> FontFor(int pixelSize, bool bold)
{
    const Text::FontSource& source = Source();
    return source ? source(pixelSize, bold) : Font::Get(pixelSize, bold);
}

// The anchors run row by row: upper, middle, lower; each left, centre, right.
float HorizontalFactor(TextAnchor anchor)
{
    // Index 5, for example, is column 2 and row 1, giving factors 1 and 0.5: right, middle.
    const int column = static_cast<int>(anchor) % 3;
    return static_cast<float>(column) * 0.5f;
}
float VerticalFactor(TextAnchor anchor)
{
    const int row = static_cast<int>(anchor) / 3;
    return static_cast<float>(row) * 0.5f;
}

// Rounding in the size arithmetic must not make a text that fits exactly count as too big.
constexpr float FitSlack = 0.01f;

} // namespace

struct Text::Fitted {
    std::shared_ptr<Font> font;
    int size = 0;
    float unitsPerPixel = 1.0f;
    std::vector<std::string> lines;
};

// The source is shared by all labels. One already built keeps its font until its mesh is next
// rebuilt.
void Text::SetFontSource(FontSource source) { Source() = std::move(source); }

void Text::SetText(const std::string& value)
{
    if (value == text) return;
    text = value;
    SetVerticesDirty();
}

void Text::SetFontSize(int value)
{
    fontSize = std::max(1, value);
    SetVerticesDirty();
}

void Text::SetBold(bool value)
{
    bold = value;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor value)
{
    alignment = value;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float value)
{
    lineSpacing = value;
    SetVerticesDirty();
}

void Text::SetWrap(bool value)
{
    wrap = value;
    SetVerticesDirty();
}

void Text::SetBestFit(bool value)
{
    bestFit = value;
    SetVerticesDirty();
}

void Text::SetBestFitMinSize(int value)
{
    bestFitMinSize = std::max(1, value);
    SetVerticesDirty();
}

void Text::SetBestFitMaxSize(int value)
{
    bestFitMaxSize = std::max(1, value);
    SetVerticesDirty();
}

void Text::SetOutlineColor(Color value)
{
    outlineColor = value;
    SetVerticesDirty();
}

void Text::SetOutlineWidth(float value)
{
    outlineWidth = std::max(0.0f, value);
    SetVerticesDirty();
}

// Fills `out` and tells whether the text fits the rectangle. Lines are filled in even when it does
// not fit, which BuildMesh needs when it falls back to the smallest size.
bool Text::LayOut(int size, Fitted& out) const
{
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * CanvasScale())));
    out.font = FontFor(pixelSize, bold);
    out.size = size;
    out.lines.clear();
    if (!out.font) return false;
    // Taken from the font's actual pixel size, which may differ from the one asked for. Size 20 at
    // canvas scale 1.5 asks for 30 pixels; each is then 2/3 of a unit, so a width of 200 units
    // holds 300 pixels.
    out.unitsPerPixel = static_cast<float>(size) / static_cast<float>(std::max(1, out.font->PixelSize()));
    const UiRect area = GetRectTransform()->Rect();
    out.lines = BreakTextLines(*out.font, text, area.Width() / out.unitsPerPixel, wrap);
    float widest = 0.0f;
    for (const std::string& line : out.lines) widest = std::max(widest, out.font->MeasureWidth(line));
    const float height =
        static_cast<float>(out.lines.size()) * out.font->LineHeight() * lineSpacing * out.unitsPerPixel;
    return height <= area.Height() + FitSlack && widest * out.unitsPerPixel <= area.Width() + FitSlack;
}

void Text::BuildMesh(UiMesh& out)
{
    builtScale = CanvasScale();
    Fitted fitted;
    if (bestFit) {
        // The largest size that fits; the smallest when none does.
        int lo = std::min(bestFitMinSize, bestFitMaxSize), hi = std::max(bestFitMinSize, bestFitMaxSize);
        const int smallest = lo;
        bool found = false;
        // A binary search, which takes it that a size below a fitting one fits too. From 10 to 40
        // it tries 25; if that fits it tries 33, and if that fails, 29.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            Fitted trial;
            if (LayOut(mid, trial)) {
                fitted = std::move(trial);
                found = true;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (!found) LayOut(smallest, fitted);
    } else {
        LayOut(fontSize, fitted);
    }

    font = fitted.font;
    // Cleared before the early return below, so a label without a font does not keep an old
    // texture.
    atlas = nullptr;
    atlasVersion = 0;
    shownFontSize = fitted.size;
    shownLineCount = static_cast<int>(fitted.lines.size());
    if (!font) {
        shownLineHeight = 0.0f;
        endOfText = {};
        return;
    }

    // Laid out in font pixels, then scaled to UI units.
    const float u = fitted.unitsPerPixel;
    const UiRect area = GetRectTransform()->Rect();
    const float lineAdvance = font->LineHeight() * lineSpacing;
    const float blockHeight = static_cast<float>(fitted.lines.size()) * lineAdvance;
    // The factor shares out the spare height: with 100 pixels of room and a block of 40, middle
    // alignment starts 30 below the top. A block that is too tall gives a negative share and
    // spills over evenly when centred.
    const float top = area.YMax() / u - (area.Height() / u - blockHeight) * VerticalFactor(alignment);
    const float firstBaseline = top - font->Ascent();

    struct PlacedLine {
        Vector2 origin;
        std::vector<GlyphQuad> quads;
    };
    std::vector<PlacedLine> placed;
    placed.reserve(fitted.lines.size());
    for (std::size_t i = 0; i < fitted.lines.size(); ++i) {
        const float width = font->MeasureWidth(fitted.lines[i]);
        const float x = area.XMin() / u + (area.Width() / u - width) * HorizontalFactor(alignment);
        const float y = firstBaseline - static_cast<float>(i) * lineAdvance;
        placed.push_back({{x, y}, font->LayoutLine(fitted.lines[i])});
        // BreakTextLines returns at least one line, so this is set even for empty text.
        if (i + 1 == fitted.lines.size()) endOfText = Vector2{x + width, y} * u;
    }
    shownLineHeight = lineAdvance * u;

    // The offset is added after scaling, so the outline's width is in UI units whatever the font
    // size.
    auto emit = [&](Vector2 offset, Color color) {
        for (const PlacedLine& line : placed)
            for (const GlyphQuad& q : line.quads)
                out.AddRect(UiRect::FromMinMax((line.origin + q.min) * u + offset, (line.origin + q.max) * u + offset),
                            UiRect::FromMinMax(q.uvMin, q.uvMax), color);
    };
    const Color color = GetColor();
    if (outlineWidth > 0.0f) {
        // Multiplying the alphas makes the outline fade together with the text.
        const Color edge{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a};
        const float w = outlineWidth;
        for (Vector2 offset : {Vector2{w, w}, Vector2{-w, w}, Vector2{w, -w}, Vector2{-w, -w}}) emit(offset, edge);
    }
    emit({}, color);

    // Read after laying out: new glyphs may have grown the atlas.
    atlas = font->Atlas();
    atlasVersion = atlas ? atlas->version : 0;
}

bool Text::MeshOutdated() const
{
    // A new scale calls for glyphs of another pixel size. A replaced or changed atlas may have
    // moved glyphs, leaving the stored texture coordinates wrong.
    if (builtScale != CanvasScale()) return true;
    if (!font) return false;
    const TexturePtr current = font->Atlas();
    return current != atlas || (current && current->version != atlasVersion);
}

} // namespace engine
