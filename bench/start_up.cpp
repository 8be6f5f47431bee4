// The start-up, as a player meets it: each launch is a new process, timed by this one from the spawn
// to the lines the game prints with `--start-marks` ("start: first frame", "start: level frame").
//
// - BM_HeadlessToLevelFrame: `--headless` to the first frame with a level (goal: 40 ms).
// - BM_WindowedStart (needs a display: `xvfb-run -a`): in turn, a bare SDL + OpenGL window that
//   presents one cleared frame (this executable run as `--bare-window`), then the game in a window;
//   counters: the bare window, the game's first presented frame and its first level frame (ms), and
//   the ratios (goals: first frame at most 1.5x the bare window, level frame at most 250 ms).
//
// `--game=PATH` times another build of the game; `--before=PATH` times that build too, in turn with
// the game on every iteration (counters prefixed before_), for a before/after from one run.
//
// Each benchmark keeps one data directory over its launches, as a player's machine does, after one
// launch it does not count (a first launch fills the data directory and any program cache). Pin it
// (`taskset -c 6,7`): the children inherit the pinning.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string self;                     // this executable, to start the bare window
std::string gamePath = LANEDASH_GAME; // the game timed
std::string beforePath;               // a build to time in turn with it, if any

/// When each start mark arrived, in ms from the spawn; empty when the child failed.
struct Launch {
    std::map<std::string, double> marks;
    bool ok = false;
};

/// Starts `args` with its output on a pipe and notes when each "start: " line arrives; the child is
/// left to finish (its exit is not timed) and must exit 0.
Launch Run(const std::vector<std::string>& args)
{
    Launch launch;
    int out[2];
    if (pipe(out) != 0) return launch;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return launch;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (line.rfind("start: ", 0) == 0) launch.marks.emplace(line.substr(7), ms);
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    launch.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return launch;
}

/// A data directory of the benchmark's own, empty at first.
std::filesystem::path FreshDataDirectory(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("lanedash-bench-start-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

/// The median of a few launches' figures.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void BM_HeadlessToLevelFrame(benchmark::State& state)
{
    const std::filesystem::path data = FreshDataDirectory("headless");
    const auto command = [&](const std::string& game) {
        return std::vector<std::string>{game, "--headless", "--start-marks", "--data-dir", data.string()};
    };
    Run(command(gamePath)); // the first launch makes the data files
    std::vector<double> before, after;
    for (auto _ : state) {
        if (!beforePath.empty()) {
            const Launch launch = Run(command(beforePath));
            if (launch.ok && launch.marks.contains("level frame")) before.push_back(launch.marks.at("level frame"));
        }
        const Launch launch = Run(command(gamePath));
        if (!launch.ok || !launch.marks.contains("level frame")) {
            state.SkipWithError("the game failed or marked no level frame");
            break;
        }
        after.push_back(launch.marks.at("level frame"));
        state.SetIterationTime(after.back() / 1000.0);
    }
    state.counters["goal_ms"] = 40.0;
    if (!after.empty()) state.counters["level_frame_ms"] = Median(after);
    if (!before.empty()) state.counters["before_level_frame_ms"] = Median(before);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HeadlessToLevelFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowedStart(benchmark::State& state)
{
    if (!HasDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    const std::filesystem::path data = FreshDataDirectory("window");
    const std::vector<std::string> bare = {self, "--bare-window"};
    const auto command = [&](const std::string& game) {
        return std::vector<std::string>{game, "--start-marks", "--data-dir", data.string()};
    };
    Run(bare);
    Run(command(gamePath));
    std::map<std::string, std::vector<double>> ms;
    const auto note = [&ms](const std::string& prefix, const Launch& launch) {
        if (!launch.ok || !launch.marks.contains("first frame") || !launch.marks.contains("level frame")) return false;
        ms[prefix + "first_frame_ms"].push_back(launch.marks.at("first frame"));
        ms[prefix + "level_frame_ms"].push_back(launch.marks.at("level frame"));
        return true;
    };
    for (auto _ : state) {
        const Launch window = Run(bare);
        if (!window.ok || !window.marks.contains("first frame")) {
            state.SkipWithError("the bare window failed");
            break;
        }
        ms["bare_ms"].push_back(window.marks.at("first frame"));
        if (!beforePath.empty()) note("before_", Run(command(beforePath)));
        if (!note("", Run(command(gamePath)))) {
            state.SkipWithError("the game failed or left a mark out");
            break;
        }
        state.SetIterationTime(ms["level_frame_ms"].back() / 1000.0);
    }
    for (const auto& [name, values] : ms)
        if (!values.empty()) state.counters[name] = Median(values);
    if (state.counters.contains("bare_ms") && state.counters.contains("level_frame_ms")) {
        const double bareMs = state.counters["bare_ms"];
        state.counters["first_vs_bare"] = state.counters["first_frame_ms"] / bareMs;
        state.counters["level_vs_bare"] = state.counters["level_frame_ms"] / bareMs;
        if (state.counters.contains("before_first_frame_ms"))
            state.counters["before_first_vs_bare"] = state.counters["before_first_frame_ms"] / bareMs;
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_WindowedStart)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

/// What any SDL + OpenGL program pays to show something: the game's window (same size, same
/// context), one cleared frame presented, then out.
int BareWindow()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return 1;
    SDL_GL_MakeCurrent(window, context);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::printf("start: first frame\n");
    std::fflush(stdout);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    self = std::filesystem::canonical("/proc/self/exe").string();
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return BareWindow();
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--game=", 0) == 0)
            gamePath = arg.substr(7);
        else if (arg.rfind("--before=", 0) == 0)
            beforePath = arg.substr(9);
        else
            rest.push_back(argv[i]);
    }
    argc = static_cast<int>(rest.size());
    argv = rest.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
