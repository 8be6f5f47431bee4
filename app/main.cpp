#include <CLI/CLI.hpp>
#include <SDL.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/LoopDriver.h"
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "framework/persistence/ShowData.h"
#include "game/content/ContentValidator.h"
#include "game/session/GameController.h"
#include "game/session/GamePrefs.h"
#include "services/ads/AdsSettings.h"
#include "startup/PreloadObjectsResource.h"
#include "startup/Startup.h"
#include "tools/autoplay/AutoplayOptions.h"
#include "tools/autoplay/AutoplaySession.h"
#include "tools/autoplay/ReplayFile.h"
#include "tools/autoplay/ScratchDirectory.h"
#include "tools/autoplay/VirtualWallClock.h"
#include "tools/capture/CaptureSession.h"
#include "tools/capture/OutputPaths.h"
#include "tools/sandbox/DemoScene.h"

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
    std::string autoplay;
    bool autoplaySecondChance = false;
    bool autoplayGarage = false;
    std::string levels;
    int runs = 1;
    std::string report;
    std::string record;
    std::string replay;
    bool startMarks = false;
    CaptureOptions capture;
};

/// The frame budget: --frames; else, headless, --seconds worth of the virtual clock's 1/60 s frames
/// or 600 frames; else no limit (a window's --seconds counts its real clock instead).
int FrameLimit(const Options& options)
{
    if (options.frames) return *options.frames;
    if (!engine::Application::IsHeadless()) return -1;
    if (options.seconds) return static_cast<int>(std::lround(*options.seconds * 60.0));
    return 600;
}

/// CLI11's ranges let NaN through (every comparison with it is false): numbers must be finite.
CLI::Validator Finite()
{
    return CLI::Validator(
        [](std::string& text) {
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            return end != text.c_str() && *end == '\0' && std::isfinite(value)
                       ? std::string()
                       : "expected a finite number, got \"" + text + "\"";
        },
        "FINITE");
}

/// An option given an empty text would quietly mean "not given": say what it expects instead.
CLI::Validator NotEmpty(const std::string& expected)
{
    return CLI::Validator(
        [expected](std::string& text) { return text.empty() ? "expected " + expected + ", got an empty text" : ""; },
        "NOT EMPTY");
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

/// The options whose presence the later steps ask about.
struct OptionHandles {
    CLI::Option* autoplayOption = nullptr;
    CLI::Option* showDataOption = nullptr;
    CLI::Option* validateOption = nullptr;
};

/// What the command line asks for beyond the options themselves.
struct Plan {
    AutoplayOptions autoplay;
    std::optional<ReplayFile> replayFile;
    int width = 0;
    int height = 0;
    std::optional<engine::ScriptedInput> script;
};

/// The help shows an optional value as CLI11 cannot: right after the name, `--autoplay[=careful|hasty]`.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_opts(const CLI::Option* option) const override
    {
        const std::string& text = option->get_option_text();
        return text.starts_with("[=") ? text : CLI::Formatter::make_option_opts(option);
    }
};

