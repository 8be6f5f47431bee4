/*
 * Checks what the preferences store does when its SQLite file cannot be used. Helpers plant a
 * damaged or foreign file, and opening it must log one error, move the file aside unchanged and
 * carry on with an empty store that persists. Where the directory itself is missing, a set is lost
 * and reads answer their defaults.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Prefs;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened comes back as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteGarbage(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    // A fixed formula gives the same bytes on every run; they start with 7, 138, which is not how
    // an SQLite header begins.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 131 + 7) & 0xff));
}

// A valid database of some other program: the file opens, the settings table does not fit.
void WriteForeignDatabase(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "CREATE TABLE prefs (name TEXT, data BLOB)", -1, &st, nullptr);
    sqlite3_step(st);
    // The statement has to be finalized first, or sqlite3_close refuses and the connection stays
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A database whose header is fine but whose pages were cut off.
void WriteTruncatedDatabase(const std::string& path)
{
    {
        Prefs::Open(path);
        // 400 values of 200 characters are 80,000 bytes, enough to fill many pages, so that
        // halving the file takes away data and leaves the header.
        for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
        // Save brings the data into the main file, and Close lets go of it, before the file is
        // cut.
        Prefs::Save();
        Prefs::Close();
    }
    fs::resize_file(path, fs::file_size(path) / 2);
}

TEST(PrefsRecovery, UnreadableDatabaseIsMovedAsideAndReplaced)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    } cases[] = {
        {"garbage bytes", WriteGarbage},
        {"another program's database", WriteForeignDatabase},
        {"truncated database", WriteTruncatedDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = testsupport::MakeTempDir("lanedash-prefs-corrupt");
        std::string path = dir + "/prefs.sqlite";
        c.write(path);
        // Taken before Open, which is expected to move the file away.
        std::string original = ReadAll(path);

        // Capturing starts after the file is planted, since the truncated case uses Prefs itself;
        // what is counted comes from the Open below.
        engine::ScopedLogCapture log;
        Prefs::Open(path);
        auto errors = log->Entries();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].level, engine::LogLevel::Error);
        EXPECT_NE(errors[0].message.find(path), std::string::npos) << errors[0].message;

        // A write-ahead log set aside with the database can share the prefix, so it is left out of
        // the count.
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0 &&
                entry.path().extension() != ".sqlite-wal")
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadAll(aside[0].string()) == original) << "the bad file is kept as it was";

        // The game keeps running on an empty store, and what it sets now is kept.
        EXPECT_EQ(Prefs::GetInt("key0", -1), -1);
        Prefs::SetInt("COIN", 3);
        Prefs::Close();
        Prefs::Open(path);
        EXPECT_EQ(Prefs::GetInt("COIN", -1), 3);
        // Still the one error from the first Open: the replacement file must reopen without
        // complaint.
        EXPECT_EQ(log->Entries().size(), 1u);
        Prefs::Close();

        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

TEST(PrefsRecovery, MissingDirectoryLogsAndAnswersDefaults)
{
    engine::ScopedLogCapture log;
    std::string dir = testsupport::MakeTempDir("lanedash-prefs-missing");
    std::string path = dir + "/no/such/dir/prefs.sqlite";
    Prefs::Open(path);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, path));
    Prefs::SetInt("COIN", 1);
    // The default, not 1: with no database behind it, the set is not even remembered in memory.
    EXPECT_EQ(Prefs::GetInt("COIN", -1), -1);
    EXPECT_FALSE(Prefs::HasKey("COIN"));
    Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
