// The engine sandbox drawn for real: needs a display (run under xvfb-run) and skips without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "tests/support/TestSupport.h"
#include "tools/sandbox/DemoScene.h"

using namespace engine;

namespace {

// Renders the demo scene for 90 frames, reads the screen back through a PNG and checks its pixels
// for a blue sky, a lit red box and white label text. Shoot writes and reloads the picture, and
// Image lets the test address it from the bottom row up. The size checks come before the first
// pixel read, since a failed load leaves no pixels to index.
class RenderedDemoTest : public testsupport::DrawingTest<360, 640, false> {
protected:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgb; // rows top first, as the PNG stores them
        const unsigned char* At(int x, int yFromBottom) const
        {
            // Row 636 from the bottom of a 640-row image is 640 - 1 - 636 = 3 from the top; with x
            // = 8 and 360 columns its red byte is at (3 * 360 + 8) * 3 = 3264.
            int y = height - 1 - yFromBottom;
            return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                        3];
        }
    };

    Image Shoot()
    {
        std::string path = DataDir() + "/demo.png";
        EXPECT_TRUE(ScreenCapture::CaptureScreenshot(path));
        Frames(1);
        Image image;
        int channels = 0;
        // Asking for 3 channels gives RGB whatever the file holds, which the stride of 3 in At
        // relies on.
        unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
        if (!data) return image;
        image.rgb.assign(data,
                         data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
        stbi_image_free(data);
        return image;
    }
};

TEST_F(RenderedDemoTest, SkyLitBoxAndLabel)
{
    BuildDemoScene();
    Frames(90);
    Image shot = Shoot();
    ASSERT_EQ(shot.width, Screen::Width());
    ASSERT_EQ(shot.height, Screen::Height());

    const unsigned char* sky = shot.At(8, shot.height - 4);
    EXPECT_GT(sky[2], sky[0] + 60) << "sky blue at the top";

    Vector3 boxOnScreen = Camera::Main()->WorldToScreenPoint({-2.5f, 0.5f, -0.5f}); // the red box's front face
    const unsigned char* box = shot.At(static_cast<int>(boxOnScreen.x), static_cast<int>(boxOnScreen.y));
    EXPECT_GT(box[0], 150) << "lit red";
    EXPECT_GT(box[0], box[1] + 80);
    EXPECT_GT(box[0], box[2] + 80);

    // The label sits in the top band: its white glyphs are the only near-white pixels there.
    int white = 0;
    // At 360 by 640 this scans rows 544 to 639 and columns 72 to 287.
    for (int y = shot.height * 85 / 100; y < shot.height; ++y)
        for (int x = shot.width / 5; x < shot.width * 4 / 5; ++x) {
            const unsigned char* p = shot.At(x, y);
            if (p[0] > 225 && p[1] > 225 && p[2] > 225) ++white;
        }
    EXPECT_GT(white, 100) << "the label's text is drawn";
}

} // namespace
