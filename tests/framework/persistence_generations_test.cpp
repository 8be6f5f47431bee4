#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "framework/persistence/CommonDataStorage.h"
#include "framework/persistence/DataFile.h"
#include "framework/persistence/ShowData.h"
#include "tests/framework/persistence_samples.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Tandem;
using persistence_samples::Lines;

/// The table of save number `n`: its keys, texts and numbers all change from one save to the next.
DataTable TableNumber(int n)
{
    DataTable table{{"__level__", SecuredInt(n)}, {"saves", n}};
    for (int i = 0; i < 40; ++i)
        table.emplace("sector" + std::to_string(i), std::string(8 + (n + i) % 9, 'a' + n % 26));
    return table;
}

class GenerationsTest : public testsupport::EngineTest {
protected:
    std::string Path() const { return DataDir() + "/data.dat"; }
    static std::vector<std::uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void SaveTwice()
    {
        std::string error;
        ASSERT_TRUE(WriteDataFile(Path(), TableNumber(1), error)) << error;
        ASSERT_TRUE(WriteDataFile(Path(), TableNumber(2), error)) << error;
    }
};

// Each single flipped bit of the file is caught: the load gives the previous generation, never a
// table that changed without a word.
TEST_F(GenerationsTest, EveryFlippedBitOfTheFileLoadsThePreviousGeneration)
{
    std::string error;
    ASSERT_TRUE(WriteDataFile(Path(), DataTable{{"__level__", SecuredInt(1)}, {"coins", 17}}, error)) << error;
    ASSERT_TRUE(WriteDataFile(Path(), DataTable{{"__level__", SecuredInt(2)}, {"coins", 4}}, error)) << error;
    const std::vector<std::uint8_t> good = ReadFile(Path());
    const std::vector<std::string> previous = Lines(DataTable{{"__level__", SecuredInt(1)}, {"coins", 17}});
    // Flipped in place: rewriting the file whole would make the file system flush it every time.
    std::fstream file(Path(), std::ios::in | std::ios::out | std::ios::binary);
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        const auto at = static_cast<std::streamoff>(bit / 8);
        file.seekp(at).put(static_cast<char>(good[bit / 8] ^ (1u << (bit % 8)))).flush();
        DataFileRead<DataTable> read = ReadDataFile<DataTable>(Path());
        ASSERT_TRUE(read.value) << "bit " << bit;
        EXPECT_TRUE(read.fromPrevious) << "bit " << bit;
        EXPECT_EQ(Lines(*read.value), previous) << "bit " << bit;
        EXPECT_NE(read.damaged.find("does not match its digest"), std::string::npos) << "bit " << bit;
        file.seekp(at).put(static_cast<char>(good[bit / 8])).flush();
    }
    ASSERT_EQ(ReadFile(Path()), good);
}

TEST_F(GenerationsTest, ADamagedFileIsKeptAsideAndTheLastGoodGenerationPutBack)
{
    SaveTwice();
    std::vector<std::uint8_t> flipped = ReadFile(Path());
    flipped[flipped.size() / 2] ^= 0x10;
    WriteFile(Path(), flipped);

    CommonDataStorage store(Path());
    EXPECT_EQ(Lines(store.Data()), Lines(TableNumber(1)));
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, Path() + " does not match its digest in " + Path() +
                                                                ".digest; using the previous generation, " + Path() +
                                                                ".previous"));
    EXPECT_EQ(ReadFile(Path() + ".corrupt"), flipped);
    // Put back at once: the next start reads it without a word.
    LogSink().Clear();
    CommonDataStorage again(Path());
    EXPECT_EQ(Lines(again.Data()), Lines(TableNumber(1)));
    EXPECT_FALSE(LogSink().Contains(engine::LogLevel::Error, "digest"));

    // --show-data says so too, and changes nothing.
    WriteFile(Path(), flipped);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ShowDataCommand({Path()}, out, err), 1);
    EXPECT_NE(err.str().find("does not match its digest"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFile(Path()), flipped);
}

