// Rendered checks: they need a display (DISPLAY set, e.g. under xvfb-run) and skip without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Plain ints, so tests can add a margin or subtract channels without wrapping as bytes would.
struct Rgb {
    int r, g, b;
};

// Three bytes a pixel, rows one after another: in a 96 wide image, x 48 and y 127 start at (127 *
// 96 + 48) * 3 = 36720. Nothing checks the range, so callers make sure the image was read first.
// Row 0 is the bottom of an image from ReadPixels but the top of one loaded from a PNG.
Rgb PixelAt(const std::vector<std::uint8_t>& rgb, int width, int x, int y)
{
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void ExpectColor(Rgb actual, Rgb expected, int tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

/// Records the images a camera hands its object after rendering.
class ImageTaker : public Component {
public:
    // Draws nothing into the destination, which is what makes it a hook that passes nothing on.
    // The pixels are copied out during the call, so tests can look at them after the frame.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override
    {
        ++calls;
        sourceWidth = source ? source->Width() : 0;
        // A null destination means the result goes straight to the screen.
        toScreen = destination == nullptr;
        if (source) source->ReadPixels(seen);
    }
    int calls = 0;
    int sourceWidth = 0;
    bool toScreen = false;
    std::vector<std::uint8_t> seen;
};

/// An effect that looks at what it is handed and passes a flat colour on.
class Paint : public Component {
public:
    // Reads the source before drawing, so that seen holds what the hook before it left and not
    // this hook's own colour.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override
    {
        if (source) source->ReadPixels(seen);
        // Made on the first call and kept for later frames until the source's width changes. It
        // has no depth buffer, as it is just cleared and copied.
        if (!flat || flat->Width() != source->Width())
            flat = std::make_shared<RenderTexture>(source->Width(), source->Height(), 0);
        Graphics::Clear(flat.get(), color);
        Graphics::Blit(*flat, destination);
    }
    Color color;
    RenderTexturePtr flat;
    std::vector<std::uint8_t> seen;
};

class RenderedTest : public testsupport::DrawingTest<> {
protected:
    // A skip raised in the base SetUp returns from that function alone, so this one has to ask
    // before it goes on. The render settings are global: without the reset, the fog one test turns
    // on would tint the scenes of the next.
    void SetUp() override
    {
        DrawingTest::SetUp();
        if (IsSkipped()) return;
        RenderSettings::Reset();
    }

    /// A camera 6 units behind the origin with a sky gradient, a sun from above and behind, and a
    /// red box at the origin.
    Camera* MakeScene(const RenderTexturePtr& target)
    {
        // A null target makes the camera draw to the screen. The box is 2 units wide, so its front
        // face lies at z = -1, 5 units from the camera.
        GameObject* camObject = GameObject::Create("Camera");
        camObject->GetTransform()->SetPosition({0, 0, -6});
        Camera* cam = camObject->AddComponent<Camera>();
        cam->SetSkyGradient(Color(0.2f, 0.4f, 0.8f), Color(0.9f, 0.9f, 0.9f));
        cam->SetTargetTexture(target);
        GameObject* sun = GameObject::Create("Sun");
        // Pitched 30 degrees down and turned 20, so the sun reaches the face the camera looks at
        // as well as the top.
        sun->GetTransform()->SetEulerAngles({30, 20, 0});
        sun->AddComponent<Light>()->SetIntensity(1.0f);
        // Tests find the box again by this name to change its material or switch it off.
        GameObject* box = GameObject::Create("Box");
        auto* r = box->AddComponent<MeshRenderer>();
        r->SetMesh(Mesh::Box({2, 2, 2}));
        r->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.8f, 0.1f, 0.1f)));
        return cam;
    }
};

