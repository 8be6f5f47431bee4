#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

namespace engine {

/// One laid-out glyph: its quad in pixels relative to the text origin (baseline of the first line,
/// y up) and its rectangle in the atlas (normalised).
struct GlyphQuad {
    Vector2 min;
    Vector2 max;
    Vector2 uvMin;
    Vector2 uvMax;
};

/// A font at one pixel size, rasterised with SDL2_ttf into a glyph atlas texture on first use of
/// each glyph (UTF-8 text). The default face is DejaVu Sans (fonts-dejavu-core).
class Font {
public:
    /// Shared per size (and face); none, with an error in the log, when the face cannot be opened.
    static std::shared_ptr<Font> Get(int pixelSize, bool bold = false);
    virtual ~Font() = default;

    virtual int PixelSize() const = 0;
    virtual float LineHeight() const = 0;
    virtual float Ascent() const = 0;
    /// Width in pixels of one line of text.
    virtual float MeasureWidth(const std::string& utf8) const = 0;
    /// Quads for one line of text starting at x = 0 on the baseline.
    virtual std::vector<GlyphQuad> LayoutLine(const std::string& utf8) = 0;
    /// The atlas the quads refer to (grows as glyphs are added; its version changes then).
    virtual TexturePtr Atlas() const = 0;
};

} // namespace engine