/// Every option of the command line.
OptionHandles DeclareOptions(CLI::App& cli, Options& options)
{
    cli.formatter(std::make_shared<HelpFormatter>());
    cli.add_flag("--headless", options.headless,
                 "Run without a window, on a virtual clock of 1/60 s a frame that never sleeps (600 frames unless "
                 "--frames or --seconds says otherwise)");
    auto* framesOption =
        cli.add_option("--frames", options.frames, "Stop after N frames (default: 600 headless, no limit in a window)")
            ->type_name("N")
            ->check(CLI::Range(1, 1000000000));
    cli.add_option("--seconds", options.seconds,
                   "Stop after S seconds of clock time (headless: S x 60 frames; in a window: the real clock)")
        ->type_name("S")
        ->check(Finite())
        ->check(CLI::Range(0.001, 1.0e7))
        ->excludes(framesOption);
    // An unsigned option takes "-1" (or a number past its range) as the largest seed: refused.
    cli.add_option("--seed", options.seed,
                   "Seed of the random generator and of the run's colour picks (default: a fixed engine seed, "
                   "new colour picks each run; 1 for bots and recordings)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) {
                std::uint64_t seed = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
                return error == std::errc() && end == text.data() + text.size() && !text.empty()
                           ? std::string()
                           : "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
            },
            "SEED"));
    cli.add_option("--level", options.level,
                   "Play level index N (0-based; the screens show N + 1) instead of the one after the last level won "
                   "(stored progress stays as it is)")
        ->type_name("N")
        ->check(CLI::Range(0, GamePrefs::MaxLevelIndex));
    cli.add_option("--data-dir", options.dataDir,
                   "Directory of the player's data: settings, data files, log (default $XDG_DATA_HOME/lanedash or "
                   "~/.local/share/lanedash)")
        ->type_name("DIR")
        ->check(NotEmpty("a directory"));
    cli.add_option("--window", options.window, "Window size WxH (default 720x1280, portrait)")->type_name("WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Full screen window");
    cli.add_option("--fps", options.fps, "Target frame rate of windowed runs (default 60)")
        ->type_name("N")
        ->check(CLI::Range(10, 480));
    cli.add_flag("--demo", options.demo, "Show the engine sandbox instead of the game");
    cli.add_option("--render-scale", options.renderScale,
                   "3D resolution as a share of the window: 0.25 to 1, or auto (default: the stored setting "
                   "render_scale, else auto)")
        ->type_name("F|auto")
        ->check([](const std::string& text) {
            return engine::RenderScale::Parse(text) ? std::string() : "expected auto or a number from 0.25 to 1";
        });
    auto* shotOption =
        cli.add_option("--screenshot", options.screenshot, "Save a PNG of the screen to FILE and exit (needs a window)")
            ->type_name("FILE")
            ->check(NotEmpty("a file"));
    cli.add_option("--at", options.screenshotAt, "Seconds of clock time before the screenshot (default 0)")
        ->type_name("SECONDS")
        ->check(Finite())
        ->check(CLI::Range(0.0, 1.0e6))
        ->needs(shotOption);
    cli.add_option("--input", options.input,
                   "Scripted input: tap@T[@XxY], hold@T:D[@XxY], comma-separated; T and D in seconds of clock time, "
                   "X and Y in pixels from the bottom left (default: the screen centre)")
        ->type_name("SCRIPT");
    cli.add_flag("--debug-tools", options.debugTools, "Turn the developer tools on (host flag DEBUG_TOOL)");
    cli.add_option("--ads", options.ads,
                   "Simulated ad network: fill=F, latency=S, instant, error=N, show-error=N, seed=N, comma-separated "
                   "(default: the asset Configs/AdsSettings)")
        ->type_name("SETTINGS");
    auto* showDataOption =
        cli.add_option("--show-data", options.showData,
                       "Print each data FILE's table (key, type, value) and exit; no FILE: the player's data.dat "
                       "and settings.dat")
            ->expected(0, -1)
            ->option_text("[FILE...]");
    auto* autoplayOption =
        cli.add_option("--autoplay", options.autoplay,
                       "Let a bot play through the player's controls: careful sends only into predicted gaps (the "
                       "default when no value is given), hasty taps as soon as it may")
            ->expected(0, 1)
            ->check(CLI::IsMember({"careful", "hasty"}))
            ->option_text("[=careful|hasty]");
    cli.add_flag("--autoplay-second-chance", options.autoplaySecondChance,
                 "The bot takes the second chance (a rewarded video) when offered")
        ->needs(autoplayOption);
    cli.add_flag("--autoplay-garage", options.autoplayGarage,
                 "After each win the bot opens the garage and buys the cheapest locked model the balance covers "
                 "(with --levels the wins earn coins kept for the run only)")
        ->needs(autoplayOption);
    auto* levelsOption = cli.add_option("--levels", options.levels,
                                        "Play level indexes A-B (or A alone) one after another, each from a fresh "
                                        "start (stored progress untouched); the run lines and the report number "
                                        "the levels as the screens do, index + 1")
                             ->type_name("A-B")
                             ->check(NotEmpty("A-B (level indexes from 0)"));
    cli.add_option("--runs", options.runs,
                   "Runs per level (seeds seed, seed+1, ...), or runs in all without --levels (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--report", options.report,
                   "Write the run lines as CSV to FILE (columns as the run lines; level: the number the "
                   "screens show, index + 1)")
        ->type_name("FILE")
        ->check(NotEmpty("a file"));
    auto* recordOption = cli.add_option("--record", options.record,
                                        "Write the seed, level, control type and every input by frame (JSON)")
                             ->type_name("FILE")
                             ->check(NotEmpty("a file"));
    cli.add_option("--replay", options.replay, "Play a recording back frame by frame and check it ends the same")
        ->type_name("FILE")
        ->check(NotEmpty("a recording"))
        ->excludes(recordOption)
        ->excludes(autoplayOption)
        ->excludes(levelsOption);
    cli.add_flag("--start-marks", options.startMarks,
                 "Print \"start: first frame\" when the first frame has been shown and \"start: level frame\" "
                 "when the first frame showing a level has, then exit (for timing the start-up)");
    auto* validateOption = cli.add_flag("--validate")
                               ->description("Check the content as a whole, print every problem and exit "
                                             "(1 with problems)");
    cli.add_option("--shoot", options.capture.shootDirectory,
                   "Shoot the view once per store resolution (the window resized to each) into DIR, then exit")
        ->type_name("DIR")
        ->check(NotEmpty("a directory"));
    auto* recordFramesOption = cli.add_option("--record-frames", options.capture.recordDirectory,
                                              "Record the main camera's frames as numbered BMP files in DIR, then exit")
                                   ->type_name("DIR")
                                   ->check(NotEmpty("a directory"));
    cli.add_option("--max-frames", options.capture.maxFrames, "Frames to record (default 300)")
        ->type_name("N")
        ->check(CLI::Range(1, 100000))
        ->needs(recordFramesOption);
    cli.add_option("--record-fps", options.capture.frameRate, "Frames per second of the recording (default 30)")
        ->type_name("N")
        ->check(CLI::Range(1, 240))
        ->needs(recordFramesOption);
    return {autoplayOption, showDataOption, validateOption};
}