TEST_F(RenderedTest, SkyAtTheTopAndALitBoxInTheMiddle)
{
    auto target = std::make_shared<RenderTexture>(96, 128);
    Camera* cam = MakeScene(target);
    // Shadows off leaves the red of the front face to the sun and the ambient light alone.
    Light::Main()->SetShadows(LightShadows::None);
    cam->SetSkyGradient(Color::Black(), Color::Black());
    // A first frame under a black sky: if the new gradient failed to reach the second frame, the
    // sky checks would read black.
    Frames(1);
    // The next frame starts from the GL state this one left behind.
    cam->SetSkyGradient(Color(0.2f, 0.4f, 0.8f), Color(0.9f, 0.9f, 0.9f));
    Frames(1);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    ASSERT_EQ(rgb.size(), 96u * 128u * 3u);
    // Rows bottom first: the last row is the top of the image.
    ExpectColor(PixelAt(rgb, 96, 48, 127), {51, 102, 204}, 6, "sky top colour");
    // The expected bytes are the gradient's ends times 255: 0.2, 0.4 and 0.8 give 51, 102 and 204,
    // and 0.9 gives 229.5. The tolerance leaves room for the sampled row lying just inside the
    // edge.
    ExpectColor(PixelAt(rgb, 96, 48, 0), {229, 229, 229}, 6, "sky bottom colour");
    const Rgb centre = PixelAt(rgb, 96, 48, 64);
    EXPECT_GT(centre.r, 120) << "lit red front face";
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
}

TEST_F(RenderedTest, TheSkyStaysBehindTheSceneInATargetWithoutADepthBuffer)
{
    // The third argument asks for no depth buffer. Whatever is drawn last then wins, so the box is
    // visible in the middle just if the sky does not go over it.
    auto target = std::make_shared<RenderTexture>(96, 128, 0);
    MakeScene(target);
    Light::Main()->SetShadows(LightShadows::None);
    Frames(1);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    ExpectColor(PixelAt(rgb, 96, 48, 127), {51, 102, 204}, 6, "sky top colour");
    const Rgb centre = PixelAt(rgb, 96, 48, 64);
    EXPECT_GT(centre.r, 120) << "the box in front of the sky";
    EXPECT_LT(centre.b, 60);
}

