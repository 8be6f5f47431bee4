#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* RegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int AtlasWidth = 512;
constexpr int GlyphPadding = 1; // keeps linear filtering from bleeding neighbours in

/// Decodes UTF-8; a malformed byte reads as U+FFFD and decoding goes on after it.
std::vector<char32_t> Decode(const std::string& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

class TtfFont final : public Font {
public:
    TtfFont(TTF_Font* face, int pixelSize) : face(face), pixelSize(pixelSize)
    {
        atlas = std::make_shared<Texture>("FontAtlas" + std::to_string(pixelSize), AtlasWidth, 64);
        ascent = static_cast<float>(TTF_FontAscent(face));
        lineHeight = static_cast<float>(TTF_FontLineSkip(face));
    }
    ~TtfFont() override { TTF_CloseFont(face); }

    int PixelSize() const override { return pixelSize; }
    float LineHeight() const override { return lineHeight; }
    float Ascent() const override { return ascent; }
    TexturePtr Atlas() const override { return atlas; }

    float MeasureWidth(const std::string& utf8) const override
    {
        float width = 0.0f;
        char32_t previous = 0;
        for (char32_t c : Decode(utf8)) {
            width += Kerning(previous, c) + Advance(c);
            previous = c;
        }
        return width;
    }

    std::vector<GlyphQuad> LayoutLine(const std::string& utf8) override
    {
        std::vector<GlyphQuad> quads;
        float pen = 0.0f;
        char32_t previous = 0;
        for (char32_t c : Decode(utf8)) {
            pen += Kerning(previous, c);
            previous = c;
            const Glyph& g = GlyphFor(c);
            if (g.width > 0 && g.height > 0) {
                GlyphQuad q;
                q.min = {pen + g.offsetX, ascent - static_cast<float>(g.height)};
                q.max = {q.min.x + static_cast<float>(g.width), ascent};
                const float aw = static_cast<float>(atlas->width), ah = static_cast<float>(atlas->height);
                // Atlas rows are bottom first; the glyph's top row sits at its highest y.
                q.uvMin = {static_cast<float>(g.x) / aw, static_cast<float>(g.y) / ah};
                q.uvMax = {static_cast<float>(g.x + g.width) / aw, static_cast<float>(g.y + g.height) / ah};
                quads.push_back(q);
            }
            pen += g.advance;
        }
        // Growing the atlas moved every glyph's v: lay out again against the final size.
        if (grewDuringLayout) {
            grewDuringLayout = false;
            return LayoutLine(utf8);
        }
        return quads;
    }

private:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0; // in the atlas, pixels, y from the bottom
        float offsetX = 0.0f;                    // from the pen to the image's left edge
        float advance = 0.0f;
    };

    float Kerning(char32_t a, char32_t b) const
    {
        if (a == 0) return 0.0f;
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, a, b));
    }

    float Advance(char32_t c) const
    {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second.advance;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return 0.0f;
        return static_cast<float>(advance);
    }

    const Glyph& GlyphFor(char32_t c)
    {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &advance) == 0)
            g.advance = static_cast<float>(advance);
        // The rendered image is one line tall with its top on the ascent line; a glyph reaching left
        // of the pen starts the image there.
        g.offsetX = static_cast<float>(std::min(0, minx));
        if (c != U' ' && c != U'\t')
            if (SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255})) {
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
                SDL_FreeSurface(rendered);
                if (rgba) {
                    Place(g, rgba);
                    SDL_FreeSurface(rgba);
                }
            }
        return glyphs.emplace(c, g).first->second;
    }

    /// Copies a glyph image into the atlas, on the current shelf or a new one, growing the atlas
    /// upwards when full.
    void Place(Glyph& g, SDL_Surface* image)
    {
        const int w = std::min(image->w, AtlasWidth - 2 * GlyphPadding), h = image->h;
        if (shelfX + w + GlyphPadding > AtlasWidth) {
            shelfY += shelfHeight + GlyphPadding;
            shelfX = GlyphPadding;
            shelfHeight = 0;
        }
        while (shelfY + h + GlyphPadding > atlas->height) Grow();
        g.x = shelfX;
        g.y = shelfY;
        g.width = w;
        g.height = h;
        SDL_LockSurface(image);
        for (int row = 0; row < h; ++row) {
            // Surface rows run top first; the atlas's bottom first.
            const auto* src =
                static_cast<const std::uint8_t*>(image->pixels) + static_cast<std::ptrdiff_t>(row) * image->pitch;
            const int atlasRow = shelfY + (h - 1 - row);
            std::uint8_t* dst = atlas->Pixels().data() + (static_cast<std::size_t>(atlasRow) * AtlasWidth + shelfX) * 4;
            for (int x = 0; x < w; ++x) {
                // White glyphs: the colour comes from the vertex tint, the shape from alpha.
                dst[x * 4 + 0] = 255;
                dst[x * 4 + 1] = 255;
                dst[x * 4 + 2] = 255;
                dst[x * 4 + 3] = src[x * 4 + 3];
            }
        }
        SDL_UnlockSurface(image);
        shelfX += w + GlyphPadding;
        shelfHeight = std::max(shelfHeight, h);
        ++atlas->version;
    }

    void Grow()
    {
        // Rows are bottom first, so doubling the height keeps every placed glyph where it was.
        atlas->height *= 2;
        atlas->Pixels().resize(static_cast<std::size_t>(AtlasWidth) * static_cast<std::size_t>(atlas->height) * 4, 0);
        ++atlas->version;
        grewDuringLayout = true;
    }

    TTF_Font* face;
    int pixelSize;
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    TexturePtr atlas;
    std::unordered_map<char32_t, Glyph> glyphs;
    int shelfX = GlyphPadding;
    int shelfY = GlyphPadding;
    int shelfHeight = 0;
    bool grewDuringLayout = false;
};

} // namespace

std::shared_ptr<Font> Font::Get(int pixelSize, bool bold)
{
    static std::map<std::pair<int, bool>, std::shared_ptr<Font>> fonts;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // SDL_ttf needs no display: only its own start-up.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Font: text rendering cannot start (") + TTF_GetError() + ")");
        return nullptr;
    }
    const char* path = bold ? BoldFace : RegularFace;
    TTF_Font* face = TTF_OpenFont(path, pixelSize);
    if (!face) {
        Log::Error(std::string("Font: cannot open ") + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    auto font = std::make_shared<TtfFont>(face, pixelSize);
    fonts.emplace(key, font);
    return font;
}

} // namespace engine
