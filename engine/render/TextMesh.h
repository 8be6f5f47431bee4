#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextAnchor.h"

namespace engine {

/// Which point of the text block sits at the object's origin.
enum class TextAlignment { Left, Center, Right };

/// Text in the world: lines ('\n') of glyph quads on the object's XY plane, reading along +X and
/// facing -Z (turn the object's forward away from the camera to read it). Blended, unlit.
class TextMesh final : public Renderer {
public:
    TextMesh() { SetCastShadows(false); }
    const char* TypeName() const override { return "TextMesh"; }

    const std::string& Text() const { return text; }
    void SetText(const std::string& value);
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    /// Pixel size the glyphs are rasterised at (sharpness, not size in the world).
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    /// World height of one line of text.
    float CharacterSize() const { return characterSize; }
    void SetCharacterSize(float value);
    TextAnchor Anchor() const { return anchor; }
    void SetAnchor(TextAnchor value);
    TextAlignment Alignment() const { return alignment; }
    void SetAlignment(TextAlignment value);

    /// The laid-out glyphs in object space (rebuilt when the text or its settings change).
    const MeshPtr& GetMesh() const;
    Bounds WorldBounds() const override;
    void CollectDraws(const Camera& camera, DrawQueue& out) override;

private:
    void Rebuild() const;

    std::string text;
    Color color = Color::White();
    int fontSize = 64;
    bool bold = false;
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    // The laid-out mesh is a cache of the settings above, built on first need.
    mutable std::shared_ptr<Font> font;
    MeshPtr mesh = std::make_shared<Mesh>();
    mutable bool dirty = true;
    mutable std::uint64_t atlasVersion = 0;
};

} // namespace engine