TEST_F(RenderedTest, FacesTowardsTheSunAreBrighterAndTheBoxShadowsTheGround)
{
    auto target = std::make_shared<RenderTexture>(128, 128);
    Camera* cam = MakeScene(target);
    // From 6 up and 6 back, a pitch of 45 degrees looks straight at the origin, with the box's
    // top, its front and the ground on both sides in view.
    cam->GetTransform()->SetPosition({0, 6, -6});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    // From high up on the left: the box's shadow falls on the ground to its right.
    Light::Main()->GetTransform()->SetEulerAngles({60, 90, 0});
    // At full strength the sun's light is gone in the shadow, which gives the brightness check
    // below a wide margin.
    Light::Main()->SetShadowStrength(1.0f);
    GameObject* ground = GameObject::Create("Ground");
    // Level with the underside of the box, so the shadow starts right at its foot.
    ground->GetTransform()->SetPosition({0, -1, 0});
    auto* floor = ground->AddComponent<MeshRenderer>();
    floor->SetMesh(Mesh::Plane(40, 40));
    floor->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)));
    Frames(1);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    // Screen points count up from the bottom left of the target, as the rows from ReadPixels do,
    // so no flip is needed.
    auto at = [&](Vector3 world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        return PixelAt(rgb, 128, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The sun shines towards +x and down, along the front face and not onto it, so the front gets
    // none of its direct light.
    const Rgb top = at({0, 1, 0}), front = at({0, 0, -1});
    EXPECT_GT(top.r, front.r + 40) << "the top faces the sun, the front only gets ambient light";
    // The light moves 0.58 sideways for each unit it falls. From the box's upper right edge at x =
    // 1 it falls 2 units to the ground and lands near x = 2.15, so x = 1.5 is in shadow. The point
    // at -1.5 is on the sunny side.
    const Rgb shadowed = at({1.5f, -1, 0}), open = at({-1.5f, -1, 0});
    EXPECT_GT(open.g, shadowed.g + 60) << "the ground right of the box lies in its shadow";
}

TEST_F(RenderedTest, GroundThatReceivesNoShadowsStaysLitAndFogAndGlossShowWhereSet)
{
    auto target = std::make_shared<RenderTexture>(128, 128);
    Camera* cam = MakeScene(target);
    cam->GetTransform()->SetPosition({0, 6, -6});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    Light::Main()->GetTransform()->SetEulerAngles({60, 90, 0});
    Light::Main()->SetShadowStrength(1.0f);
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -1, 0});
    auto* floor = ground->AddComponent<MeshRenderer>();
    floor->SetMesh(Mesh::Plane(40, 40));
    floor->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)));
    // The box still casts its shadow; the ground just does not show it. The rest of the setup
    // matches the test before, where the same two ground points differ by more than 60.
    floor->SetReceiveShadows(false);
    std::vector<std::uint8_t> rgb;
    // Holds the pixel buffer by reference, so after each ReadPixels the same call looks at the
    // newest image.
    auto at = [&](Vector3 world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        return PixelAt(rgb, 128, static_cast<int>(p.x), static_cast<int>(p.y));
    };
    Frames(1);
    ASSERT_TRUE(target->ReadPixels(rgb));
    const Rgb behind = at({1.5f, -1, 0}), open = at({-1.5f, -1, 0});
    ExpectColor(behind, open, 3, "no shadow on ground that does not receive them");
    // Taken before the gloss is set, since the next read overwrites the buffer.
    const Rgb matte = at({0, 1, 0});

    // The shared material itself is changed, so the gloss stays on for the fog frame too.
    floor->SharedMaterial()->SetFloat("_Glossiness", 1.0f);
    GameObject::Find("Box")->GetComponent<MeshRenderer>()->SharedMaterial()->SetFloat("_Glossiness", 1.0f);
    Frames(1);
    ASSERT_TRUE(target->ReadPixels(rgb));
    EXPECT_GE(at({0, 1, 0}).g, matte.g) << "a glossy top only gains light";

    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color(0.0f, 1.0f, 0.0f));
    RenderSettings::SetFogStartDistance(0.0f);
    // The fog is complete 1 unit from the camera, while the box's top is almost 8 away: from (0,
    // 6, -6) to (0, 1, 0) is the root of 61. Both points must therefore show the plain fog colour,
    // whatever their light.
    RenderSettings::SetFogEndDistance(1.0f);
    Frames(1);
    ASSERT_TRUE(target->ReadPixels(rgb));
    ExpectColor(at({0, 1, 0}), {0, 255, 0}, 3, "past the fog's end only the fog colour shows");
    ExpectColor(at({-1.5f, -1, 0}), {0, 255, 0}, 3, "the ground is fogged too");
}

TEST_F(RenderedTest, AfterRenderHookGetsTheImageAndThePlainCopyReachesTheTarget)
{
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* cam = MakeScene(target);
    auto* taker = cam->GetGameObject()->AddComponent<ImageTaker>();
    Frames(1);
    EXPECT_EQ(taker->calls, 1);
    EXPECT_EQ(taker->sourceWidth, 32);
    // The camera has a target texture, so its last hook gets a destination and not the screen.
    EXPECT_FALSE(taker->toScreen);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    // Compared byte for byte, with no tolerance: the copy to the target must change nothing.
    EXPECT_EQ(rgb, taker->seen) << "the hook passed nothing on, so the camera copied its image over";
}

