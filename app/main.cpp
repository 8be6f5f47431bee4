#include <CLI/CLI.hpp>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"

namespace {

std::atomic<bool> interrupted{false};

void OnSignal(int) { interrupted = true; }

struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
};

/// The frame budget: --frames, else --seconds worth of 1/60 s frames, else 600 frames headless and
/// no limit in a window.
int FrameLimit(const Options& options)
{
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<int>(std::lround(*options.seconds * 60.0));
    return options.headless ? 600 : -1;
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
    cli.add_option("--data-dir", options.dataDir, "Directory of the player's data (default $XDG_DATA_HOME/lanedash)");
    CLI11_PARSE(cli, argc, argv);

    engine::Application::SetHeadless(options.headless);
    if (!options.dataDir.empty()) engine::Application::SetDataDirectory(options.dataDir);
    auto logFile = std::make_shared<engine::FileLogSink>(engine::Application::DataDirectory() + "/lanedash.log");
    if (logFile->IsOpen())
        engine::Log::AddSink(logFile);
    else
        engine::Log::Warning("Cannot write the log file in " + engine::Application::DataDirectory());
    if (options.seed) engine::Random::InitState(*options.seed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine engine;
    engine::Resources::InstallSceneBuilder(engine);
    if (!engine.Scenes().LoadScene("Scenes/Boot")) return 1;

    std::unique_ptr<engine::Clock> clock;
    if (options.headless)
        clock = std::make_unique<engine::VirtualClock>();
    else
        clock = std::make_unique<engine::RealClock>(engine::Application::TargetFrameRate());

    const int frameLimit = FrameLimit(options);
    for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        engine.Tick(clock->NextFrame());
        if (engine.QuitRequested() || interrupted) break;
    }
    engine.SendApplicationPause(true);
    std::printf("frames: %d, fixed steps: %llu\n", engine::Time::FrameCount(),
                static_cast<unsigned long long>(engine::Time::FixedStepCount()));
    return 0;
}
