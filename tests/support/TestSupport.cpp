/*
 * Gives each test its own data directory and headless engine, and takes both down again in an
 * order that matters.
 */
#include "tests/support/TestSupport.h"

#include <cmath>
#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"

namespace testsupport {

std::string MakeTempDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name into the buffer, so it needs a writable string; on failure the
    // unchanged pattern is returned.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : pattern;
}

bool OpenTestWindow(int width, int height, bool hidden)
{
    const char* display = std::getenv("DISPLAY");
    return display && *display &&
           engine::RenderSystem::UseWindow({.width = width, .height = height, .vsync = false, .hidden = hidden});
}

void CloseTestWindow() { engine::RenderSystem::UseHeadless(); }

EngineTest::EngineTest() : capture(std::make_unique<engine::ScopedLogCapture>()), dataDir(MakeTempDir("lanedash-test"))
{
    // The directory, headless mode and fixed random seed are set before the engine is constructed.
    engine::Application::SetDataDirectory(dataDir);
    engine::Application::SetHeadless(true);
    engine::Random::InitState(1);
    engine = std::make_unique<engine::Engine>();
}

EngineTest::~EngineTest()
{
    // The engine goes first and the preferences close next, so neither is still using the
    // directory when it is removed.
    engine.reset();
    engine::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// Rounds to the nearest frame: 0.99 s is 59.4 and runs 59.
void EngineTest::Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

std::filesystem::path TestsDirectory() { return LANEDASH_TESTS_DIR; }

} // namespace testsupport
