// Distance lookups on a processed path: the binary search of Interpolate against the linear scan
// it replaced (InterpolateLinear), on paths of 10, 100 and 1000 points; and, for a vehicle driving
// along the path a little each physics step, the lookup that starts from the place found last time
// (Interpolate with a hint) against both. Prints the ratios per size after the runs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/path/ProcessedPathGroup.h"

namespace {

using Corvid::PathGroup;
using Corvid::ProcessedPathGroup;

// These must match the Arg values of the benchmarks below: main checks each size before timing,
// and the closing ratios find their runs by it.
constexpr int Sizes[] = {10, 100, 1000};

/// A winding road of `count` points in two paths, with a few repeated points.
ProcessedPathGroup MakePath(int count)
{
    // Seeding with the count gives the same road for a size on every run, so timings can be
    // compared between runs.
    std::mt19937 rng(static_cast<unsigned>(count));
    std::uniform_real_distribution<float> step(0.5f, 3.0f), turn(-0.4f, 0.4f);
    PathGroup group;
    group.paths.resize(2);
    engine::Vector3 at;
    float heading = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Indices 16, 33, 50 and so on keep the previous position, which makes zero-length
        // segments. A 10-point path has none, and with 100 points index 50 opens the second path
        // exactly where the first ended.
        if (i % 17 != 16) {
            heading += turn(rng);
            at += engine::Vector3(std::sin(heading), 0.0f, std::cos(heading)) * step(rng);
        }
        // The position carries over between the halves, so the second path continues the first.
        group.paths[i < count / 2 ? 0 : 1].points.push_back(at);
    }
    return ProcessedPathGroup(group);
}

std::vector<float> MakeDistances(const ProcessedPathGroup& path)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(0.0f, path.length);
    // The size must stay a power of two, since Lookup wraps its index with a mask.
    std::vector<float> dists(4096);
    for (float& d : dists) d = along(rng);
    return dists;
}

/// A vehicle's distances step by step: 8 units a second at 50 steps a second, from the start to
/// the end and round again.
std::vector<float> MakeDrive(const ProcessedPathGroup& path)
{
    std::vector<float> dists;
    const float step = 8.0f / 50.0f;
    // Starts at 0, so the list has an entry even for a path shorter than one step. A length of 10
    // gives 63 distances, from 0 to about 9.92.
    for (float d = 0.0f; d <= path.length; d += step) dists.push_back(d);
    return dists;
}

struct Fixture {
    ProcessedPathGroup path;
    std::vector<float> dists;
    std::vector<float> drive;
};

// Builds each size once and keeps it for the whole process. The check in main asks for every size
// first, so the benchmarks find their fixtures ready.
const Fixture& FixtureFor(int count)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[count];
    if (!slot) {
        ProcessedPathGroup path = MakePath(count);
        std::vector<float> dists = MakeDistances(path);
        std::vector<float> drive = MakeDrive(path);
        // The path is moved only now because both distance lists are computed from it.
        slot = std::make_unique<Fixture>(Fixture{std::move(path), std::move(dists), std::move(drive)});
    }
    return *slot;
}

// Two empty results count as equal. The ratio is compared without tolerance, so the lookups must
// agree exactly, not just closely.
bool Same(const std::optional<ProcessedPathGroup::Interpolation>& a,
          const std::optional<ProcessedPathGroup::Interpolation>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->point1 == b->point1 && a->point2 == b->point2 && a->ratio == b->ratio);
}

// Compares the binary and hinted lookups with the linear scan, clamped and unclamped. The random
// distances hand the hinted lookup a place unrelated to the next distance; the drive then tests
// the small forward steps it is meant for.
bool SameAnswers(const Fixture& f)
{
    for (bool clamped : {false, true}) {
        std::size_t hint = 0;
        for (float d : f.dists) {
            auto linear = f.path.InterpolateLinear(d, clamped);
            if (!Same(f.path.Interpolate(d, clamped), linear) || !Same(f.path.Interpolate(d, clamped, hint), linear))
                return false;
        }
        hint = 0;
        for (float d : f.drive)
            if (!Same(f.path.Interpolate(d, clamped, hint), f.path.InterpolateLinear(d, clamped))) return false;
    }
    return true;
}

