#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"

int main(int argc, char** argv)
{
    CLI::App cli{"Lane Dash: lead a convoy of cars across crossings full of traffic."};
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    cli.add_flag("--headless", headless, "Run without a window, on a virtual clock (1/60 s a frame)");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", seconds, "Stop after S seconds of clock time")
        ->check(CLI::PositiveNumber)
        ->excludes(framesOpt);
    cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--data-dir", dataDir, "Directory of the player's data (default $XDG_DATA_HOME/lanedash)");
    CLI11_PARSE(cli, argc, argv);

    engine::Application::SetHeadless(headless);
    if (!dataDir.empty()) engine::Application::SetDataDirectory(dataDir);
    if (seed) engine::Random::InitState(*seed);

    engine::Engine engine;
    const double frameSeconds = 1.0 / 60.0;
    int frameLimit = frames ? *frames : (seconds ? static_cast<int>(*seconds / frameSeconds + 0.5) : -1);
    if (frameLimit < 0 && headless) frameLimit = 600;
    for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
        engine.Tick(frameSeconds);
        if (engine.QuitRequested()) break;
    }
    std::printf("frames: %d, fixed steps: %llu\n", engine::Time::FrameCount(),
                static_cast<unsigned long long>(engine::Time::FixedStepCount()));
    return 0;
}
