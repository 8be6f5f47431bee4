/*
 * Exercises the storages that keep tables and single records in files, from typed access in memory
 * down to what is left on disk after a good save, a failed one or a killed process. A storage
 * reads its file when constructed, changes touch memory only, and Save writes the table out with a
 * digest beside it. A file that cannot be read is moved aside and the storage starts empty. Many
 * tests therefore compare the directory listing or read a file afresh instead of asking the store
 * that wrote it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/host/DesktopHost.h"
#include "bridge/host/HostApp.h"
#include "bridge/native/FileUtils.h"
#include "framework/persistence/BinaryDataStorage.h"
#include "framework/persistence/CommonDataStorage.h"
#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/SettingsDataStorage.h"
#include "tests/framework/persistence_samples.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace Tandem;
using persistence_samples::EveryType;
using persistence_samples::Lines;

// The type name that load errors quote for a table. The case of a table of another type below
// differs from it only in having Int32 in place of Object.
const std::string TableType = "System.Collections.Generic.Dictionary`2[System.String,System.Object]";

class StorageTest : public testsupport::EngineTest {
protected:
    std::string PathOf(const std::string& name) const { return DataDir() + "/" + name; }

    // Puts raw bytes on disk without going through WriteDataFile, so no digest is made for them.
    static void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // A directory iterator gives its entries in no set order, so the names are sorted before a
    // test compares them with a literal list.
    std::vector<std::string> FilesInDataDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DataDir())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Decodes the file itself, not a store's table in memory. A failed read is recorded as a test
    // failure and answered with an empty list, so the caller can go on without touching a value
    // that is not there.
    static std::vector<std::string> LinesOfFile(const std::string& path)
    {
        DataFileRead<DataTable> read = ReadDataFile<DataTable>(path);
        EXPECT_TRUE(read.value) << path << ": " << read.error;
        return read.value ? Lines(*read.value) : std::vector<std::string>{};
    }
};

TEST_F(StorageTest, TypedValuesComeBackFromTheFileAsTheyWereSet)
{
    std::string path = PathOf("settings.dat");
    {
        // The block ends this store's life before the path is opened again, so the values checked
        // afterwards can only come from the file.
        CommonDataStorage store(path);
        EXPECT_TRUE(store.Data().empty()) << "no file yet";
        store.SetString("s", "text");
        store.SetInt("i", -3);
        store.SetLong("l", std::int64_t{1} << 40);
        store.SetFloat("f", 0.1f);
        store.SetDouble("d", 0.1);
        store.SetBool("b", true);
        store.SetColor("c", engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
        store.SetVector2("v2", engine::Vector2(1, 2));
        store.SetVector3("v3", engine::Vector3(1, 2, 3));
        // Setting a key again with another type replaces the type along with the value, so this
        // entry must come back as a string.
        store.SetInt("replaced", 1);
        store.SetString("replaced", "now a text");
        ASSERT_TRUE(store.Save());
    }
    CommonDataStorage store(path);
    EXPECT_EQ(store.GetString("s"), "text");
    EXPECT_EQ(store.GetInt("i"), -3);
    // Two to the power of 40 does not fit in 32 bits, so a narrowing anywhere on the way would
    // show here.
    EXPECT_EQ(store.GetLong("l"), std::int64_t{1} << 40);
    EXPECT_EQ(store.GetFloat("f"), 0.1f);
    EXPECT_EQ(store.GetDouble("d"), 0.1);
    EXPECT_TRUE(store.GetBool("b"));
    EXPECT_EQ(store.GetColor("c"), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(store.GetVector2("v2").y, 2.0f);
    EXPECT_EQ(store.GetVector3("v3").z, 3.0f);
    EXPECT_EQ(store.GetString("replaced"), "now a text");

    // An absent key answers the default in silence. The warnings are counted before the mistyped
    // read below, which does log one.
    EXPECT_EQ(store.GetInt("absent", 17), 17);
    EXPECT_EQ(LogSink().Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(store.GetInt("s", 17), 17) << "a text read as a number answers the default";
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Warning, "Data entry \"s\" holds a String, not a Int32"));
    // The entry holds the double 0.1, and GetFloat answers its default of 5 rather than rounding
    // it.
    EXPECT_EQ(store.GetFloat("d", 5.0f), 5.0f) << "no conversion between widths either";
}

TEST_F(StorageTest, TheIndexerReadsWithoutAddingAndWritesThrough)
{
    CommonDataStorage store(PathOf("t.dat"));
    // Reading an absent key gives monostate and, unlike operator[] of std::map, inserts nothing.
    DataValue missing = store["missing"];
    EXPECT_TRUE(std::holds_alternative<std::monostate>(missing));
    EXPECT_FALSE(store.ContainsKey("missing"));
    store["n"] = 4;
    EXPECT_EQ(std::get<std::int32_t>(DataValue(store["n"])), 4);
    EXPECT_TRUE(store.Remove("n"));
    EXPECT_FALSE(store.Remove("n"));
    store["a"] = true;
    store["b"] = false;
    int entries = 0;
    // Adds one for each key of a single character, so "n" would be counted too if Remove had left
    // it behind.
    for (const auto& entry : store) entries += entry.first.size() == 1;
    EXPECT_EQ(entries, 2);
    store.Clear();
    EXPECT_TRUE(store.Data().empty());
}

TEST_F(StorageTest, AnUnreadableFileGivesAnEmptyTableAndIsKeptAside)
{
    // A valid table to cut short: one case below drops its last ten bytes, so the reader runs out
    // of data partway through.
    std::vector<std::uint8_t> whole = EncodeRecord(EveryType());
    // One kind of bad file: a label for failure messages, the raw content, and a fragment of the
    // reason that must appear in the error log.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"garbage",
         {'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 'b', 'l', 'e'},
         "does not start with a header record at byte 0"},
        {"an empty file", {}, "the stream is empty at byte 0"},
        {"a truncated table", std::vector<std::uint8_t>(whole.begin(), whole.end() - 10), "the stream ends inside"},
        {"a table of another type", EncodeRecord(std::map<std::string, std::int32_t>{{"__level__", 4}}),
         "System.Collections.Generic.Dictionary`2[System.String,System.Int32], not a "},
        {"one record, not a table", EncodeRecord(SecuredInt(3)), "the stream holds a Tandem.SecuredInt"},
    };
    for (const Case& c : cases) {
        std::string path = PathOf("data.dat");
        // A file with no digest beside it, as another program writes one.
        fs::remove(path + ".digest");
        // The previous round ended with a save, and what that left beside the file must not take
        // part in this one. Removing a path that does not exist does nothing, so the first round
        // passes here as well.
        fs::remove(path + ".previous");
        WriteFile(path, c.bytes);
        // Without this, a message logged in an earlier round could satisfy the expectations of
        // this one.
        LogSink().Clear();

        CommonDataStorage store(path);
        EXPECT_TRUE(store.Data().empty()) << c.name;
        EXPECT_TRUE(
            LogSink().Contains(engine::LogLevel::Error, "Exception deserialize " + path + " as " + TableType + ": "))
            << c.name;
        EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, c.reason)) << c.name;
        // The bad file is moved, not copied: its own path is free again and the same bytes are
        // found under the new name.
        EXPECT_FALSE(fs::exists(path)) << c.name;
        EXPECT_EQ(ReadFile(path + ".corrupt"), c.bytes) << c.name << ": the bad file is kept as it was";

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(LinesOfFile(path), (std::vector<std::string>{"\"fresh\"\tInt32\t1"})) << c.name;
        EXPECT_EQ(ReadFile(path + ".corrupt"), c.bytes) << c.name << ": and the save leaves it alone";
        // Frees the name for the next case. Were it still taken, the next bad file would get a
        // numbered name, as the end of this test shows.
        fs::remove(path + ".corrupt");
    }

    // A second bad file does not replace the first one kept.
    fs::remove(PathOf("data.dat.digest"));
    fs::remove(PathOf("data.dat.previous"));
    WriteFile(PathOf("data.dat"), {1, 2, 3});
    CommonDataStorage first(PathOf("data.dat"));
    // The first store has already moved its bytes away, so the path can be written again. The
    // second store then finds ".corrupt" taken and uses ".corrupt-2".
    WriteFile(PathOf("data.dat"), {4, 5, 6});
    CommonDataStorage second(PathOf("data.dat"));
    EXPECT_EQ(ReadFile(PathOf("data.dat.corrupt")), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadFile(PathOf("data.dat.corrupt-2")), (std::vector<std::uint8_t>{4, 5, 6}));
}

TEST_F(StorageTest, AFileThatCannotBeOpenedIsKeptAsideAndAFailedSaveKeepsTheTable)
{
    std::string path = PathOf("data.dat");
    fs::create_directory(path); // in the way of the file
    // The file inside lets the test see that the directory was moved with its content, not
    // deleted.
    std::ofstream(path + "/inside") << "mine";
    CommonDataStorage store(path);
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "Exception deserialize " + path + " as " + TableType +
                                                                ": " + path +
                                                                " is not a regular file when opening the file"));
    EXPECT_TRUE(fs::exists(path + ".corrupt/inside")) << "what could not be read is kept, not replaced by the save";
    // With the directory out of the way the path is free, so this save succeeds.
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save());

    // The parent directories do not exist, which makes the save fail, while the value set in
    // memory has to survive.
    CommonDataStorage elsewhere(DataDir() + "/no/such/dir/data.dat");
    elsewhere.SetInt("kept", 3);
    EXPECT_FALSE(elsewhere.Save());
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "Cannot save " + DataDir() + "/no/such/dir/data.dat: "));
    EXPECT_EQ(elsewhere.GetInt("kept"), 3);
    // A single save with no file before it leaves the data and its digest but no ".previous", and
    // the failed save adds nothing.
    EXPECT_EQ(FilesInDataDir(), (std::vector<std::string>{"data.dat", "data.dat.corrupt", "data.dat.digest"}))
        << "no temporary file left";
}

TEST_F(StorageTest, SavesReplaceTheFileWholeAndLeaveNothingElse)
{
    std::string path = PathOf("data.dat");
    CommonDataStorage store(path);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LinesOfFile(path), (std::vector<std::string>{"\"a\"\tInt32\t2"}));

    ASSERT_TRUE(store.Backup(".bak"));
    ASSERT_TRUE(store.Save(PathOf("copy.dat")));
    // Saving a given table writes it to the store's own path. The backup and the copy were made
    // earlier and still hold a = 2.
    ASSERT_TRUE(store.Save(DataTable{{"b", true}}));
    EXPECT_EQ(LinesOfFile(path), (std::vector<std::string>{"\"b\"\tBoolean\ttrue"}));
    EXPECT_EQ(LinesOfFile(path + ".bak"), (std::vector<std::string>{"\"a\"\tInt32\t2"}));
    EXPECT_EQ(LinesOfFile(PathOf("copy.dat")), (std::vector<std::string>{"\"a\"\tInt32\t2"}));
    EXPECT_EQ(FilesInDataDir(),
              (std::vector<std::string>{"copy.dat", "copy.dat.digest", "data.dat", "data.dat.bak",
                                        "data.dat.bak.digest", "data.dat.digest", "data.dat.previous"}));
    // Holds the table that the latest save replaced, so a is 2 here and not the 1 of the first
    // save.
    EXPECT_EQ(LinesOfFile(path + ".previous"), (std::vector<std::string>{"\"a\"\tInt32\t2"}));

    // Data() exposes the live table, so this entry exists in memory only until a save.
    store.Data()["c"] = std::string("through Data");
    store.Load();
    EXPECT_EQ(Lines(store.Data()), (std::vector<std::string>{"\"b\"\tBoolean\ttrue"})) << "Load drops unsaved changes";
}

// A process killed at any moment of a save leaves a file that reads as the old or the new table.
TEST_F(StorageTest, AProcessKilledWhileSavingLeavesTheOldFileOrTheNew)
{
    std::string path = PathOf("data.dat");
    // Both tables have the same 400 keys, but one holds strings and the other SecuredDouble
    // values, so a mixture of the two can match neither listing.
    DataTable a;
    DataTable b;
    for (int i = 0; i < 400; ++i) {
        a.emplace("key" + std::to_string(i), std::string(40, 'a'));
        b.emplace("key" + std::to_string(i), SecuredDouble(i));
    }
    std::string error;
    // A complete table must be in place before the first fork, since a child may be killed before
    // it finishes any write.
    ASSERT_TRUE(WriteDataFile(path, a, error)) << error;
    const std::vector<std::string> linesA = Lines(a);
    const std::vector<std::string> linesB = Lines(b);

    // The wait grows each round to move the kill to another moment: 2000 microseconds in round 0,
    // 36500 in round 23 (2000 + 1500 * 23).
    for (int round = 0; round < 24; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test and run the rest
            // of it a second time. Even turns write b and odd turns write a.
            for (int i = 0;; ++i) {
                std::string ignored;
                WriteDataFile(path, i % 2 ? a : b, ignored);
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + 1500 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read only after waitpid has returned: by then the child is gone and cannot change the
        // file during the read.
        std::vector<std::string> lines = LinesOfFile(path);
        EXPECT_TRUE(lines == linesA || lines == linesB) << "round " << round << ": a torn file";
    }
}

TEST_F(StorageTest, ARecordFileKeepsOneRecord)
{
    std::string path = PathOf("record.dat");
    BinaryDataStorage<GameData> fresh(path);
    EXPECT_EQ(fresh.Data(), GameData()) << "no file: a default record";
    EXPECT_EQ(fresh.Data().HintIndex, -1);

    GameData game(2);
    game.HintIndex = 1;
    game.sectorColors = {7, 8};
    ASSERT_TRUE(fresh.Save(game));
    // A second storage on the same path reads the record from disk, so the comparison does not
    // rest on what the first one holds in memory.
    EXPECT_EQ(BinaryDataStorage<GameData>(path).Data(), game);

    // Removes the file and also puts the record in memory back to its default.
    fresh.Delete();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fresh.Data(), GameData());

    std::string error;
    // A well-formed table is still the wrong type for a record file. It is handled like damaged
    // data: a default record, an error in the log and the file moved aside.
    ASSERT_TRUE(WriteDataFile(path, DataTable{{"x", 1}}, error));
    BinaryDataStorage<GameData> wrong(path);
    EXPECT_EQ(wrong.Data(), GameData());
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "Exception deserialize " + path + " as Tandem.GameData: "));
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
}

/// A host whose document directory is somewhere of its own, as a phone's is.
class ElsewhereHost : public DesktopHost {
public:
    // In the initializer the inner name is the parameter, which is moved into the member of the
    // same name.
    explicit ElsewhereHost(std::string dir) : dir(std::move(dir)) {}
    std::string FileUtilsGetDocumentDirectory() override { return dir; }

private:
    std::string dir;
};

TEST_F(StorageTest, DataFilesLiveWhereTheHostsDocumentDirectoryIs)
{
    // The desktop's documents are the data directory, where the files have always been.
    GameDataStorage::ResetInstance();
    SettingsDataStorage::ResetInstance();
    EXPECT_EQ(GameDataStorage::Instance().Path(), PathOf("data.dat"));
    EXPECT_EQ(SettingsDataStorage::Instance().Path(), PathOf("settings.dat"));

    std::string elsewhere = DataDir() + "/phone-documents";
    fs::create_directories(elsewhere);
    HostApp::Install(std::make_unique<ElsewhereHost>(elsewhere));
    // The directory is also held outside the host, so it is cleared after the new host is
    // installed and before the storages are created again. Otherwise they could still be given the
    // desktop's directory.
    FileUtils::documentDirectory.clear();
    GameDataStorage::ResetInstance();
    SettingsDataStorage::ResetInstance();
    EXPECT_TRUE(GameDataStorage::Instance().Save());
    EXPECT_TRUE(fs::exists(elsewhere + "/data.dat"));
    EXPECT_EQ(SettingsDataStorage::Instance().Path(), elsewhere + "/settings.dat");

    // The host, the directory and the singletons all outlive this test, so each is put back or
    // dropped for the tests that follow.
    HostApp::Install(std::make_unique<DesktopHost>());
    FileUtils::documentDirectory.clear();
    GameDataStorage::ResetInstance();
    SettingsDataStorage::ResetInstance();
}

} // namespace