TEST_F(RenderedTest, AfterRenderHooksRunAsAChainEachOnWhatTheOneBeforePassedOn)
{
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* cam = MakeScene(target);
    GameObject* object = cam->GetGameObject();
    // The order in which the components are added is the order of the chain: red, looker, blue,
    // last.
    auto* red = object->AddComponent<Paint>();
    red->color = Color(1, 0, 0);
    auto* looker = object->AddComponent<ImageTaker>(); // passes nothing on
    auto* blue = object->AddComponent<Paint>();
    blue->color = Color(0, 0, 1);
    auto* last = object->AddComponent<ImageTaker>();
    // Run twice because the painters keep their textures: the second frame must start again from
    // the camera's image and not from what the first left behind.
    for (int frame = 0; frame < 2; ++frame) {
        Frames(1);
        const Rgb scene = PixelAt(red->seen, 32, 16, 16);
        EXPECT_GT(scene.r, 120) << "the first hook sees the camera's own image, the lit box";
        EXPECT_LT(scene.g, 60);
        ExpectColor(PixelAt(looker->seen, 32, 16, 16), {255, 0, 0}, 1, "the second sees the first's output");
        ExpectColor(PixelAt(blue->seen, 32, 16, 16), {255, 0, 0}, 1, "a hook that passes nothing hands its image on");
        // The image is one flat colour by now, so any pixel will do; this one lies away from the
        // box.
        ExpectColor(PixelAt(last->seen, 32, 5, 5), {0, 0, 255}, 1, "the last sees the third's output");
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(target->ReadPixels(rgb));
        ExpectColor(PixelAt(rgb, 32, 5, 5), {0, 0, 255}, 1, "the chain's result reaches the target");
        EXPECT_FALSE(last->toScreen);
    }
    // With blue out, the red image passes through both takers unchanged and ends up in the target.
    blue->SetEnabled(false);
    Frames(1);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    ExpectColor(PixelAt(rgb, 32, 5, 5), {255, 0, 0}, 1, "a disabled hook drops out of the chain");
}

