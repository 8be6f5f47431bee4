/*
 * Tests the capture tools, from the bytes of a single bitmap up to pictures drawn by a camera. The
 * encoder, the file names and the resolution table are called directly; the recorder and the
 * screenshot tests step the engine frame by frame, with made-up pixels handed to the recorder
 * through a callback. The last group needs a display and reads the written images back. The
 * recorder saves on a thread of its own, so files are counted only once that writer has been
 * waited for, by the test or by a new Start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/time/Time.h"
#include "tests/support/TestSupport.h"
#include "tools/capture/BitmapEncoder.h"
#include "tools/capture/CaptureFiles.h"
#include "tools/capture/ScreenCapture.h"
#include "tools/capture/ScreenRecorder.h"
#include "tools/capture/Screenshoter.h"
#include "tools/capture/SpriteCapture.h"

namespace {

namespace fs = std::filesystem;

TEST(BitmapEncoder, WritesTheHeaderAndBgraPixelsOfATwoByOneImage)
{
    std::ostringstream out;
    BitmapEncoder::WriteBitmap(out, 2, 1, {10, 20, 30, 40, 50, 60});
    const std::string bytes = out.str();
    // 54 bytes of headers and 2 pixels of 4 bytes make 62. Rows of 4-byte pixels need no padding.
    ASSERT_EQ(bytes.size(), 62u);
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The fields are little-endian, so the highest byte is read first and shifted up. The cast
        // keeps a byte above 127 from being sign-extended where char is signed.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
        return v;
    };
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 62u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 2u);
    EXPECT_EQ(u32(22), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[26]), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[28]), 32);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 8u);
    const std::vector<std::uint8_t> pixels(bytes.begin() + 54, bytes.end());
    // Red and blue change places and an opaque alpha is added: 10, 20, 30 becomes 30, 20, 10, 255.
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{30, 20, 10, 255, 60, 50, 40, 255}));
}

TEST(CaptureFiles, NamesFromDataStayInsideTheirDirectory)
{
    // Separators and control characters become underscores, and so does a leading dot. Later dots
    // stay: in "../../etc/passwd" they no longer name a parent once the slashes are gone.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"iPhone XR  Screenshot.png", "iPhone XR  Screenshot.png"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"..", "_."},
        {"a\\b\nc", "a_b_c"},
        {"", "capture"},
        {".hidden", "_hidden"},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(CaptureFiles::SafeFileName(name), safe) << name;
    EXPECT_EQ(CaptureFiles::InDirectory("/shots", "x/y.png"), "/shots/x_y.png");
}

TEST(Screenshoter, TheDefaultTableAndItsTextForms)
{
    const auto& table = Screenshoter::DefaultResolutions();
    ASSERT_EQ(table.size(), 11u);
    EXPECT_EQ(table.front().ToString(), "[iPhone 4 (640x960) (320dp x 480dp)]");
    // The trailing space belongs to the name, which is why file names made from it have two spaces
    // before "Screenshot".
    EXPECT_EQ(table[6].name, "iPhone XR ");
    // The dp size follows no common factor: 640 / 320 is 2 for the first entry, while 2048 / 768
    // is about 2.67 here.
    EXPECT_EQ(table.back().ToString(), "[iPad Pro 12.9 (2048x2732) (768dp x 1024dp)]");
    EXPECT_FLOAT_EQ(table[7].Aspect(), 1080.0f / 1920.0f);
    // Without a dp size of its own, an entry reports its pixel size for both.
    const Screenshoter::Resolution square("Square", 100, 100);
    EXPECT_EQ(square.ToString(), "[Square (100x100) (100dp x 100dp)]");
}

class CaptureTest : public testsupport::EngineTest {
protected:
    bool Logged(const std::string& text) { return LogSink().Contains(text); }
};

class ScreenRecorderTest : public CaptureTest {
protected:
    ScreenRecorderTest()
    {
        recorder = engine::GameObject::Create("Recorder")->AddComponent<ScreenRecorder>();
        // Set before the frame below, in which Start runs.
        recorder->outputDirectory = DataDir() + "/frames";
        recorder->maxFrames = 100;
        Frames(1); // Start: the writer runs
    }
    /// One rendered 2x1 frame whose pixels carry `shade`.
    void Render(std::uint8_t shade = 7)
    {
        // Six bytes are 2 x 1 pixels of three channels.
        recorder->RecordFrame(2, 1, [shade](std::vector<std::uint8_t>& rgb) {
            rgb.assign(6, shade);
            return true;
        });
    }
    int FilesWritten() const
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(recorder->PersistentDataPath()))
            count += entry.path().extension() == ".bmp" ? 1 : 0;
        return count;
    }
    ScreenRecorder* recorder = nullptr;
};

TEST_F(ScreenRecorderTest, PacesFramesByGameTimeAtItsFrameRate)
{
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    Render(); // half a recorded frame after the start: nothing yet
    EXPECT_EQ(recorder->FrameNumber(), 0);
    // With the half frame from the fixture that is 7 steps of 1/60 s, or 3.5 recorded frames, of
    // which 3 are due. The one Render that follows supplies the picture for all of them.
    Frames(6); // 0.1 s later: three frames at 30 fps
    Render();
    EXPECT_EQ(recorder->FrameNumber(), 3);
    Frames(2);
    Render();
    EXPECT_EQ(recorder->FrameNumber(), 4);
}

TEST_F(ScreenRecorderTest, RecordsFrameNumbersUpToMaxFramesAndTheWriterDrainsTheQueue)
{
    struct Case {
        int maxFrames;
        int recorded;
    };
    // maxFrames is the number of the last frame and not a count, so 5 gives six files and 0 still
    // gives one.
    for (const Case c : {Case{5, 6}, Case{0, 1}}) {
        SCOPED_TRACE(c.maxFrames);
        // Switching off ends the recording the fixture or the previous case began.
        recorder->SetEnabled(false);
        recorder->SetEnabled(true);
        recorder->maxFrames = c.maxFrames;
        // The engine already ran Start in the fixture's frame, so a further recording is begun by
        // hand, after maxFrames has its new value.
        recorder->Start();
        Frames(60); // a second: 30 frames' worth, only frames 0 … maxFrames taken
        Render(42);
        EXPECT_EQ(recorder->FrameNumber(), c.recorded);
        // Reaching the limit does not switch the recorder off yet; that is left to the next
        // Render.
        EXPECT_TRUE(recorder->Enabled());
        Frames(1);
        Render(); // the next rendered frame ends the recording
        EXPECT_FALSE(recorder->Enabled());
        EXPECT_EQ(engine::Application::TargetFrameRate(), -1);
        recorder->WaitForWriter();
        EXPECT_TRUE(recorder->Finished());
        EXPECT_EQ(recorder->SavingFrameNumber(), c.recorded);
        EXPECT_EQ(FilesWritten(), c.recorded);
        std::ifstream last(recorder->PersistentDataPath() + "/frame" + std::to_string(c.recorded - 1) + ".bmp",
                           std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(last)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 62u);
        // Offset 54 is the first byte after the headers. It is 42 and not the default shade 7, so
        // the Render that ended the recording added no picture.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[54]), 42);
        // The second case overwrites only frame0.bmp; with the first case's files left in place it
        // would count 6 instead of 1.
        fs::remove_all(recorder->PersistentDataPath());
        fs::create_directories(recorder->PersistentDataPath());
    }
    EXPECT_TRUE(Logged("SCREENRECORDER IO THREAD FINISHED"));
}

TEST_F(ScreenRecorderTest, DisablingLetsTheWriterFinishWhatWasCaptured)
{
    Frames(60);
    Render();
    // The single Render above queued all 30 due frames, so the recorder is switched off right
    // behind a full queue and none of them may be dropped.
    recorder->SetEnabled(false);
    recorder->WaitForWriter();
    EXPECT_EQ(recorder->SavingFrameNumber(), 30);
    EXPECT_EQ(FilesWritten(), 30);
}

TEST_F(ScreenRecorderTest, AFrameThatCannotBeBroughtToTheFirstFramesSizeStopsTheRecording)
{
    // Too early to record a frame, yet this call fixes the size at 2 x 1: the width is still 2
    // after the 4 x 4 frame below.
    Render();
    Frames(2);
    // A later frame of another size is fine as long as it is handed over at the first one's size.
    recorder->RecordFrame(4, 4, [](std::vector<std::uint8_t>& rgb) {
        rgb.assign(6, 1);
        return true;
    });
    EXPECT_EQ(recorder->FrameNumber(), 1);
    EXPECT_EQ(recorder->RecordingWidth(), 2);
    Frames(2);
    // 48 bytes are 4 x 4 x 3, where the first size calls for 6. The error reaches the caller, and
    // the writer must still come to its end.
    EXPECT_THROW(recorder->RecordFrame(4, 4,
                                       [](std::vector<std::uint8_t>& rgb) {
                                           rgb.assign(48, 1);
                                           return true;
                                       }),
                 std::runtime_error);
    EXPECT_FALSE(recorder->Enabled());
    recorder->WaitForWriter();
    EXPECT_TRUE(recorder->Finished());
}

TEST_F(ScreenRecorderTest, StartingAgainWaitsForThePreviousWriterAndNumbersFromZero)
{
    Frames(6);
    Render();
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    recorder->Start();
    EXPECT_EQ(recorder->FrameNumber(), 0);
    // There is no WaitForWriter here: the three files can be relied on only because Start waited
    // for the previous writer.
    EXPECT_EQ(FilesWritten(), 3);
}

class ScreenshoterTest : public CaptureTest {
protected:
    ScreenshoterTest() { shooter = engine::GameObject::Create("Shooter")->AddComponent<Screenshoter>(); }
    Screenshoter* shooter = nullptr;
};

TEST_F(ScreenshoterTest, RefusesAMissingOrUnusableDirectory)
{
    shooter->Shot();
    EXPECT_TRUE(Logged("Select Path "));
    const std::string file = DataDir() + "/a-file";
    std::ofstream(file) << "x";
    // A directory below a regular file cannot be created by any user, root included.
    shooter->path = file + "/shots";
    shooter->Shot();
    EXPECT_TRUE(Logged("Invalid Path "));
    EXPECT_FALSE(shooter->Shooting());
}

TEST_F(ScreenshoterTest, ARunPausesTheGameAndGivesTheScreenAndTimeScaleBack)
{
    engine::Screen::SetSize(720, 1280);
    // A value other than 1 tells restoring the old scale apart from resetting it to the default.
    engine::Time::SetTimeScale(0.5f);
    shooter->path = DataDir() + "/shots";
    shooter->resolutions = {{"Small", 300, 400}, {"Wide", 800, 600}};
    shooter->Shot();
    ASSERT_TRUE(shooter->Shooting());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Frames(1);
    EXPECT_EQ(engine::Screen::Width(), 300);
    // The time scale is 0 during the run, so its steps cannot wait on scaled time; otherwise it
    // would never finish.
    Seconds(2);
    EXPECT_FALSE(shooter->Shooting());
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(engine::Screen::Width(), 720);
    EXPECT_EQ(engine::Screen::Height(), 1280);
    EXPECT_TRUE(Logged("Capture 1/2 Small"));
    EXPECT_TRUE(Logged("Capture 2/2 Wide"));
    EXPECT_TRUE(fs::is_directory(DataDir() + "/shots"));
}

TEST_F(ScreenshoterTest, AnEmptyTableIsTheDefaultOneOnceStarted)
{
    // Cleared before the first frame, because Start is what fills an empty table.
    shooter->resolutions.clear();
    Frames(1);
    EXPECT_EQ(shooter->resolutions.size(), 11u);
}

/// Under a display: real pixels.
class RenderedCapture : public testsupport::DrawingTest<64, 64, true, CaptureTest> {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // A skip inside the base's SetUp returns only from that function, so it has to be asked
        // for before going on without a display.
        if (IsSkipped()) return;
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    }
    // Reads width and height from the start of a PNG: 8 bytes of signature, then 4 of length and 4
    // of type, put them big-endian at 16 and 20. A file that cannot be read leaves the zeros and
    // gives 0 x 0.
    static std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        auto be = [&](int at) {
            return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
                   (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
        };
        return {be(16), be(20)};
    }
};

TEST_F(RenderedCapture, AShootingPassWritesOnePngPerEntryInTheTablesSizes)
{
    auto* shooter = engine::GameObject::Create("Shooter")->AddComponent<Screenshoter>();
    shooter->path = DataDir() + "/shots";
    shooter->Shot();
    while (shooter->Shooting()) Frames(1);
    Frames(1);
    const auto& table = Screenshoter::DefaultResolutions();
    ASSERT_EQ(shooter->ShotFiles().size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const fs::path file = shooter->ShotFiles()[i];
        ASSERT_TRUE(fs::exists(file)) << file;
        // rfind from position 0 matches only at the start, so this tests the prefix and leaves the
        // rest of the name open.
        EXPECT_EQ(file.filename().string().rfind(table[i].name + " Screenshot ", 0), 0u) << file;
        EXPECT_EQ(PngSize(file), std::make_pair(static_cast<std::uint32_t>(table[i].width),
                                                static_cast<std::uint32_t>(table[i].height)))
            << file;
    }
}

/// A camera effect that passes a flat colour on.
class Paint : public engine::Component {
public:
    // The source gives only its size and its pixels are ignored, so with two of these on one
    // camera the last alone decides the picture.
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override
    {
        // Made again when the size changes, as it does when the render scale is halved in the
        // middle of a recording.
        if (!flat || flat->Width() != source->Width() || flat->Height() != source->Height())
            flat = std::make_shared<engine::RenderTexture>(source->Width(), source->Height(), 0);
        engine::Graphics::Clear(flat.get(), color);
        engine::Graphics::Blit(*flat, destination);
    }
    engine::Color color;
    engine::RenderTexturePtr flat;
};

TEST_F(RenderedCapture, TheRecorderRecordsWhatTheCamerasEffectsMadeAtTheFirstFramesSize)
{
    engine::GameObject* camera = engine::Camera::Main()->GetGameObject();
    camera->AddComponent<Paint>()->color = engine::Color(1, 0, 0);
    camera->AddComponent<Paint>()->color = engine::Color(0, 0, 1);
    // Added after both effects. Had it picked up the first effect's picture, the pixels checked
    // below would be red.
    auto* recorder = camera->AddComponent<ScreenRecorder>();
    recorder->outputDirectory = DataDir() + "/frames";
    recorder->maxFrames = 3;
    Frames(3);
    engine::RenderScale::SetFixed(0.5f); // the camera now draws 32 x 32
    while (recorder->Enabled()) Frames(1);
    engine::RenderScale::SetFixed(1.0f);
    recorder->WaitForWriter();
    ASSERT_EQ(recorder->SavingFrameNumber(), 4);
    for (int i = 0; i < 4; ++i) {
        std::ifstream file(recorder->PersistentDataPath() + "/frame" + std::to_string(i) + ".bmp", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 64u * 64u * 4u + 54u) << "frame " << i;
        // The pixel at row 32, column 32 is number 2080, which puts it at byte 54 + 8320 = 8374.
        // Blue comes first in a pixel and red two bytes later.
        const std::size_t middle = 54 + (32 * 64 + 32) * 4;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[middle]), 255) << "blue, the last effect's colour, frame " << i;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[middle + 2]), 0) << "no red, frame " << i;
    }
}

TEST_F(RenderedCapture, ASpriteIsStretchedOverTheWholeImageAtTheGivenPath)
{
    // A 4 x 2 texture: its left half red, its right half green; the sprite is the right half.
    auto texture = std::make_shared<engine::Texture>("halves", 4, 2);
    // Linear filtering would blend red from the texture's left half into the sprite's left edge.
    texture->filterLinear = false;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = &texture->Pixels()[static_cast<std::size_t>(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0;
            p[1] = x < 2 ? 0 : 255;
            p[3] = 255;
        }
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.rectMin = {2, 0};
    sprite.size = {2, 2};
    const std::string path = DataDir() + "/art/car card.png"; // the developer's own path, kept as given
    fs::create_directories(DataDir() + "/art");
    SpriteCapture::Capture(sprite, path);
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, which the step of 3 per
    // pixel below relies on.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << path;
    EXPECT_EQ(width, SpriteCapture::Width);
    EXPECT_EQ(height, SpriteCapture::Height);
    // Two opposite corners and the middle: green in all three shows that the sprite reaches the
    // edges and that no red half came along.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{499, 309}, std::pair{250, 155}}) {
        const unsigned char* p = pixels + (static_cast<std::size_t>(y) * 500 + static_cast<std::size_t>(x)) * 3;
        EXPECT_EQ(p[0], 0) << x << "," << y;
        EXPECT_EQ(p[1], 255) << x << "," << y;
    }
    stbi_image_free(pixels);

    try {
        SpriteCapture::Capture(sprite, DataDir() + "/no such folder/card.png");
        ADD_FAILURE() << "a path that cannot be written must fail";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "Failed to capture image");
        // rethrow_if_nested does nothing when no cause is attached, so this fails if the inner
        // error was lost.
        EXPECT_THROW(std::rethrow_if_nested(failure), std::runtime_error) << "the cause travels inside";
    }
    EXPECT_TRUE(Logged("Failed to capture image cannot write "));
}

TEST_F(RenderedCapture, OneCaptureIsSavedOnce)
{
    std::string path;
    // Nothing has been captured yet, so there is nothing to save.
    EXPECT_FALSE(ScreenCapture::Save("never.png", path));
    ASSERT_TRUE(ScreenCapture::Capture());
    EXPECT_TRUE(ScreenCapture::Save("../grab.png", path));
    EXPECT_EQ(fs::path(path).filename(), "_._grab.png");
    EXPECT_EQ(PngSize(path), std::make_pair(static_cast<std::uint32_t>(engine::Screen::Width()),
                                            static_cast<std::uint32_t>(engine::Screen::Height())));
    EXPECT_FALSE(ScreenCapture::Save("again.png", path));
    // The first image is still on disk, so this holds only because the refused Save replaced the
    // path as well.
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