/// Checks what the options mean together and works out the bots' plan, the replay, the window size
/// and the input script; a refusal answers the exit code.
std::optional<int> MakePlan(Options& options, const OptionHandles& handles, Plan& plan)
{
    AutoplayOptions& autoplay = plan.autoplay;
    std::optional<ReplayFile>& replayFile = plan.replayFile;
    int& width = plan.width;
    int& height = plan.height;
    std::optional<engine::ScriptedInput>& script = plan.script;

    if (handles.autoplayOption->count() > 0) autoplay.bot = AutoplayOptions::ParseBot(options.autoplay);
    autoplay.secondChance = options.autoplaySecondChance;
    autoplay.garage = options.autoplayGarage;
    autoplay.runs = options.runs;
    autoplay.report = options.report;
    autoplay.record = options.record;
    autoplay.replay = options.replay;
    autoplay.frameLimitGiven = options.frames || options.seconds;
    if (!options.levels.empty()) {
        int first = 0;
        int last = 0;
        std::string error;
        if (!AutoplayOptions::ParseLevels(options.levels, first, last, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        autoplay.firstLevel = first;
        autoplay.lastLevel = last;
    }
    if (!options.replay.empty()) {
        std::string error;
        replayFile = ReplayFile::Load(options.replay, error);
        if (!replayFile) {
            std::fprintf(stderr, "--replay: %s\n", error.c_str());
            return 2;
        }
        // The recording says where the run started; the frames it ran are the replay's budget.
        options.seed = replayFile->seed;
        options.level = replayFile->level;
        options.headless = true;
    }
    // Recorded and planned runs are seeded, so they can be played again.
    if (autoplay.Active() && !options.seed) options.seed = 1;
    if (options.seed) autoplay.seed = *options.seed;
    autoplay.level = options.level;
    if ((autoplay.Planned() || replayFile) && options.dataDir.empty()) {
        options.dataDir = ScratchDirectory::Make();
        if (options.dataDir.empty()) {
            std::fprintf(stderr, "lanedash: cannot make a scratch data directory\n");
            return 1;
        }
    }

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
    if (!options.input.empty()) {
        auto parsed = engine::ScriptedInput::Parse(options.input);
        if (!parsed.script) {
            std::fprintf(stderr, "--input: %s\n", parsed.error.c_str());
            return 2;
        }
        script = parsed.script;
    }

    return std::nullopt;
}

/// Every place the run will write to takes files, checked before the run starts (a run of minutes
/// must not end in "cannot write"); a refusal answers the exit code.
std::optional<int> CheckOutputPlaces(const Options& options)
{
    const std::pair<const char*, const std::string*> directories[] = {
        {"--data-dir", &options.dataDir},
        {"--shoot", &options.capture.shootDirectory},
        {"--record-frames", &options.capture.recordDirectory},
    };
    const std::pair<const char*, const std::string*> files[] = {
        {"--report", &options.report},
        {"--record", &options.record},
        {"--screenshot", &options.screenshot},
    };
    for (const auto& [option, path] : directories)
        if (const auto problem = path->empty() ? std::nullopt : OutputPaths::DirectoryProblem(*path)) {
            std::fprintf(stderr, "%s: %s\n", option, problem->c_str());
            return 2;
        }
    for (const auto& [option, path] : files)
        if (const auto problem = path->empty() ? std::nullopt : OutputPaths::FileProblem(*path)) {
            std::fprintf(stderr, "%s: %s\n", option, problem->c_str());
            return 2;
        }
    return std::nullopt;
}

/// The commands that answer and exit without starting the game; none when the game is to run.
std::optional<int> RunCommand(Options& options, const OptionHandles& handles)
{
    if (handles.showDataOption->count() > 0) {
        std::erase(options.showData, std::string());
        if (!options.dataDir.empty()) engine::Application::SetDataDirectory(options.dataDir);
        return Tandem::ShowDataCommand(options.showData, std::cout, std::cerr);
    }
    if (handles.validateOption->count() > 0) return ContentValidator::Command(std::cout);
    return std::nullopt;
}

/// Process-wide settings before the engine starts: headless or not, clocks and frame rate, the data
/// directory and its log, the seed, the level to start with, and the signals that stop the run.
void Configure(const Options& options)
{
    engine::Application::SetHeadless(options.headless);
    // Headless runs keep the wall clock out of the game: pacing follows the virtual clock.
    if (options.headless) VirtualWallClock::Install();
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
    std::signal(SIGHUP, OnSignal);
}

/// A chosen level, a plan and a replay are the tools' runs: they play as the player would but
/// leave the player's stored progress as it was.
bool IsToolRun(const Options& options, const Plan& plan)
{
    return options.level || plan.autoplay.Planned() || plan.replayFile;
}

/// Window events go to the input and to the pause and focus of the app.
void ListenToTheWindow(Lifecycle& lifecycle)
{
    engine::Window::AddEventListener([&lifecycle](const SDL_Event& event) {
        if (auto* input = engine::InputSystem::Current()) input->HandleEvent(event);
        lifecycle.OnWindowEvent(event);
    });
}

/// The window, or headless; false when neither will do.
bool OpenOutput(const Options& options, const Plan& plan)
{
    if (!options.headless) {
        engine::WindowOptions window;
        window.width = plan.width;
        window.height = plan.height;
        window.fullscreen = options.fullscreen;
        window.programCache = engine::Application::DataDirectory() + "/programs.cache";
        if (!engine::RenderSystem::UseWindow(window)) {
            // Without a limit a headless fallback would spin for ever on the virtual clock.
            if (!options.frames && !options.seconds) {
                std::fprintf(stderr, "lanedash: no window could be opened (is there a display?); "
                                     "run with --headless, or under xvfb-run\n");
                return false;
            }
            engine::Log::Error("No window could be opened; running headless");
            engine::Application::SetHeadless(true);
        } else {
            engine::RenderScale::Choose(options.renderScale, engine::Application::EffectiveFrameRate());
        }
    } else {
        engine::RenderSystem::UseHeadless();
    }
    return true;
}

/// The boot scene (or the sandbox), and then, headless, the services' start-up.
bool LoadFirstScene(engine::Engine& engine, const Options& options)
{
    engine::Resources::InstallSceneBuilder(engine);
    if (options.demo)
        BuildDemoScene();
    else if (!engine.Scenes().LoadScene("Scenes/Boot"))
        return false;
    else
        Corvid::PreloadObjectsResource::Preload(); // the engine's hook after the first scene
    if (engine::Application::IsHeadless() && !options.demo) Startup::AwaitHeadlessServices();
    return true;
}

/// When the file was last written; none when there is none. A screenshot is written if this
/// changed across the frame that takes it.
std::optional<std::filesystem::file_time_type> WriteTime(const std::string& path)
{
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    return ec ? std::nullopt : std::optional(time);
}

/// The frames, one at a time, until their limit, a quit, an interrupt or the end of a bot's or
/// capture's session; then the app pauses. The loop driver calls Step once a frame.
class FrameRun {
public:
    FrameRun(engine::Engine& engine, Lifecycle& lifecycle, const Options& options, Plan& plan)
        : engine(engine), lifecycle(lifecycle), options(options), autoplay(plan.autoplay)
    {
        autoplay.headless = engine::Application::IsHeadless();
        if (autoplay.Active()) session = std::make_unique<AutoplaySession>(autoplay, std::move(plan.replayFile));

        // A replay keeps the recording's frame times.
        clock = session ? session->ReplayFrameClock() : nullptr;
        if (!clock && engine::Application::IsHeadless())
            clock = std::make_unique<engine::VirtualClock>();
        else if (!clock)
            clock = LoopDriver::WindowClock();

        frameLimit = FrameLimit(options);
        if (options.capture.Active()) capture = std::make_unique<CaptureSession>(options.capture);
        if (session && session->FrameLimit())
            frameLimit = *session->FrameLimit();
        else if (session && session->RunsToTheEnd() && !autoplay.frameLimitGiven)
            frameLimit = -1;
    }

    /// One frame (or, suspended, only the window's events); false once the run is over.
    bool Step()
    {
        if (frameLimit >= 0 && frame >= frameLimit) return false;
        if (!options.screenshot.empty() && !shotRequested &&
            engine::Time::RealtimeSinceStartup() >= options.screenshotAt) {
            shotRequested = true;
            shotBefore = WriteTime(options.screenshot);
            if (!engine::ScreenCapture::CaptureScreenshot(options.screenshot)) {
                std::fprintf(stderr, "--screenshot: nothing to capture without a window\n");
                exitCode = 1;
                return false;
            }
        }
        ApplyScreenSaver();
        if (lifecycle.Suspended() && engine::Window::Current()) {
            // Only the window's events, until it comes back; the time away is not game time.
            if (engine.QuitRequested() || interrupted) return false;
            engine::Window::Current()->PumpEvents();
            clock->NextFrame();
            return true;
        }
        // The first frame is on screen and the start-up waits for the services (real seconds,
        // in a window): the game's assets load meanwhile, so that the first level only builds.
        if (frame == 1 && !engine::Application::IsHeadless() && !options.demo) GameController::LoadPlayAssets();
        double frameTime = clock->NextFrame();
        if (session) session->BeforeFrame();
        engine.Tick(frameTime);
        clockTime += frameTime;
        ++frame;
        if (session) {
            session->AfterFrame(frameTime);
            if (session->Finished()) return false;
        }
        if (options.startMarks && MarkStart()) return false;
        if (capture) {
            capture->AfterFrame();
            if (capture->Finished()) return false;
        }
        if (shotRequested) {
            if (WriteTime(options.screenshot) == shotBefore) {
                std::fprintf(stderr, "--screenshot: could not write %s\n", options.screenshot.c_str());
                exitCode = 1;
            } else {
                std::printf("screenshot: %s\n", options.screenshot.c_str());
            }
            return false;
        }
        if (engine.QuitRequested() || interrupted) return false;
        if (options.seconds && frameLimit < 0 && clockTime >= *options.seconds) return false;
        return true;
    }

    /// After the last frame: the app pauses and the sessions report; answers the exit code.
    int Finish()
    {
        lifecycle.Pause(true);
        if (session && exitCode == 0) exitCode = session->Finish();
        if (capture && exitCode == 0) exitCode = capture->Finish();
        return exitCode;
    }

private:
    /// Marks the first frame and the first that showed a level on stdout, at once (a parent times
    /// their arrival); true once the level's is out.
    bool MarkStart()
    {
        if (frame == 1) {
            std::printf("start: first frame\n");
            std::fflush(stdout);
        }
        const GameController* game = GameController::Current();
        if (!game || !game->activeRoot.Get()) return false;
        std::printf("start: level frame\n");
        std::fflush(stdout);
        return true;
    }

    engine::Engine& engine;
    Lifecycle& lifecycle;
    const Options& options;
    AutoplayOptions& autoplay;
    std::unique_ptr<AutoplaySession> session;
    std::unique_ptr<engine::Clock> clock;
    std::unique_ptr<CaptureSession> capture;
    int exitCode = 0;
    bool shotRequested = false;
    std::optional<std::filesystem::file_time_type> shotBefore;
    int frameLimit = -1;
    int frame = 0;
    double clockTime = 0.0; // seconds the clock has given the frames so far
};

/// Everything a run keeps from start to end; the browser's loop outlives main, so it lives on the heap.
struct Run {
    CLI::App cli{"Lane Dash: lead a convoy of cars across crossings full of traffic."};
    Options options;
    OptionHandles handles;
    Plan plan;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<Lifecycle> lifecycle;
    std::unique_ptr<FrameRun> frames;
};

/// From the settings to the first frame; an exit code when the game cannot start.
std::optional<int> Start(Run& run)
{
    Options& options = run.options;
    if (std::optional<int> refused = CheckOutputPlaces(options)) return refused;
    Configure(options);
    if (IsToolRun(options, run.plan)) GamePrefs::KeepProgressForThisRun();
    LoopDriver::InstallHost(options.debugTools);
    if (options.headless) Startup::PrepareHeadless();
    run.engine = std::make_unique<engine::Engine>();
    run.lifecycle = std::make_unique<Lifecycle>(*run.engine);
    ListenToTheWindow(*run.lifecycle);
    if (!OpenOutput(options, run.plan)) return 1;
    if (run.plan.script) engine::InputSystem::Current()->SetScript(*run.plan.script);
    if (!LoadFirstScene(*run.engine, options)) return 1;
    run.frames = std::make_unique<FrameRun>(*run.engine, *run.lifecycle, options, run.plan);
    LoopDriver::OnPause([&run](bool paused) { run.lifecycle->Pause(paused); });
    return std::nullopt;
}

int Finish(Run& run)
{
    const int exitCode = run.frames->Finish();
    std::printf("frames: %d, fixed steps: %llu\n", engine::Time::FrameCount(),
                static_cast<unsigned long long>(engine::Time::FixedStepCount()));
    engine::AudioSystem::Shutdown();
    return exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    auto* run = new Run; // freed at the end of main on the desktop; the browser's loop keeps it
    std::unique_ptr<Run> owner(LoopDriver::OutlivesMain() ? nullptr : run);
    Options& options = run->options;
    run->handles = DeclareOptions(run->cli, options);
    try {
        run->cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return LoopDriver::Refuse(run->cli.exit(error));
    }
    if (std::optional<int> refused = MakePlan(options, run->handles, run->plan)) return LoopDriver::Refuse(*refused);
    return LoopDriver::Run(
        {.command = [run] { return RunCommand(run->options, run->handles); },
         .dataDirectory = [run] { return run->options.dataDir.empty() ? engine::Application::DataDirectory() : ""; },
         .start = [run] { return Start(*run); },
         .frame = [run] { return run->frames->Step(); },
         .finish = [run] { return Finish(*run); }});
}