TEST_F(RenderedTest, OverlayAndScreenshotOfTheScreen)
{
    Screen::SetSize(64, 64);
    GameObject* camObject = GameObject::Create("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->SetClearColor(Color::Black());
    // A white square in the lower left quarter, clipped to its lower half.
    DrawBatch2D batch;
    const Color white = Color::White();
    // The square covers 0 to 32 both ways; the clip ends at y = 16 and is wider than the square,
    // so it cuts the height alone.
    batch.vertices = {{{0, 0}, {0, 0}, white}, {{32, 0}, {1, 0}, white},  {{32, 32}, {1, 1}, white},
                      {{0, 0}, {0, 0}, white}, {{32, 32}, {1, 1}, white}, {{0, 32}, {0, 1}, white}};
    batch.clip = true;
    batch.clipMin = {0, 0};
    batch.clipMax = {64, 16};
    DrawList2D::Current().Add(batch);
    const std::string path = DataDir() + "/shot.png";
    // This asks for the picture; the file is looked for after the frame that draws it.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(path));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
    // comparison begins at the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    auto target = std::make_shared<RenderTexture>(64, 64);
    DrawList2D::Current().Add(batch);
    ASSERT_TRUE(ScreenCapture::RenderCameras(target));
    // RenderCameras draws the cameras alone, so the overlay is drawn on top by hand. The list is
    // then emptied by hand, or its batches would still be there for whatever draws next.
    Graphics::DrawBatches(DrawList2D::Current().Batches(), target.get());
    DrawList2D::Current().Clear();
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    // Each point differs in one thing: (8, 8) is in the square and the clip, (8, 24) is above the
    // clip's 16, and (48, 8) is in the clip but right of the square's 32.
    ExpectColor(PixelAt(rgb, 64, 8, 8), {255, 255, 255}, 1, "inside the square and the clip");
    ExpectColor(PixelAt(rgb, 64, 8, 24), {0, 0, 0}, 1, "inside the square, clipped away");
    ExpectColor(PixelAt(rgb, 64, 48, 8), {0, 0, 0}, 1, "outside the square");
}

TEST_F(RenderedTest, OverlayBatchesKeepTheirOrderTexturesAndClipsWhenTheyShareADraw)
{
    const auto square = [](float x0, float y0, float x1, float y1, Color color) {
        DrawBatch2D batch;
        batch.vertices = {{{x0, y0}, {0, 0}, color}, {{x1, y0}, {1, 0}, color}, {{x1, y1}, {1, 1}, color},
                          {{x0, y0}, {0, 0}, color}, {{x1, y1}, {1, 1}, color}, {{x0, y1}, {0, 1}, color}};
        return batch;
    };
    // Takes the batch by value, so the clip is set on a copy and the caller's batch stays as it
    // was.
    const auto clipped = [](DrawBatch2D batch, Vector2 min, Vector2 max) {
        batch.clip = true;
        batch.clipMin = min;
        batch.clipMax = max;
        return batch;
    };
    // A single texel, so every texture coordinate gives the same yellow.
    auto yellow = std::make_shared<Texture>("yellow", 1, 1);
    yellow->Pixels() = {255, 255, 0, 255};
    std::vector<DrawBatch2D> batches;
    // Untextured neighbours share a draw: the second still lands on top of the first.
    batches.push_back(square(0, 0, 32, 64, Color(1, 0, 0)));
    // Overlaps the upper half of the red square, so the two colours show whether the order
    // survived the merge.
    batches.push_back(square(0, 32, 32, 64, Color(0, 0, 1)));
    // Clipped away entirely, between two draws: nothing of it shows and nothing after it shifts.
    batches.push_back(clipped(square(0, 0, 64, 64, Color(1, 1, 1)), {10, 10}, {10, 40}));
    // The same clip twice in a row: one range; a different clip next: a range of its own.
    batches.push_back(clipped(square(32, 0, 64, 64, Color(0, 1, 0)), {32, 0}, {64, 16}));
    // Lies fully over the green one within the clip they share, so no green may be left there.
    batches.push_back(clipped(square(32, 0, 64, 32, Color(0, 1, 1)), {32, 0}, {64, 16}));
    batches.push_back(clipped(square(32, 0, 64, 64, Color(1, 0, 1)), {32, 48}, {64, 64}));
    // A texture, then no texture over part of it: the second must not take the first's texture.
    DrawBatch2D textured = square(0, 0, 16, 16, Color::White());
    textured.texture = yellow;
    batches.push_back(textured);
    // Covers the right half of the yellow square. Had it kept the texture, its blue channel would
    // be 0 and not about 128.
    batches.push_back(square(8, 0, 16, 16, Color(0.5f, 0.5f, 0.5f)));

    auto target = std::make_shared<RenderTexture>(64, 64);
    // Drawing batches adds to what the target holds, so it is cleared first; the point outside
    // both clips must still be black.
    Graphics::Clear(target.get(), Color::Black());
    Graphics::DrawBatches(batches, target.get());
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(target->ReadPixels(rgb));
    const struct {
        int x, y;
        Rgb color;
        const char* what;
    } cases[] = {
        {20, 20, {255, 0, 0}, "the first square"},
        {20, 50, {0, 0, 255}, "the second, drawn over the first in the same range"},
        {12, 30, {255, 0, 0}, "under the batch clipped away"},
        {48, 8, {0, 255, 255}, "the clipped pair, the later on top"},
        {48, 24, {0, 0, 0}, "outside both clips"},
        {48, 56, {255, 0, 255}, "the batch with a clip of its own"},
        {4, 8, {255, 255, 0}, "the texture"},
        {12, 8, {128, 128, 128}, "the untextured square after it"},
    };
    // A grey of 0.5 is 127.5 as a byte and may round either way, which the tolerance of 2 allows
    // for.
    for (const auto& c : cases) ExpectColor(PixelAt(rgb, 64, c.x, c.y), c.color, 2, c.what);
}

TEST_F(RenderedTest, UnderAnOpaqueCoverOnlyTheCoverAndCamerasWhoseHooksTakeTheImageAreDrawn)
{
    Screen::SetSize(64, 64);
    Camera* cam = MakeScene(nullptr); // on the screen
    // A flat panel over the whole screen, as an ad draws one.
    RectTransform* canvas = RectTransform::Create("Canvas");
    canvas->GetGameObject()->AddComponent<Canvas>();
    canvas->GetGameObject()->AddComponent<CanvasScaler>();
    RectTransform* panel = RectTransform::Create("Panel", canvas);
    // Anchored from corner to corner, the panel fills the canvas whatever the screen's size.
    panel->SetStretch({0.0f, 0.0f}, {1.0f, 1.0f});
    // The alpha of 1 matters: a translucent panel would not count as a cover, and the scene would
    // have to be drawn.
    panel->GetGameObject()->AddComponent<Image>()->SetColor(Color(0.0f, 0.5f, 0.0f, 1.0f));
    // Shows or hides the panel, renders one frame and returns its screenshot as three bytes a
    // pixel. A picture that cannot be loaded comes back empty, which the size checks catch before
    // a pixel is read.
    const auto shoot = [&](bool covered) {
        panel->GetGameObject()->SetActive(covered);
        const std::string path = DataDir() + "/covered.png";
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(path));
        Frames(1);
        int width = 0, height = 0, channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        std::vector<std::uint8_t> rgb =
            data ? std::vector<std::uint8_t>(data, data + width * height * 3) : std::vector<std::uint8_t>{};
        stbi_image_free(data);
        return rgb;
    };
    std::vector<std::uint8_t> rgb = shoot(false);
    ASSERT_EQ(rgb.size(), 64u * 64u * 3u);
    EXPECT_GT(PixelAt(rgb, 64, 32, 32).r, 120) << "the box shows uncovered";
    // Read now, because the next frame replaces these counts; it is used just to explain a
    // failure.
    const int uncoveredDraws = RenderSystem::Current()->LastFrame().drawCalls;

    rgb = shoot(true);
    ASSERT_EQ(rgb.size(), 64u * 64u * 3u);
    ExpectColor(PixelAt(rgb, 64, 32, 32), {0, 128, 0}, 2, "the cover over the box");
    ExpectColor(PixelAt(rgb, 64, 2, 61), {0, 128, 0}, 2, "the cover over the sky");
    // The picture alone would look the same if the scene were drawn and then painted over; the
    // count shows that it was not drawn.
    EXPECT_EQ(RenderSystem::Current()->LastFrame().drawCalls, 1) << "the cover alone, of " << uncoveredDraws;

    // A camera whose after-render hook takes its image still draws: the hook may record it.
    auto* taker = cam->GetGameObject()->AddComponent<ImageTaker>();
    rgb = shoot(true);
    // The hook was added after the first two shots, so this counts the third frame alone.
    EXPECT_EQ(taker->calls, 1);
    ASSERT_EQ(taker->seen.size(), 64u * 64u * 3u);
    // The hook gets the camera's image without the panel, so the box is there although the screen
    // shows green.
    EXPECT_GT(PixelAt(taker->seen, 64, 32, 32).r, 120) << "the hook sees the box";
    ExpectColor(PixelAt(rgb, 64, 32, 32), {0, 128, 0}, 2, "the screen still shows the cover");
}

