#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestSupport.h"

namespace uitest {

/// A font with simple metrics: every character (spaces too) is half the pixel size wide, lines are
/// 1.25 pixel sizes apart and the ascent is one pixel size. Glyphs it has not drawn before bump its
/// atlas version, and texture coordinates carry the version a line was laid out at (so a label laid
/// out before the atlas changed is seen to be stale).
class FakeFont final : public engine::Font {
public:
    explicit FakeFont(int pixelSize) : px(pixelSize), atlas(std::make_shared<engine::Texture>("fake atlas", 8, 8)) {}

    int PixelSize() const override { return px; }
    float LineHeight() const override { return static_cast<float>(px) * 1.25f; }
    float Ascent() const override { return static_cast<float>(px); }
    float MeasureWidth(const std::string& utf8) const override
    {
        return static_cast<float>(engine::Utf8Characters(utf8).size()) * Advance();
    }
    std::vector<engine::GlyphQuad> LayoutLine(const std::string& utf8) override
    {
        // Like a real atlas: every missing glyph goes in first, then the line is laid out.
        for (const std::string& c : engine::Utf8Characters(utf8))
            if (known.insert(c).second) ++atlas->version;
        std::vector<engine::GlyphQuad> quads;
        float x = 0.0f;
        for (const std::string& c : engine::Utf8Characters(utf8)) {
            if (c != " ") {
                const float v = static_cast<float>(atlas->version) * 0.001f;
                quads.push_back({{x, 0.0f}, {x + Advance(), static_cast<float>(px) * 0.7f}, {v, 0.0f}, {v, 1.0f}});
            }
            x += Advance();
        }
        return quads;
    }
    engine::TexturePtr Atlas() const override { return atlas; }

private:
    float Advance() const { return static_cast<float>(px) * 0.5f; }
    int px;
    engine::TexturePtr atlas;
    std::set<std::string> known;
};

/// A fresh engine, a 1080 x 1920 screen (the canvas reference: one UI unit is one pixel), and
/// fake fonts for labels.
class UiTest : public testsupport::EngineTest {
protected:
    UiTest()
    {
        engine::Screen::SetSize(1080, 1920);
        engine::Text::SetFontSource([this](int pixelSize, bool) {
            requestedPixelSizes.push_back(pixelSize);
            auto& font = fonts[pixelSize];
            if (!font) font = std::make_shared<FakeFont>(pixelSize);
            return font;
        });
        engine::DrawList2D::Current().Clear();
    }
    ~UiTest() override
    {
        engine::Text::SetFontSource({});
        engine::Screen::SetSize(720, 1280);
        engine::DrawList2D::Current().Clear();
    }

    engine::Canvas* MakeCanvas(int sortOrder = 0, float match = 0.0f)
    {
        engine::RectTransform* rt = engine::RectTransform::Create("Canvas");
        auto* canvas = rt->GetGameObject()->AddComponent<engine::Canvas>();
        rt->GetGameObject()->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(match);
        canvas->SetSortOrder(sortOrder);
        return canvas;
    }
    static engine::RectTransform* RootOf(engine::Canvas* canvas) { return canvas->GetRectTransform(); }

    /// An element anchored at its parent's centre, `centre` away from it, `size` across.
    static engine::RectTransform* Element(const std::string& name, engine::RectTransform* parent,
                                          engine::Vector2 centre, engine::Vector2 size)
    {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    static engine::Image* ImageAt(const std::string& name, engine::RectTransform* parent, engine::Vector2 centre,
                                  engine::Vector2 size)
    {
        return Element(name, parent, centre, size)->GetGameObject()->AddComponent<engine::Image>();
    }

    engine::EventSystem& Events() { return engine::UiSystem::Current()->Events(); }

    static engine::Finger FingerAt(engine::Vector2 position, bool down, bool up, int index = 0)
    {
        engine::Finger f;
        f.index = index;
        f.screenPosition = position;
        f.down = down;
        f.set = !up;
        f.up = up;
        return f;
    }
    /// Down and up at one point, straight into the event system.
    void Tap(engine::Vector2 position, int index = 0)
    {
        Events().ProcessFinger(FingerAt(position, true, false, index));
        Events().ProcessFinger(FingerAt(position, false, true, index));
    }

    std::map<int, std::shared_ptr<FakeFont>> fonts;
    std::vector<int> requestedPixelSizes;
};

inline void ExpectRectNear(const engine::UiRect& actual, const engine::UiRect& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.XMin(), expected.XMin(), tolerance);
    EXPECT_NEAR(actual.YMin(), expected.YMin(), tolerance);
    EXPECT_NEAR(actual.XMax(), expected.XMax(), tolerance);
    EXPECT_NEAR(actual.YMax(), expected.YMax(), tolerance);
}

} // namespace uitest
