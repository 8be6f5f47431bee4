// The level book played headless by the careful bot in the real game, as `--autoplay --levels`
// plays it (boot scene, screens, camera, services and ads): simulated seconds (what a player would
// sit through) per wall second, against the goal of 1000x real time on one core. Pin it to one
// core (`taskset -c 2 bench_autoplay_book`); the game it starts inherits the pinning. The argument
// is the runs per level (1: the book once; 10: 600 runs, to show the session's memory stays flat:
// compare peak_rss_kib of the two).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "game/session/GameBook.h"

namespace {

struct Summary {
    double simulated = 0.0;
    double wall = 0.0;
    int won = 0;
    int lost = 0;
};

/// Reads the bot's summary line: "summary: careful won W lost L mean score S; X simulated s in Y wall s ...".
bool ParseSummary(const std::string& line, Summary& out)
{
    if (line.rfind("summary:", 0) != 0) return false;
    double score = 0.0;
    return std::sscanf(line.c_str(), "summary: careful won %d lost %d mean score %lf; %lf simulated s in %lf wall s",
                       &out.won, &out.lost, &score, &out.simulated, &out.wall) == 5;
}

void BM_CarefulBotPlaysTheBook(benchmark::State& state)
{
    const auto book = GameBook::Book();
    if (!book || book->levels.empty()) {
        state.SkipWithError("no level book");
        return;
    }
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "lanedash-bench-autoplay";
    const std::string command = std::string("'") + LANEDASH_GAME + "' --headless --autoplay --levels 0-" +
                                std::to_string(book->levels.size() - 1) + " --runs " + std::to_string(state.range(0)) +
                                " --seed 1 --data-dir '" + dataDir.string() + "' 2>/dev/null";
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        FILE* game = popen(command.c_str(), "r");
        if (!game) {
            state.SkipWithError("cannot start the game");
            return;
        }
        Summary summary;
        bool found = false;
        std::array<char, 512> line{};
        while (std::fgets(line.data(), line.size(), game)) found = ParseSummary(line.data(), summary) || found;
        const int status = pclose(game);
        if (status != 0 || !found) {
            state.SkipWithError("the game failed or printed no summary");
            return;
        }
        // The game's own measure of its frames, without its start-up.
        state.SetIterationTime(summary.wall);
        state.counters["simulated_s"] = summary.simulated;
        state.counters["sim_per_wall"] = summary.wall > 0.0 ? summary.simulated / summary.wall : 0.0;
        state.counters["goal"] = 1000.0;
        state.counters["won"] = summary.won;
        state.counters["runs"] = summary.won + summary.lost;
        // The largest finished child so far: one game per process of this benchmark's arguments.
        rusage children{};
        if (getrusage(RUSAGE_CHILDREN, &children) == 0)
            state.counters["peak_rss_kib"] = static_cast<double>(children.ru_maxrss);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_CarefulBotPlaysTheBook)->Arg(1)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