/// Mean of each `block` x `block` square, per channel.
std::vector<double> Downscale(const unsigned char* rgb, int width, int height, int block)
{
    // Holds the red, green and blue mean of a block, then the next block along the row, then the
    // next row of blocks. A 64 x 64 image with blocks of 4 gives 16 * 16 * 3 = 768 values. Pixels
    // at the far edges that do not fill a block are left out.
    std::vector<double> out;
    for (int by = 0; by + block <= height; by += block)
        for (int bx = 0; bx + block <= width; bx += block)
            for (int channel = 0; channel < 3; ++channel) {
                double sum = 0.0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x)
                        sum += rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                       3 +
                                   static_cast<std::size_t>(channel)];
                out.push_back(sum / (block * block));
            }
    return out;
}

TEST_F(RenderedTest, RenderScaledFrameMatchesTheFullSizeOneAfterDownscalingBoth)
{
    Camera* cam = MakeScene(nullptr); // on the 64x64 screen
    cam->GetTransform()->SetPosition({0, 5, -7});
    cam->GetTransform()->SetEulerAngles({35, 0, 0});
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -1, 0});
    auto* floor = ground->AddComponent<MeshRenderer>();
    floor->SetMesh(Mesh::Plane(40, 40));
    floor->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)));

    // Renders one frame at the given scale and returns its block means. It passes the picture's
    // size back through the references, and an image that fails to load gives an empty list.
    auto shoot = [&](float scale, int& width, int& height) {
        RenderScale::SetFixed(scale);
        const std::string path = DataDir() + "/scaled.png";
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(path));
        Frames(1);
        // Confirms that the frame really used the scale; if it had stayed at full size, the two
        // pictures would match and prove nothing.
        EXPECT_FLOAT_EQ(RenderSystem::Current()->LastFrame().renderScale, scale);
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        std::vector<double> blocks = data ? Downscale(data, width, height, 4) : std::vector<double>{};
        stbi_image_free(data);
        return blocks;
    };
    int width = 0, height = 0, scaledWidth = 0, scaledHeight = 0;
    // At half scale a 64 x 64 screen is drawn as 32 x 32, so a block of 4 x 4 screen pixels stands
    // for 2 x 2 drawn ones. Means over blocks even out the softer edges but would still show a
    // picture that moved.
    const std::vector<double> full = shoot(1.0f, width, height);
    const std::vector<double> half = shoot(0.5f, scaledWidth, scaledHeight);
    // The fixed scale is global, so it goes back to 1 before the assertions, which can leave the
    // test early.
    RenderScale::SetFixed(1.0f);

    EXPECT_EQ(scaledWidth, width) << "the screen keeps its size, only the 3D scene is drawn smaller";
    EXPECT_EQ(scaledHeight, height);
    ASSERT_EQ(full.size(), half.size());
    ASSERT_FALSE(full.empty());
    double sum = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const double difference = std::abs(full[i] - half[i]);
        sum += difference;
        worst = std::max(worst, difference);
    }
    // The mean catches a shift in overall colour, the largest difference a part of the scene in
    // the wrong place.
    EXPECT_LT(sum / static_cast<double>(full.size()), 3.0) << "mean difference of 4x4 blocks";
    EXPECT_LT(worst, 48.0) << "largest difference of a 4x4 block (edges soften, nothing moves)";
}

