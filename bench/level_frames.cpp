// Frame times as a player sees them: a 1080x1920 window at the automatic render scale, paced to
// 60 fps by the game's own clock. Run it on a phone-class budget under the software driver:
//   taskset -c 10,11 xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/bench_level_frames
// Counters: fps and the 50th, 95th and 99th percentile of the frame times (ms), the frames counted
// and the render scale the automatic scale ended on. Without a display every case is skipped.
//
// - Level/<index>: the game itself plays the level with the careful bot (`--autoplay --levels
//   <index> --seed 1 --window 1080x1920 --record`); the frame times are the recording's, from the
//   120th frame of the run to its end (the level's first frames warm the driver). A chosen set of
//   levels by default; `--all-levels` plays the whole book. LANEDASH_BENCH_GAME names another
//   build of the game to play (an older one, to compare).
// - WonScreen/<ad>: the won screen of the busiest level, 10 s of frames after 2 s of settling,
//   with (1) and without (0) a full-screen interstitial over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/BusiestLevel.h"
#include "engine/app/Application.h"
#include "engine/app/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/RenderScale.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/session/GameBook.h"
#include "game/session/GameController.h"
#include "game/ui/GameWonUI.h"
#include "game/ui/UIController.h"
#include "services/ads/sdk/UiAdOverlay.h"
#include "tools/autoplay/ReplayFile.h"

namespace {

using namespace engine;

/// Frames of a run before the counted ones: the level's first frames build it and warm the driver.
constexpr int SkippedFrames = 120;

bool HasDisplay(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1080x1920x24\"");
    return false;
}

/// fps and percentiles of `frames` (seconds each) as counters.
void Report(benchmark::State& state, std::vector<double> frames, float scale)
{
    if (frames.empty()) {
        state.SkipWithError("no frames to count");
        return;
    }
    double total = 0.0;
    for (double f : frames) total += f;
    std::sort(frames.begin(), frames.end());
    // Nearest rank: the smallest frame time that at least `share` of the frames do not exceed.
    const auto percentile = [&](double share) {
        const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(frames.size())));
        return frames[std::clamp<std::size_t>(rank, 1, frames.size()) - 1] * 1000.0;
    };
    state.SetIterationTime(total);
    state.counters["fps"] = static_cast<double>(frames.size()) / total;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p95_ms"] = percentile(0.95);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["scale"] = scale;
}

/// The frames of the recording's run from its SkippedFrames-th frame until it was won or lost.
std::optional<std::vector<double>> RunFrames(const ReplayFile& recording, bool& won)
{
    std::optional<int> start, end;
    for (const GameEventLog::Entry& entry : recording.events) {
        if (entry.text.rfind("Game: Play level", 0) == 0) start = entry.frame;
        if (start && (entry.text == "Game: WON" || entry.text == "Game: LOST")) {
            end = entry.frame;
            won = entry.text == "Game: WON";
            break;
        }
    }
    if (!start || !end || *end - *start <= SkippedFrames || *end > static_cast<int>(recording.frameTimes.size()))
        return std::nullopt;
    return std::vector<double>(recording.frameTimes.begin() + *start + SkippedFrames,
                               recording.frameTimes.begin() + *end);
}

void BM_Level(benchmark::State& state)
{
    if (!HasDisplay(state)) return;
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("lanedash-bench-frames-" + std::to_string(level));
    const std::string recordingPath = (work / "run.json").string();
    const char* other = std::getenv("LANEDASH_BENCH_GAME");
    const std::string command = std::string("'") + (other && *other ? other : LANEDASH_GAME) +
                                "' --autoplay --levels " + std::to_string(level) +
                                " --seed 1 --window 1080x1920 --record '" + recordingPath + "' --data-dir '" +
                                (work / "data").string() + "' 2>&1";
    for (auto _ : state) {
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        FILE* game = popen(command.c_str(), "r");
        if (!game) {
            state.SkipWithError("cannot start the game");
            return;
        }
        float scale = 1.0f;
        std::array<char, 1024> line{};
        static constexpr char scaleLine[] = "Render: automatic render scale now ";
        while (std::fgets(line.data(), line.size(), game))
            if (const char* at = std::strstr(line.data(), scaleLine))
                scale = std::strtof(at + sizeof scaleLine - 1, nullptr);
        if (pclose(game) != 0) {
            state.SkipWithError("the game failed");
            return;
        }
        std::string error;
        const std::optional<ReplayFile> recording = ReplayFile::Load(recordingPath, error);
        bool won = false;
        const auto frames = recording ? RunFrames(*recording, won) : std::nullopt;
        if (!frames) {
            state.SkipWithError(("no run in the recording " + recordingPath + " " + error).c_str());
            return;
        }
        Report(state, *frames, scale);
        state.counters["won"] = won ? 1 : 0;
    }
    std::filesystem::remove_all(work);
}

void BM_WonScreen(benchmark::State& state)
{
    if (!HasDisplay(state)) return;
    const bool ad = state.range(0) != 0;
    ScopedLogCapture quiet;
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "lanedash-bench-won";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Application::SetDataDirectory(dataDir.string());
    {
        Engine engine;
        if (!RenderSystem::UseWindow({.width = 1080, .height = 1920, .vsync = false, .hidden = true})) {
            state.SkipWithError("no window");
            return;
        }
        Application::SetTargetFrameRate(60);
        RenderScale::SetAuto(60);
        GameController::startLevel = BusiestLevel();
        Resources::InstallSceneBuilder(engine);
        if (!engine.Scenes().LoadScene("Scenes/GameScene")) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        RealClock clock;
        engine.Tick(clock.NextFrame());
        UIController* screens = UIController::Current();
        if (!screens) {
            state.SkipWithError("no screens");
            return;
        }
        screens->OpenEndScreen<GameWonUI>();
        if (ad) {
            GameObject* host = GameObject::Create("Ads");
            host->AddComponent<UiAdOverlay>()->ShowInterstitial({.title = "An advertisement", .closeDelay = 1e6f}, {});
        }
        for (int i = 0; i < SkippedFrames; ++i) engine.Tick(clock.NextFrame());
        for (auto _ : state) {
            std::vector<double> frames;
            for (int i = 0; i < 600; ++i) {
                const double seconds = clock.NextFrame();
                frames.push_back(seconds);
                engine.Tick(seconds);
            }
            Report(state, std::move(frames), RenderScale::Current());
        }
        RenderScale::SetFixed(1.0f);
        RenderSettings::Reset();
        RenderSystem::UseHeadless();
    }
    std::filesystem::remove_all(dataDir);
}

/// Level indexes of the default set: the first, one of each stretch of ten, the busiest and the
/// last; with --all-levels, the whole book.
std::vector<int> LevelsToPlay(bool all)
{
    const auto book = GameBook::Book();
    const int count = book ? static_cast<int>(book->levels.size()) : 0;
    std::vector<int> levels;
    if (all) {
        for (int i = 0; i < count; ++i) levels.push_back(i);
        return levels;
    }
    for (int i : {0, 10, 20, 30, 45, BusiestLevel(), count - 1})
        if (i >= 0 && i < count && std::find(levels.begin(), levels.end(), i) == levels.end()) levels.push_back(i);
    return levels;
}

} // namespace

int main(int argc, char** argv)
{
    bool all = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all-levels") == 0)
            all = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    for (int level : LevelsToPlay(all))
        benchmark::RegisterBenchmark("Level", BM_Level)
            ->Arg(level)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("WonScreen", BM_WonScreen)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
