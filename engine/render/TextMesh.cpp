/*
 * Lays out multi-line text as glyph quads and hands them to the renderer as one transparent draw.
 * The setters here store a value and set `dirty`; the work waits for GetMesh, which WorldBounds
 * and CollectDraws both go through. GetMesh fetches the font when there is none, compares the
 * atlas version with the one the quads were built for, and calls Rebuild if either check or a
 * setter left the mesh stale.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<std::string> SplitLines(const std::string& text)
{
    // Starts with one line, so the result is never empty; "a\n" gives "a" and an empty second
    // line, which still adds its height to the block.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

} // namespace

void TextMesh::SetText(const std::string& value)
{
    if (value == text) return;
    text = value;
    dirty = true;
}

void TextMesh::SetFontSize(int value)
{
    value = std::clamp(value, 4, 256);
    if (value == fontSize) return;
    fontSize = value;
    // Without a font, GetMesh fetches the one for the new size. The comparison comes after the
    // clamp, so asking for 300 at size 256 changes nothing.
    font.reset();
    dirty = true;
}

void TextMesh::SetBold(bool value)
{
    if (value == bold) return;
    bold = value;
    font.reset();
    dirty = true;
}

void TextMesh::SetCharacterSize(float value)
{
    characterSize = std::max(0.0f, value);
    dirty = true;
}

void TextMesh::SetAnchor(TextAnchor value)
{
    anchor = value;
    dirty = true;
}

void TextMesh::SetAlignment(TextAlignment value)
{
    alignment = value;
    dirty = true;
}

const MeshPtr& TextMesh::GetMesh() const
{
    if (!font) {
        font = Font::Get(fontSize, bold);
        dirty = true;
    }
    // New glyphs in the shared atlas (from any text) can move it: lay out again then.
    if (font && font->Atlas()->version != atlasVersion) dirty = true;
    if (dirty) Rebuild();
    return mesh;
}

void TextMesh::Rebuild() const
{
    dirty = false;
    mesh->Clear();
    if (!font || text.empty()) return;
    // Taken before measuring and layout, so that an atlas change made by this pass shows in the
    // comparison at the end.
    const std::uint64_t versionBefore = font->Atlas()->version;
    const std::vector<std::string> lines = SplitLines(text);
    const float lineHeight = font->LineHeight();
    std::vector<float> widths;
    float widest = 0.0f;
    for (const std::string& line : lines) {
        widths.push_back(font->MeasureWidth(line));
        widest = std::max(widest, widths.back());
    }
    const float top = font->Ascent();
    const float bottom = top - lineHeight * static_cast<float>(lines.size());
    // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, so column 1 and
    // row 2.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float blockLeft = alignment == TextAlignment::Left     ? 0.0f
                            : alignment == TextAlignment::Center ? -0.5f * widest
                                                                 : -widest;
    const float anchorX = blockLeft + widest * 0.5f * static_cast<float>(column);
    // The first baseline is y = 0. With ascent 48, line height 60 and two lines, top is 48, bottom
    // is -72 and the middle row sits at -12.
    const float anchorY = row == 0 ? top : row == 1 ? 0.5f * (top + bottom) : bottom;
    const float scale = lineHeight > 0.0f ? characterSize / lineHeight : 0.0f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float lineX = alignment == TextAlignment::Left     ? 0.0f
                            : alignment == TextAlignment::Center ? -0.5f * widths[i]
                                                                 : -widths[i];
        const float lineY = -lineHeight * static_cast<float>(i);
        for (const GlyphQuad& q : font->LayoutLine(lines[i])) {
            const float x0 = (lineX + q.min.x - anchorX) * scale, x1 = (lineX + q.max.x - anchorX) * scale;
            const float y0 = (lineY + q.min.y - anchorY) * scale, y1 = (lineY + q.max.y - anchorY) * scale;
            mesh->AddQuad({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, Vector3::Back(), q.uvMin, q.uvMax);
        }
    }
    mesh->MarkChanged();
    // New glyphs may have grown the atlas under the quads laid out before them: once more, with
    // every glyph in place.
    if (font->Atlas()->version != versionBefore) {
        Rebuild();
        return;
    }
    // Here versionBefore is also the current version, so GetMesh keeps this mesh until the atlas
    // or a setting changes.
    atlasVersion = versionBefore;
}

Bounds TextMesh::WorldBounds() const
{
    return GetMesh()->LocalBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

void TextMesh::CollectDraws(const Camera&, DrawQueue& out)
{
    const MeshPtr& m = GetMesh();
    if (!font || m->indices.empty()) return;
    DrawItem item;
    item.mesh = m;
    item.model = GetTransform()->LocalToWorldMatrix();
    item.sortPoint = GetTransform()->Position();
    item.surface.shader = ShaderKind::Transparent;
    // The colour travels with the draw, not in the vertices, so SetColor has no need to mark the
    // mesh dirty.
    item.surface.color = color;
    item.surface.texture = font->Atlas();
    item.twoSided = true;
    out.push_back(std::move(item));
}

} // namespace engine