TEST_F(RenderedTest, DrawsSharingAMeshAndASurfaceGoOutAsOneCallAndLookTheSame)
{
    auto target = std::make_shared<RenderTexture>(96, 96);
    Camera* cam = MakeScene(target);
    Light::Main()->SetShadows(LightShadows::None);
    cam->GetTransform()->SetPosition({0, 4, -9});
    cam->GetTransform()->SetEulerAngles({25, 0, 0});
    // Switched off so that the draw calls and triangles counted below belong to the crates alone.
    GameObject::Find("Box")->SetActive(false);
    // One mesh object and one material for all nine crates is what lets their draws be joined.
    const MeshPtr shared = Mesh::Box({0.8f, 0.8f, 0.8f});
    const MaterialPtr paint = Material::Create(ShaderKind::Lit, Color(0.2f, 0.5f, 0.9f));
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 9; ++i) {
        GameObject* go = GameObject::Create("Crate");
        // Three columns at x = -1.6, 0 and 1.6 and three rows at z = 0, 1.6 and 3.2. Crate 4 has
        // column 1 and row 1, which puts it in the middle.
        go->GetTransform()->SetPosition({static_cast<float>(i % 3) * 1.6f - 1.6f, 0, static_cast<float>(i / 3) * 1.6f});
        // A different turn for each crate, from 0 to 160 degrees, so a mixed-up transform or
        // normal would show in the picture.
        go->GetTransform()->SetEulerAngles({0, static_cast<float>(i) * 20.0f, 0});
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(shared);
        r->SetSharedMaterial(paint);
        boxes.push_back(r);
    }
    MaterialPropertyBlock red;
    red.SetColor("_Color", Color(0.9f, 0.1f, 0.1f));
    // The block recolours this crate without touching the shared material. Its surface now differs
    // from the others, so it needs a call of its own.
    boxes[4]->SetPropertyBlock(red);

    std::vector<std::uint8_t> instanced, separate;
    Frames(1);
    EXPECT_EQ(RenderSystem::Current()->LastFrame().drawCalls, 2) << "eight blue crates and the red one";
    // Joining calls must not lose geometry: nine boxes of 12 triangles are still 108.
    EXPECT_EQ(RenderSystem::Current()->LastFrame().triangles, 9 * 12);
    ASSERT_TRUE(target->ReadPixels(instanced));
    // Each crate gets a new mesh of the same shape. Joining goes by the mesh object and not by its
    // contents, so the same picture now takes nine calls.
    for (MeshRenderer* r : boxes) r->SetMesh(Mesh::Box({0.8f, 0.8f, 0.8f}));
    Frames(1);
    EXPECT_EQ(RenderSystem::Current()->LastFrame().drawCalls, 9);
    ASSERT_TRUE(target->ReadPixels(separate));
    ASSERT_EQ(instanced.size(), separate.size());
    int differing = 0;
    // Compares single bytes and counts those more than 2 apart. Bytes are widened to int before
    // the subtraction, so a negative difference is not wrapped.
    for (std::size_t i = 0; i < instanced.size(); ++i) differing += std::abs(instanced[i] - separate[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0) << "instanced crates sit, turn and shade as separately drawn ones";
    // The crate is 0.8 tall, so 0.4 above its centre is the middle of its top face, which the
    // camera sees from above.
    const Vector3 middle = cam->WorldToScreenPoint(boxes[4]->GetTransform()->Position() + Vector3(0, 0.4f, 0));
    const Rgb centre = PixelAt(instanced, 96, static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_GT(centre.r, centre.b + 40) << "the middle crate keeps its own colour inside the batch";
}

TEST_F(RenderedTest, OneShadowMapServesEveryCameraOfTheFrame)
{
    auto first = std::make_shared<RenderTexture>(32, 32);
    auto second = std::make_shared<RenderTexture>(32, 32);
    MakeScene(first);
    GameObject* other = GameObject::Create("Other camera");
    // Another position than the first camera's, so the two have different views but the same sun.
    other->GetTransform()->SetPosition({0, 0, -8});
    other->AddComponent<Camera>()->SetTargetTexture(second);
    GameObject* ground = GameObject::Create("Ground");
    ground->GetTransform()->SetPosition({0, -1, 0});
    auto* floor = ground->AddComponent<MeshRenderer>();
    floor->SetMesh(Mesh::Plane(40, 40));
    floor->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)));
    Frames(1);
    // Box and ground: two calls into the shadow map, two for each camera.
    EXPECT_EQ(RenderSystem::Current()->LastFrame().drawCalls, 2 + 2 * 2);
}

} // namespace

