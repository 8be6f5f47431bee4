#include <CLI/CLI.hpp>
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "ads/AdsSettings.h"
#include "analytics/sdk/SocialSdk.h"
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/app/DemoScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/reflect/Messages.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "framework/persistence/ShowData.h"
#include "game/session/GameController.h"
#include "shell/PreloadObjectsResource.h"
#include "shell/host/DesktopHost.h"
#include "shell/host/HostApp.h"
#include "shell/host/HostMessages.h"

namespace {

std::atomic<bool> interrupted{false};

void OnSignal(int) { interrupted = true; }

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::optional<int> level;
    std::string dataDir;
    std::string window = "720x1280";
    bool fullscreen = false;
    bool demo = false;
    std::string screenshot;
    double screenshotAt = 0.0;
    std::string input;
    bool debugTools = false;
    int fps = 0; // 0: not given
    std::vector<std::string> showData;
    std::string ads;
    std::string renderScale;
};

/// The frame budget: --frames, else --seconds worth of 1/60 s frames, else 600 frames headless and
/// no limit in a window.
int FrameLimit(const Options& options)
{
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<int>(std::lround(*options.seconds * 60.0));
    return options.headless ? 600 : -1;
}

/// "720x1280" -> width and height; false for anything else.
bool ParseSize(const std::string& text, int& width, int& height)
{
    char x = 0;
    char rest = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) == 3 && (x == 'x' || x == 'X') &&
           width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

/// Pause and focus follow the window: minimised or unfocused pauses, restored resumes.
class Lifecycle {
public:
    explicit Lifecycle(engine::Engine& engine) : engine(engine) {}
    void Pause(bool value)
    {
        if (paused == value) return;
        paused = value;
        engine.SendApplicationPause(value);
    }
    /// In the background and not allowed to run there: game time and physics wait.
    bool Suspended() const { return paused && !engine::Application::RunInBackground(); }
    void OnWindowEvent(const SDL_Event& event)
    {
        if (event.type == SDL_QUIT) {
            engine.Quit();
            return;
        }
        if (event.type != SDL_WINDOWEVENT) return;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: Pause(true); break;
        case SDL_WINDOWEVENT_RESTORED: Pause(false); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SendApplicationFocus(false);
            Pause(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SendApplicationFocus(true);
            Pause(false);
            break;
        default: break;
        }
    }

private:
    engine::Engine& engine;
    bool paused = false;
};