// A damaged file is kept aside and the previous generation saved in its place at once; until that
// save is in place the file is missing beside its digests and previous generation (a kill, a full
// disk). The next start loads the previous generation then, instead of an empty table.
TEST_F(GenerationsTest, AFileMissingBesideItsGenerationsLoadsThePreviousOne)
{
    SaveTwice();
    fs::rename(Path(), Path() + ".corrupt");
    CommonDataStorage store(Path());
    EXPECT_EQ(Lines(store.Data()), Lines(TableNumber(1)));
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, Path() + " is missing beside its digests in " + Path() +
                                                                ".digest; using the previous generation, " + Path() +
                                                                ".previous"));
    EXPECT_FALSE(LogSink().Contains(engine::LogLevel::Error, "Could not keep"));
    // Put back at once.
    EXPECT_EQ(Lines(*ReadDataFile<DataTable>(Path()).value), Lines(TableNumber(1)));

    // Without a previous generation that matches its digest, a missing file is a fresh start.
    RemoveDataFile(Path());
    std::string error;
    ASSERT_TRUE(WriteDataFile(Path(), TableNumber(5), error)) << error;
    fs::remove(Path());
    LogSink().Clear();
    CommonDataStorage fresh(Path());
    EXPECT_TRUE(fresh.Data().empty());
    EXPECT_FALSE(LogSink().Contains(engine::LogLevel::Error, ""));
}

TEST_F(GenerationsTest, WithoutItsDigestOrWithADamagedOneTheFileIsTrustedAsItIs)
{
    for (const bool removeDigest : {true, false}) {
        SCOPED_TRACE(removeDigest ? "no digest file" : "a damaged digest file");
        SaveTwice();
        if (removeDigest) {
            fs::remove(Path() + ".digest");
        } else {
            std::vector<std::uint8_t> digest = ReadFile(Path() + ".digest");
            digest[30] ^= 0x01;
            WriteFile(Path() + ".digest", digest);
        }
        DataFileRead<DataTable> read = ReadDataFile<DataTable>(Path());
        ASSERT_TRUE(read.value);
        EXPECT_EQ(Lines(*read.value), Lines(TableNumber(2)));
        EXPECT_TRUE(read.damaged.empty()) << read.damaged;
        // The next save starts the generations again from the file as it is.
        std::string error;
        ASSERT_TRUE(WriteDataFile(Path(), TableNumber(3), error)) << error;
        EXPECT_EQ(Lines(*ReadDataFile<DataTable>(Path() + ".previous").value), Lines(TableNumber(2)));
        RemoveDataFile(Path());
        EXPECT_FALSE(fs::exists(Path()) || fs::exists(Path() + ".previous") || fs::exists(Path() + ".digest"));
    }
}

