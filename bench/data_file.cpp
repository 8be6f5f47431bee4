// Saving and loading a data file of 500 entries of mixed types, against the same table kept in
// the engine's stored settings (one durable row per key) as the reference. The encode and decode
// runs show the format's own share of a save or a load, without the disk.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "framework/persistence/CommonDataStorage.h"
#include "kit/storage/AtomicFile.h"

namespace {

using namespace Tandem;

constexpr int Entries = 500;

DataTable MixedTable()
{
    DataTable table;
    for (int i = 0; i < Entries; ++i) {
        std::string key = "entry_" + std::to_string(i);
        switch (i % 10) {
        case 0: table.emplace(key, i); break;
        case 1: table.emplace(key, std::int64_t{i} << 33); break;
        case 2: table.emplace(key, i * 0.25f); break;
        case 3: table.emplace(key, i / 7.0); break;
        case 4: table.emplace(key, i % 3 == 0); break;
        case 5: table.emplace(key, "text number " + std::to_string(i)); break;
        case 6: table.emplace(key, engine::Color(0.1f, 0.2f, 0.3f, 1.0f)); break;
        case 7: table.emplace(key, engine::Vector3(1.0f, 2.0f, static_cast<float>(i))); break;
        case 8: table.emplace(key, SecuredInt(i)); break;
        default: table.emplace(key, SecuredDouble(i * 1.5)); break;
        }
    }
    return table;
}

// A scratch folder for the run, removed at the end; the log is silenced so it does not time the console.
struct Scratch {
    std::string dir;
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanedash-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        engine::Log::SetSinks({});
        engine::Prefs::Open(dir + "/prefs.sqlite");
    }
    ~Scratch()
    {
        engine::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

void DataFileSave(benchmark::State& state)
{
    // A save of the table the file already holds writes nothing, so every run changes one entry.
    CommonDataStorage store(TheScratch().dir + "/save.dat");
    store.Data() = MixedTable();
    std::int32_t round = 0;
    for (auto _ : state) {
        store.Data()["entry_0"] = ++round;
        benchmark::DoNotOptimize(store.Save());
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}

// The same save as one atomic replace of the file alone: no previous generation and no digests.
// The difference to DataFileSave is what keeping a whole generation through a crash costs.
void DataFileSaveSingle(benchmark::State& state)
{
    std::string path = TheScratch().dir + "/single.dat";
    DataTable table = MixedTable();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(Corvid::AtomicFile::Write(path, EncodeRecord(table), error));
    state.SetItemsProcessed(state.iterations() * Entries);
}

// The runtime's way of saving, for comparison only: the file truncated and written in place, then
// synced. One wait for the disk instead of an atomic replace's two, and a crash in between leaves a
// torn file; the difference to DataFileSaveSingle is what the atomic replace costs.
void DataFileSaveInPlace(benchmark::State& state)
{
    std::string path = TheScratch().dir + "/in-place.dat";
    DataTable table = MixedTable();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes = EncodeRecord(table);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("cannot write the file in place");
            if (fd >= 0) ::close(fd);
            break;
        }
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}

void DataFileLoad(benchmark::State& state)
{
    std::string path = TheScratch().dir + "/load.dat";
    CommonDataStorage(path).Save(MixedTable());
    for (auto _ : state) {
        CommonDataStorage store(path);
        benchmark::DoNotOptimize(store.Data().size());
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}

void FormatEncode(benchmark::State& state)
{
    DataTable table = MixedTable();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeRecord(table));
    state.SetItemsProcessed(state.iterations() * Entries);
}

void FormatDecode(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = EncodeRecord(MixedTable());
    for (auto _ : state) benchmark::DoNotOptimize(DecodeRecord<DataTable>(bytes));
    state.SetItemsProcessed(state.iterations() * Entries);
}

// The stored settings hold strings, ints and floats; other values go in as their listing text.
void ReferencePrefsSave(benchmark::State& state)
{
    TheScratch();
    DataTable table = MixedTable();
    for (auto _ : state) {
        for (const auto& [key, value] : table) {
            if (const auto* i = std::get_if<std::int32_t>(&value))
                engine::Prefs::SetInt(key, *i);
            else if (const auto* f = std::get_if<float>(&value))
                engine::Prefs::SetFloat(key, *f);
            else
                engine::Prefs::SetString(key, DataValueText(value));
        }
        engine::Prefs::Save();
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}

void ReferencePrefsLoad(benchmark::State& state)
{
    TheScratch();
    DataTable table = MixedTable();
    for (const auto& [key, value] : table) engine::Prefs::SetString(key, DataValueText(value));
    for (auto _ : state) {
        std::size_t found = 0;
        for (const auto& entry : table) found += engine::Prefs::GetString(entry.first).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * Entries);
}

BENCHMARK(DataFileSave)->Unit(benchmark::kMillisecond);
BENCHMARK(DataFileSaveSingle)->Unit(benchmark::kMillisecond);
BENCHMARK(DataFileSaveInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(DataFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferencePrefsSave)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferencePrefsLoad)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