/// The window follows the start-up's wish to keep the screen awake, whenever it changes.
void ApplyScreenSaver()
{
    static std::optional<bool> applied;
    if (!engine::Window::Current() || applied == engine::Application::KeepScreenOn()) return;
    applied = engine::Application::KeepScreenOn();
    if (*applied)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

/// Headless frames outrun the clock: give the social stand-in's start-up thread up to two seconds of
/// real time to answer before the frames begin, so a short run still sees the services come up.
void WaitForSocialSdk()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!SocialSdk::IsInitialized() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App cli{"Lane Dash: lead a convoy of cars across crossings full of traffic."};
    Options options;
    cli.add_flag("--headless", options.headless, "Run without a window, on a virtual clock (1/60 s a frame)");
    auto* framesOption =
        cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::Range(1, 1000000000));
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of clock time")
        ->check(CLI::Range(0.001, 1.0e7))
        ->excludes(framesOption);
    cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--level", options.level,
                   "Play level index N (0-based) instead of the next one (stored progress stays as it is)")
        ->check(CLI::Range(0, 1000000));
    cli.add_option("--data-dir", options.dataDir, "Directory of the player's data (default $XDG_DATA_HOME/lanedash)");
    cli.add_option("--window", options.window, "Window size WxH (default 720x1280)");
    cli.add_flag("--fullscreen", options.fullscreen, "Full screen window");
    cli.add_option("--fps", options.fps, "Target frame rate of windowed runs")->check(CLI::Range(10, 480));
    cli.add_flag("--demo", options.demo, "Show the engine sandbox instead of the game");
    cli.add_option("--render-scale", options.renderScale,
                   "3D resolution as a share of the window: 0.25 to 1, or auto (the default, else the stored "
                   "setting render_scale)")
        ->check([](const std::string& text) {
            return engine::RenderScale::Parse(text) ? std::string() : "expected auto or a number from 0.25 to 1";
        });
    auto* shotOption = cli.add_option("--screenshot", options.screenshot, "Save a PNG of the screen and exit");
    cli.add_option("--at", options.screenshotAt, "Seconds of clock time before the screenshot")
        ->check(CLI::Range(0.0, 1.0e6))
        ->needs(shotOption);
    cli.add_option("--input", options.input,
                   "Scripted input: tap@T[@XxY], hold@T:D[@XxY], comma-separated (seconds of clock time)");
    cli.add_flag("--debug-tools", options.debugTools, "Turn the developer tools on (host flag DEBUG_TOOL)");
    cli.add_option("--ads", options.ads,
                   "Simulated ad network: fill=F, latency=S, instant, error=N, show-error=N, seed=N (comma-separated)");
    auto* showDataOption =
        cli.add_option("--show-data", options.showData,
                       "Print a data file's table and exit (no FILE: the player's data.dat and settings.dat)")
            ->expected(0, -1);
    CLI11_PARSE(cli, argc, argv);

    int width = 0;
    int height = 0;
    if (!ParseSize(options.window, width, height)) {
        std::fprintf(stderr, "--window: expected WxH between 64x64 and 16384x16384, got \"%s\"\n",
                     options.window.c_str());
        return 2;
    }
    if (!options.ads.empty()) {
        // Over the ads settings asset: the command line changes only what it names.
        std::string error;
        if (!AdsSettings::ApplyCommandLine(options.ads, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    std::optional<engine::ScriptedInput> script;
    if (!options.input.empty()) {
        auto parsed = engine::ScriptedInput::Parse(options.input);
        if (!parsed.script) {
            std::fprintf(stderr, "--input: %s\n", parsed.error.c_str());
            return 2;
        }
        script = parsed.script;
    }

    if (showDataOption->count() > 0) {
        std::erase(options.showData, std::string());
        if (!options.dataDir.empty()) engine::Application::SetDataDirectory(options.dataDir);
        return Tandem::ShowDataCommand(options.showData, std::cout, std::cerr);
    }

    engine::Application::SetHeadless(options.headless);
    // An explicit --fps holds over the start-up's default.
    if (options.fps > 0) engine::Application::PinTargetFrameRate(options.fps);
    if (!options.dataDir.empty()) engine::Application::SetDataDirectory(options.dataDir);
    auto logFile = std::make_shared<engine::FileLogSink>(engine::Application::DataDirectory() + "/lanedash.log");
    if (logFile->IsOpen())
        engine::Log::AddSink(logFile);
    else
        engine::Log::Warning("Cannot write the log file in " + engine::Application::DataDirectory());
    if (options.seed) {
        engine::Random::InitState(*options.seed);
        // A seeded run keeps its colour picks from run to run too.
        GameController::SessionSeed = "seed-" + std::to_string(*options.seed);
    }
    GameController::startLevel = options.level;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    auto host = std::make_unique<DesktopHost>();
    host->SetDebugTools(options.debugTools);
    HostApp::Install(std::move(host));
    // The host app's text messages reach the start-up object by name, as on the phone.
    HostMessages::SetReceiver([](const std::string& object, const std::string& method, const std::string& argument) {
        engine::SendMessageTo(object, method, engine::Value(argument));
    });
    // Headless frames run far faster than the clock: let the social stand-in answer at once.
    if (options.headless) SocialSdk::SetStartDelay(0.0);

    engine::Engine engine;
    Lifecycle lifecycle(engine);
    engine::Window::AddEventListener([&](const SDL_Event& event) {
        if (auto* input = engine::InputSystem::Current()) input->HandleEvent(event);
        lifecycle.OnWindowEvent(event);
    });
    if (!options.headless) {
        engine::WindowOptions window;
        window.width = width;
        window.height = height;
        window.fullscreen = options.fullscreen;
        if (!engine::RenderSystem::UseWindow(window)) {
            // Without a limit a headless fallback would spin for ever on the virtual clock.
            if (FrameLimit(options) < 0) {
                std::fprintf(stderr, "lanedash: no window could be opened (is there a display?); "
                                     "run with --headless, or under xvfb-run\n");
                return 1;
            }
            engine::Log::Error("No window could be opened; running headless");
            engine::Application::SetHeadless(true);
        } else {
            engine::RenderScale::Choose(options.renderScale, engine::Application::EffectiveFrameRate());
        }
    } else {
        engine::RenderSystem::UseHeadless();
    }
    engine::InputSystem::Current();
    if (script) engine::InputSystem::Current()->SetScript(*script);

    engine::Resources::InstallSceneBuilder(engine);
    if (options.demo)
        engine::BuildDemoScene();
    else if (!engine.Scenes().LoadScene("Scenes/Boot"))
        return 1;
    else
        Corvid::PreloadObjectsResource::Preload(); // the engine's hook after the first scene
    if (engine::Application::IsHeadless() && !options.demo) WaitForSocialSdk();

    std::unique_ptr<engine::Clock> clock;
    if (engine::Application::IsHeadless())
        clock = std::make_unique<engine::VirtualClock>();
    else
        clock = std::make_unique<engine::RealClock>();

    int exitCode = 0;
    bool shotRequested = false;
    const int frameLimit = FrameLimit(options);
    for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        if (!options.screenshot.empty() && !shotRequested &&
            engine::Time::RealtimeSinceStartup() >= options.screenshotAt) {
            shotRequested = true;
            if (!engine::ScreenCapture::CaptureScreenshot(options.screenshot)) {
                std::fprintf(stderr, "--screenshot: nothing to capture without a window\n");
                exitCode = 1;
                break;
            }
        }
        ApplyScreenSaver();
        if (lifecycle.Suspended() && engine::Window::Current()) {
            // Only the window's events, until it comes back; the time away is not game time.
            if (engine.QuitRequested() || interrupted) break;
            engine::Window::Current()->PumpEvents();
            clock->NextFrame();
            --frame;
            continue;
        }
        engine.Tick(clock->NextFrame());
        if (shotRequested) {
            std::printf("screenshot: %s\n", options.screenshot.c_str());
            break;
        }
        if (engine.QuitRequested() || interrupted) break;
    }
    lifecycle.Pause(true);
    std::printf("frames: %d, fixed steps: %llu\n", engine::Time::FrameCount(),
                static_cast<unsigned long long>(engine::Time::FixedStepCount()));
    engine::AudioSystem::Shutdown();
    return exitCode;
}
