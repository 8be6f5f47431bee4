/*
 * Keeps the process-wide settings in one shared state object, which the static accessors read and
 * write. The two directories are resolved lazily: an empty string means not chosen yet, and the
 * first read fills it from the environment or a default unless a setter came earlier. The frame
 * rate passes through a pin that decides whether later requests count.
 */
#include "engine/app/Application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"

#ifndef LANEDASH_SOURCE_RESOURCES
#define LANEDASH_SOURCE_RESOURCES "resources"
#endif
#ifndef LANEDASH_VERSION
#define LANEDASH_VERSION "0.0.0"
#endif

namespace engine {
namespace {

struct AppState {
    std::string dataDirectory;
    std::string resourcesDirectory;
    bool headless = false;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    int targetFrameRate = -1;
    bool frameRatePinned = false;
    bool runInBackground = true;
    bool keepScreenOn = false;
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialisation.
AppState& State()
{
    static AppState state;
    return state;
}

std::string DefaultDataDirectory()
{
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lanedash";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/lanedash";
    return "./lanedash-data";
}

} // namespace

const std::string& Application::DataDirectory()
{
    auto& s = State();
    if (s.dataDirectory.empty()) SetDataDirectory(DefaultDataDirectory());
    return s.dataDirectory;
}

void Application::SetDataDirectory(const std::string& path)
{
    std::error_code ec;
    // The error-code overload reports failure without throwing, and the path is stored whatever
    // the outcome.
    std::filesystem::create_directories(path, ec);
    State().dataDirectory = path;
}

const std::string& Application::ResourcesDirectory()
{
    auto& s = State();
    if (s.resourcesDirectory.empty()) {
        const char* env = std::getenv("LANEDASH_RESOURCES");
        // The environment is read once; later changes to it have no effect while the stored path
        // is not empty.
        s.resourcesDirectory = env && *env ? env : LANEDASH_SOURCE_RESOURCES;
    }
    return s.resourcesDirectory;
}

void Application::SetResourcesDirectory(const std::string& path) { State().resourcesDirectory = path; }
std::string Application::Version() { return LANEDASH_VERSION; }
RuntimePlatform Application::Platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::IsPlaying() { return Engine::HasCurrent(); }
bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
int Application::TargetFrameRate() { return State().targetFrameRate; }

bool Application::RunInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool value) { State().runInBackground = value; }
bool Application::KeepScreenOn() { return State().keepScreenOn; }
void Application::SetKeepScreenOn(bool value) { State().keepScreenOn = value; }

void Application::SetTargetFrameRate(int fps)
{
    // Zero and negative rates are all stored as -1, so readers have a single value for "default".
    if (!State().frameRatePinned) State().targetFrameRate = fps > 0 ? fps : -1;
}

void Application::PinTargetFrameRate(int fps)
{
    // The old pin must be lifted first, or the setter would ignore the new rate. After pinning 30,
    // a request for 60 leaves 30; pinning 0 stores -1 and leaves the rate unpinned.
    State().frameRatePinned = false;
    SetTargetFrameRate(fps);
    State().frameRatePinned = fps > 0;
}

int Application::EffectiveFrameRate()
{
    const int fps = State().targetFrameRate;
    // The result is above zero in both cases, which RealClock relies on when it divides 1.0 by it.
    return fps > 0 ? fps : DefaultFrameRate;
}

} // namespace engine
