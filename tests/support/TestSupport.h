#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace testsupport {

/// A fresh engine per test, a private data directory, and the log captured in memory.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Runs frames of 1/60 s (the headless clock).
    void Frames(int count) { engine->RunFrames(count); }
    /// Runs frames of 1/60 s until `seconds` of clock time have passed.
    void Seconds(double seconds);
    const std::string& DataDir() const { return dataDir; }
    engine::MemoryLogSink& LogSink() { return capture->Sink(); }

    std::unique_ptr<engine::ScopedLogCapture> capture;
    std::unique_ptr<engine::Engine> engine;
    std::string dataDir;
};

/// Opens the process's window when there is a display (answers whether one opened), and goes
/// back to headless rendering.
bool OpenTestWindow(int width, int height, bool hidden);
void CloseTestWindow();

/// For a suite that draws for real: the suite opens a window when there is a display and goes back
/// to headless rendering after it; without a display its tests skip. A fixture that sets up more
/// calls this SetUp first and returns when the test is skipped.
template <int Width = 64, int Height = 64, bool Hidden = true, typename Base = EngineTest> class DrawingTest
    : public Base {
public:
    static void SetUpTestSuite() { windowOpen = OpenTestWindow(Width, Height, Hidden); }
    static void TearDownTestSuite()
    {
        CloseTestWindow();
        windowOpen = false;
    }

protected:
    void SetUp() override
    {
        if (!windowOpen)
            GTEST_SKIP() << "no display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\" to draw for real";
    }

private:
    static inline bool windowOpen = false;
};

/// A new empty directory under the system's temporary directory.
std::string MakeTempDir(const std::string& prefix);

/// The source tree's tests/ folder, where the fixtures live. Taken from the build, not from
/// __FILE__: a compiler cache with a base directory spells __FILE__ relative to the build folder.
std::filesystem::path TestsDirectory();

} // namespace testsupport