// A save keeps the old file as the previous generation under a second name. Killed just after
// that name was made, a save leaves it as a temporary that shares the data file's (old) time: the
// sweep of a store opening then must not take it for abandoned while a save may still rename it,
// and a save over a previous generation that is the file itself leaves nothing behind.
TEST_F(GenerationsTest, ThePreviousGenerationAsASecondNameOfTheFile)
{
    SaveTwice();
    const std::vector<std::uint8_t> second = ReadFile(Path());
    const std::string staged = Path() + ".previous.tmp-Ab12Cd";
    fs::create_hard_link(Path(), staged);
    fs::last_write_time(Path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    {
        CommonDataStorage store(Path());
    }
    EXPECT_TRUE(fs::exists(staged)) << "swept while the data file still has it as a second name";

    // A save stopped after renaming it: the previous generation and the file are one file.
    fs::rename(staged, Path() + ".previous");
    ASSERT_TRUE(fs::equivalent(Path(), Path() + ".previous"));
    std::string error;
    ASSERT_TRUE(WriteDataFile(Path(), TableNumber(3), error)) << error;
    EXPECT_EQ(ReadFile(Path() + ".previous"), second);
    EXPECT_FALSE(fs::equivalent(Path(), Path() + ".previous"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DataDir())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.dat", "data.dat.digest", "data.dat.previous"}));
    EXPECT_EQ(Lines(*ReadDataFile<DataTable>(Path()).value), Lines(TableNumber(3)));
}

// A save renames its three files into place one after another: stopped after any of them, the
// folder holds the old table or the new one, whole and without a word of damage.
TEST_F(GenerationsTest, EveryStepOfASaveLeavesTheOldTableOrTheNew)
{
    const std::string before = DataDir() + "/before";
    const std::string after = DataDir() + "/after";
    fs::create_directory(before);
    std::string error;
    for (int n : {1, 2}) ASSERT_TRUE(WriteDataFile(before + "/data.dat", TableNumber(n), error)) << error;
    fs::copy(before, after);
    ASSERT_TRUE(WriteDataFile(after + "/data.dat", TableNumber(3), error)) << error;

    const std::vector<std::string> order = {"data.dat.previous", "data.dat.digest", "data.dat"};
    for (std::size_t renamed = 0; renamed <= order.size(); ++renamed) {
        SCOPED_TRACE(std::to_string(renamed) + " of the files renamed");
        const std::string stopped = DataDir() + "/stopped-" + std::to_string(renamed);
        fs::copy(before, stopped);
        for (std::size_t i = 0; i < renamed; ++i)
            fs::copy_file(after + "/" + order[i], stopped + "/" + order[i], fs::copy_options::overwrite_existing);
        DataFileRead<DataTable> read = ReadDataFile<DataTable>(stopped + "/data.dat");
        ASSERT_TRUE(read.value) << read.error;
        EXPECT_EQ(Lines(*read.value), Lines(TableNumber(renamed == order.size() ? 3 : 2)));
        EXPECT_TRUE(read.damaged.empty()) << read.damaged;
        // The next save goes on from there, keeping what was loaded as the previous generation.
        ASSERT_TRUE(WriteDataFile(stopped + "/data.dat", TableNumber(4), error)) << error;
        EXPECT_EQ(Lines(*ReadDataFile<DataTable>(stopped + "/data.dat.previous").value), Lines(*read.value));
    }
}

// A process killed at a random moment of saving, again and again with a different table each time:
// every load gives the table of the last save that returned or of the one under way, whole, and
// without a word of damage.
TEST_F(GenerationsTest, KilledAtRandomPointsOfSavingEveryLoadIsTheOldTableOrTheNew)
{
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delay(0, 4000); // microseconds
    std::string error;
    ASSERT_TRUE(WriteDataFile(Path(), TableNumber(0), error)) << error;
    int next = 1;
    for (int trial = 0; trial < 500; ++trial) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            for (int n = next;; ++n) {
                std::string ignored;
                if (!WriteDataFile(Path(), TableNumber(n), ignored)) _exit(1);
                if (::write(pipeEnds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        ::close(pipeEnds[1]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        int saved = next - 1;
        for (int n = 0; ::read(pipeEnds[0], &n, sizeof n) == sizeof n;) saved = n;
        ::close(pipeEnds[0]);

        LogSink().Clear();
        CommonDataStorage store(Path());
        const int loaded = store.GetInt("saves", -1);
        ASSERT_TRUE(loaded == saved || loaded == saved + 1)
            << "trial " << trial << ": saved up to " << saved << ", loaded " << loaded;
        ASSERT_EQ(Lines(store.Data()), Lines(TableNumber(loaded))) << "trial " << trial << ": a mixed table";
        ASSERT_FALSE(LogSink().Contains(engine::LogLevel::Error, "")) << "trial " << trial;
        next = loaded + 1;
    }
}

} // namespace
