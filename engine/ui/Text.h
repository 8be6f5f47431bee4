#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

/// A text label: UTF-8 text in one font size (UI units), laid out in its rectangle with a 9-way
/// alignment, wrapped at the rectangle's width (unless told not to), optionally shrunk or grown to
/// the largest size between two bounds that fits (best fit), optionally outlined. Glyphs come from
/// the font at the size the screen shows them, so text stays sharp under any canvas scale.
class Text final : public Graphic {
public:
    /// Where fonts come from: a pixel size and boldness to a font (none when it cannot be had).
    using FontSource = std::function<std::shared_ptr<Font>(int pixelSize, bool bold)>;
    /// Replaces the engine's font source (tests, tools); an empty one restores it.
    static void SetFontSource(FontSource source);

    const char* TypeName() const override { return "Text"; }

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    bool Bold() const { return bold; }
    void SetBold(bool value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    /// Line advance as a multiple of the font's line height.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool Wrap() const { return wrap; }
    void SetWrap(bool value);
    bool BestFit() const { return bestFit; }
    void SetBestFit(bool value);
    int BestFitMinSize() const { return bestFitMinSize; }
    void SetBestFitMinSize(int value);
    int BestFitMaxSize() const { return bestFitMaxSize; }
    void SetBestFitMaxSize(int value);
    /// An outline drawn behind the glyphs, `width` UI units out on each diagonal; 0 draws none.
    Color OutlineColor() const { return outlineColor; }
    void SetOutlineColor(Color value);
    float OutlineWidth() const { return outlineWidth; }
    void SetOutlineWidth(float value);

    /// Results of the last layout, in local space: the font size used (best fit's choice), the
    /// line advance, the number of lines, and the point on the last baseline after the last glyph
    /// (where a text field's caret goes).
    int ShownFontSize() const { return shownFontSize; }
    float ShownLineHeight() const { return shownLineHeight; }
    int ShownLineCount() const { return shownLineCount; }
    Vector2 EndOfText() const { return endOfText; }

    TexturePtr MainTexture() const override { return atlas; }

protected:
    void BuildMesh(UiMesh& out) override;
    bool MeshOutdated() const override;

private:
    struct Fitted;
    bool LayOut(int size, Fitted& out) const;

    std::string text;
    int fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool wrap = true;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;

    std::shared_ptr<Font> font;
    TexturePtr atlas;
    std::uint64_t atlasVersion = 0;
    float builtScale = 0.0f;
    int shownFontSize = 0;
    float shownLineHeight = 0.0f;
    int shownLineCount = 0;
    Vector2 endOfText;
};

} // namespace engine