template <bool Binary> void Lookup(benchmark::State& state)
{
    const Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        // With 4096 distances the mask is 4095, so index 4096 wraps to 0 without a division.
        float d = f.dists[i++ & (f.dists.size() - 1)];
        auto place = Binary ? f.path.Interpolate(d, true) : f.path.InterpolateLinear(d, true);
        benchmark::DoNotOptimize(place);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Interpolate(benchmark::State& state) { Lookup<true>(state); }
void BM_InterpolateLinear(benchmark::State& state) { Lookup<false>(state); }

BENCHMARK(BM_Interpolate)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_InterpolateLinear)->Arg(10)->Arg(100)->Arg(1000);

enum class Method { Hinted, Binary, Linear };

template <Method M> void Drive(benchmark::State& state)
{
    const Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    // The hint lives across iterations, since each lookup starts from the place the previous one
    // left in it.
    std::size_t i = 0, hint = 0;
    for (auto _ : state) {
        float d = f.drive[i];
        // The drive's length depends on the path, so the index wraps by comparison. The hint is
        // not reset here, so the hinted timing includes the jump from the end of the road back to
        // its start.
        if (++i == f.drive.size()) i = 0;
        std::optional<ProcessedPathGroup::Interpolation> place;
        // The method is chosen at compile time, so the timed loop carries no branch for it.
        if constexpr (M == Method::Hinted)
            place = f.path.Interpolate(d, true, hint);
        else if constexpr (M == Method::Binary)
            place = f.path.Interpolate(d, true);
        else
            place = f.path.InterpolateLinear(d, true);
        benchmark::DoNotOptimize(place);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DriveHinted(benchmark::State& state) { Drive<Method::Hinted>(state); }
void BM_DriveBinary(benchmark::State& state) { Drive<Method::Binary>(state); }
void BM_DriveLinear(benchmark::State& state) { Drive<Method::Linear>(state); }

BENCHMARK(BM_DriveHinted)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_DriveBinary)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_DriveLinear)->Arg(10)->Arg(100)->Arg(1000);

/// Console output as usual, plus the time per lookup of each run for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colour is used only when stdout is a terminal, which keeps escape codes out of redirected
    // output.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregate rows such as means are left out, as are runs without iterations. If a name is
        // reported again, the later time replaces the earlier one.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        for (int n : Sizes) {
            PrintRatio("InterpolateLinear / Interpolate", "BM_InterpolateLinear", "BM_Interpolate", n);
            PrintRatio("driving: linear / hinted", "BM_DriveLinear", "BM_DriveHinted", n);
            PrintRatio("driving: binary / hinted", "BM_DriveBinary", "BM_DriveHinted", n);
        }
    }

    void PrintRatio(const char* label, const std::string& slow, const std::string& fast, int n) const
    {
        const std::string size = "/" + std::to_string(n);
        auto s = times.find(slow + size);
        auto f = times.find(fast + size);
        // A run left out by a command-line filter has no entry, so its ratio is skipped. Otherwise
        // 300 ns against 60 ns prints 5.00.
        if (s == times.end() || f == times.end() || f->second <= 0.0) return;
        std::printf("ratio %s at %4d points: %.2f\n", label, n, s->second / f->second);
    }

private:
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    // The answers are checked before anything is timed, because a speed ratio means nothing if the
    // lookups return different places.
    for (int n : Sizes) {
        if (!SameAnswers(FixtureFor(n))) {
            std::fprintf(stderr, "Interpolate and InterpolateLinear disagree on a path of %d points\n", n);
            return EXIT_FAILURE;
        }
    }
    // Initialize removes the flags it knows from argv, so whatever remains for the next check is a
    // mistyped or unknown argument.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return EXIT_FAILURE;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the runs, as the reporter collects its times while they are reported.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
