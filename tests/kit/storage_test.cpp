/*
 * Exercises disk storage against a real directory: whole-file writes with a size limit on reads, a
 * saver that keeps one record in a file, a bag of values by key, and the wiping of the persistent
 * directory. The tests that touch the disk share a fixture, work under DataDir() and judge the
 * outcome by what remains there and by the lines caught in LogSink(). The saver runs on a record
 * type and serialiser defined here, so its failure path can be reached by writing bytes that lack
 * the expected prefix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "kit/storage/AtomicFile.h"
#include "kit/storage/DataObject.h"
#include "kit/storage/DataSaver.h"
#include "kit/storage/StorageManager.h"
#include "tests/support/TestSupport.h"

namespace {

struct Note {
    std::string text;
    bool operator==(const Note&) const = default;
};

} // namespace

// A serialiser of the test's own: the kit needs one per record type, whatever the format.
template <> struct Corvid::Serializer<Note> {
    // The prefix is what lets Deserialize tell a note from other bytes. Note{"hello"} becomes the
    // ten bytes NOTE:hello, and an empty note still yields five, so it can be read back as a note.
    // Nothing here can be refused, so the error text stays untouched.
    static std::optional<std::vector<std::uint8_t>> Serialize(const Note& note, std::string&)
    {
        std::string text = "NOTE:" + note.text;
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }
    static std::optional<Note> Deserialize(const std::vector<std::uint8_t>& bytes, std::string& error)
    {
        std::string text(bytes.begin(), bytes.end());
        if (!text.starts_with("NOTE:")) {
            // The saver appends this text to its own log line, which the garbage case below checks
            // word for word.
            error = "not a note";
            return std::nullopt;
        }
        return Note{text.substr(5)};
    }
};

namespace {

namespace fs = std::filesystem;
using Corvid::AtomicFile;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class KitStorageTest : public testsupport::EngineTest {
protected:
    // Lists the top level of the data directory only. Directory iteration has no specified order,
    // so the names are sorted to make comparison with a fixed list possible.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(DataDir())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(KitStorageTest, AtomicFilesAreReplacedWholeAndReadWithinALimit)
{
    std::string path = DataDir() + "/f.bin";
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(path, Bytes("first"), error)) << error;
    ASSERT_TRUE(AtomicFile::Write(path, Bytes("second"), error)) << error;
    AtomicFile::ReadResult read = AtomicFile::Read(path, 100);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Ok);
    EXPECT_EQ(read.bytes, Bytes("second"));
    // Comparing the full listing catches a leftover under whatever name the temporary file had.
    EXPECT_EQ(Names(), (std::vector<std::string>{"f.bin"})) << "no temporary file left";

    // The parent directory does not exist and Write does not create it. The error names the
    // requested target.
    EXPECT_FALSE(AtomicFile::Write(DataDir() + "/missing/f.bin", Bytes("x"), error));
    EXPECT_NE(error.find("cannot create a temporary file for " + DataDir() + "/missing/f.bin"), std::string::npos)
        << error;

    EXPECT_EQ(AtomicFile::Read(DataDir() + "/none", 100).status, AtomicFile::ReadStatus::Missing);
    // The file holds the six bytes of "second", so a limit of 3 refuses the read outright: no
    // truncated bytes are handed back.
    read = AtomicFile::Read(path, 3);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Failed);
    EXPECT_NE(read.error.find("holds 6 bytes, more than the 3 a data file may hold"), std::string::npos) << read.error;
    EXPECT_TRUE(read.bytes.empty());
    // A directory exists at this path, so the status is Failed, which keeps it distinct from
    // Missing.
    read = AtomicFile::Read(DataDir(), 100);
    EXPECT_EQ(read.status, AtomicFile::ReadStatus::Failed);
    EXPECT_NE(read.error.find("is not a regular file"), std::string::npos) << read.error;
}

TEST_F(KitStorageTest, ADataSaverKeepsOneRecordInTheDataDirectory)
{
    static_assert(Corvid::Serializable<Note>);
    static_assert(!Corvid::Serializable<int>, "a type without a serialiser is not accepted");

    EXPECT_EQ(Corvid::DataSaver<Note>().Path(), engine::Application::DataDirectory() + "/gameData.dat");
    Corvid::DataSaver<Note> saver("note.dat");
    EXPECT_EQ(saver.Path(), DataDir() + "/note.dat");
    EXPECT_EQ(saver.LoadData(Note{"if null"}), Note{"if null"}) << "no file yet";
    // This has to precede the first successful load, since that load logs a line starting with
    // these words.
    EXPECT_FALSE(LogSink().Contains("Data loaded"));

    ASSERT_TRUE(saver.SaveData(Note{"hello"}));
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, "Data saved at " + saver.Path()));
    EXPECT_EQ(saver.LoadData(Note{}), Note{"hello"});
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, "Data loaded from " + saver.Path()));

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(saver.Path()) << "garbage";
    // The argument stands in only for a missing file. Unreadable content gives nullopt, so a
    // caller can tell the two apart.
    EXPECT_EQ(saver.LoadData(Note{"if null"}), std::nullopt) << "a file that does not hold the record";
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "Cannot load data from " + saver.Path() + ": not a note"));

    saver.RemoveData();
    EXPECT_FALSE(fs::exists(saver.Path()));
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, "Removed data at " + saver.Path()));
}

TEST(DataObject, GetObjectStoresTheDefaultWhenTheKeyHoldsNoValueOfTheType)
{
    Corvid::DataObject bag;
    EXPECT_EQ(bag.GetObject<int>("n", 3), 3);
    EXPECT_EQ(std::any_cast<int>(bag.dict.at("n")), 3) << "the default is stored";
    EXPECT_EQ(bag.GetObject<int>("n", 9), 3) << "a stored int wins over the default";
    // A value of another type counts as absent, so the read overwrites the stored 3 and the key
    // holds a string from here on.
    EXPECT_EQ(bag.GetObject<std::string>("n", "text"), "text") << "an int read as text is replaced";
    EXPECT_EQ(std::any_cast<std::string>(bag.dict.at("n")), "text");
    bag.SetObject("n", 1.5);
    EXPECT_EQ(bag.GetObject<double>("n", 0.0), 1.5);
}

TEST_F(KitStorageTest, ClearingThePersistentDirectoryRemovesEverythingInItAndNothingOutside)
{
    std::string outside = testsupport::MakeTempDir("lanedash-outside");
    std::ofstream(outside + "/keep.txt") << "keep";
    fs::create_directories(DataDir() + "/sub/deeper");
    std::ofstream(DataDir() + "/sub/deeper/a.txt") << "a";
    std::ofstream(DataDir() + "/b.txt") << "b";
    // The link sits inside the directory being cleared but points outside it; a removal that
    // followed it would delete keep.txt.
    fs::create_directory_symlink(outside, DataDir() + "/link");

    Corvid::StorageManager::ClearPersistentDataPath();
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(fs::exists(outside + "/keep.txt")) << "a link is removed, not followed";
    for (const char* name : {"/sub", "/b.txt", "/link"})
        EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Info, "Clear persistent: " + DataDir() + name)) << name;
    // This directory lies outside the data directory, so the test removes it itself, after the
    // check on keep.txt.
    fs::remove_all(outside);
}

} // namespace