namespace {

TEST_F(RenderedTest, WindowHandsEachEventToListenersOnceAndTracksItsSize)
{
    Window* window = Window::Current();
    ASSERT_NE(window, nullptr);
    std::vector<Uint32> seen;
    // The listener refers to a local vector, so it has to be removed before the test returns. It
    // keeps just the test's own event type, because the window system may send others in the same
    // frame.
    const int id = Window::AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) seen.push_back(e.type);
    });
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    // SDL copies the event into its queue, so the same variable can be pushed again further down.
    SDL_PushEvent(&event);
    Frames(1);
    window->PumpEvents(); // already pumped this frame: nothing more
    EXPECT_EQ(seen.size(), 1u);
    Window::RemoveEventListener(id);
    SDL_PushEvent(&event);
    Frames(1);
    EXPECT_EQ(seen.size(), 1u) << "removed listeners hear nothing";

    window->Resize(80, 120);
    // The screen follows the drawable size in pixels, which can differ from the size asked for, so
    // the two are compared with each other and not with 80 and 120.
    EXPECT_EQ(Screen::Width(), window->DrawableWidth());
    EXPECT_EQ(Screen::Height(), window->DrawableHeight());
    // Back to 64 x 64, the screen size the render scale test takes as given.
    window->Resize(64, 64);
}

} // namespace
