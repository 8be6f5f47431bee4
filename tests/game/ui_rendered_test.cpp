// The HUD drawn over the scene: needs a display (DISPLAY set, e.g. under xvfb-run) and skips without one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/GameUI.h"
#include "tests/support/TestSupport.h"

namespace {

// Shared by the drawing fixture, the render target and the screen size, so that UI coordinates and
// pixels match one to one.
constexpr int Width = 360;
constexpr int Height = 640;

// Draws the same view with and without the HUD and measures how many pixels differ, so no
// reference image is needed.
class RenderedHudTest : public testsupport::DrawingTest<Width, Height> {
protected:
    /// The frame as the player sees it: the cameras, then the UI on top.
    std::vector<std::uint8_t> Draw()
    {
        auto target = std::make_shared<engine::RenderTexture>(Width, Height);
        EXPECT_TRUE(engine::ScreenCapture::RenderCameras(target));
        // The frame's own list is used up by its render: ask the UI for its geometry again.
        engine::DrawList2D ui;
        // The first shot is taken before a canvas is created, so a missing UI system is accepted
        // and leaves the list empty.
        if (engine::UiSystem* system = engine::UiSystem::Existing()) system->BuildDrawList(ui);
        // Draws into the target that already holds the cameras' picture, so the UI ends up on top.
        engine::Graphics::DrawBatches(ui.Batches(), target.get());
        std::vector<std::uint8_t> rgb;
        EXPECT_TRUE(target->ReadPixels(rgb));
        return rgb;
    }

    /// The share of the rectangle's pixels that stand out from the scene behind.
    static float Covered(const std::vector<std::uint8_t>& shot, const std::vector<std::uint8_t>& scene,
                         engine::UiRect rect)
    {
        // Pixels outside the picture are left out of both counts, so a rectangle that hangs over
        // the edge is judged by its visible part.
        int changed = 0, total = 0;
        for (int y = static_cast<int>(rect.YMin()); y < static_cast<int>(rect.YMax()); ++y)
            for (int x = static_cast<int>(rect.XMin()); x < static_cast<int>(rect.XMax()); ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                // Rows are stored one after another with three bytes per pixel: x = 10, y = 2
                // starts at (2 x 360 + 10) x 3 = 2190.
                const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 3;
                int gap = 0;
                for (int c = 0; c < 3; ++c) gap = std::max(gap, std::abs(shot[i + c] - scene[i + c]));
                // The largest difference among the three channels decides, and it must exceed 40,
                // so slight shifts in tone do not count.
                changed += gap > 40;
                ++total;
            }
        // An empty or wholly off-screen rectangle counts as 0 and avoids a division by zero.
        return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
    }
};

TEST_F(RenderedHudTest, ScoreLevelBarAndCoinsStandOutOverTheScene)
{
    engine::Screen::SetSize(Width, Height);
    auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    cam->SetClearFlags(engine::CameraClearFlags::SkyGradient);
    Frames(1);
    // Must be taken before the HUD exists, as it is the background for both measurements.
    const std::vector<std::uint8_t> scene = Draw();

    auto* canvas = engine::RectTransform::Create("UI");
    canvas->GetGameObject()->AddComponent<engine::Canvas>();
    canvas->GetGameObject()->AddComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    auto* hud = engine::Instantiate("Templates/UI/HUD", canvas->GetTransform())->GetComponent<GameUI>();
    hud->OnGameStart();
    // The tap puts away the pre-play view, which would otherwise lie over the play area checked at
    // the end.
    hud->OnTap();
    Frames(1);
    const std::vector<std::uint8_t> shot = Draw();

    struct Region {
        const char* name;
        engine::Component* piece;
        // The smallest share that must stand out. It is low for the score, whose thin digits leave
        // much of their rectangle empty, and highest for the coin counter.
        float least;
    };
    for (const Region r :
         {Region{"score", hud->scoreDisplay->scoreText.Get(), 0.08f}, Region{"level bar", hud->levelBar.Get(), 0.25f},
          Region{"coin counter", hud->coinCorner.Get(), 0.5f}}) {
        const engine::UiRect rect = r.piece->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GT(rect.Width(), 10.0f) << r.name;
        // Y grows upwards here, so the lower edge must lie above 0.6 x 640 = 384.
        EXPECT_GT(rect.YMin(), Height * 0.6f) << r.name << " sits in the top part of the screen";
        EXPECT_GT(Covered(shot, scene, rect), r.least) << r.name;
    }
    // The strip spans the full width from y = 192 to 320, and less than 2% of it may differ from
    // the bare scene.
    EXPECT_LT(Covered(shot, scene, engine::UiRect({0, Height * 0.3f}, {Width, Height * 0.2f})), 0.02f)
        << "the play area stays clear once the first tap is made";
}

} // namespace
