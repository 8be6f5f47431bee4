/*
 * Covers the preferences store on a working database: typed values and defaults, deletion,
 * durability, switching files and reading from a second thread. The fixture opens a fresh database
 * in a temporary directory for each test and captures the log, so tests can also require that
 * nothing was reported. Several tests close and reopen the store, or open a copy, so that the
 * answer has to come from disk.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Prefs;
namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    // The path is built from dir, which works because dir is declared, and so initialised, before
    // it.
    PrefsTest() : dir(testsupport::MakeTempDir("lanedash-prefs")), path(dir + "/prefs.sqlite") { Prefs::Open(path); }
    ~PrefsTest() override
    {
        Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Declared first, so capturing is already on when the constructor opens the store and still on
    // when the destructor closes it.
    engine::ScopedLogCapture log;
    std::string dir;
    std::string path;
};

TEST_F(PrefsTest, ValuesReadBackAsStored)
{
    // The length is given because the constructor would otherwise stop at the NUL and keep just
    // "a".
    const std::string withNul("a\0b", 3);
    const std::string strings[] = {"", "hello", "ünïcødé ✓", withNul, std::string(100000, 'x')};
    for (const auto& value : strings) {
        Prefs::SetString("s", value);
        EXPECT_EQ(Prefs::GetString("s", "default"), value);
    }
    for (int value : {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        Prefs::SetInt("i", value);
        EXPECT_EQ(Prefs::GetInt("i", 7), value);
    }
    // The values include one near the top of the float range and one so small that it is denormal;
    // each must return exactly, hence EXPECT_EQ without a tolerance.
    for (float value : {0.0f, 1.0f, -2.5f, 0.1f, 3.4e38f, 1e-45f, std::numeric_limits<float>::infinity()}) {
        Prefs::SetFloat("f", value);
        EXPECT_EQ(Prefs::GetFloat("f", 7.0f), value);
    }
    // NaN is unequal even to itself, so it needs its own check.
    Prefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("f", 7.0f)));
    EXPECT_EQ(log->Entries().size(), 0u);
}

TEST_F(PrefsTest, AbsentKeysAndOtherTypesAnswerTheDefault)
{
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetString("k", "d"), "d");
    EXPECT_EQ(Prefs::GetString("k"), "");
    EXPECT_EQ(Prefs::GetInt("k", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("k", 1.5f), 1.5f);

    Prefs::SetString("text", "5");
    Prefs::SetInt("int", 5);
    Prefs::SetFloat("float", 5.0f);
    // Types are not converted: the text "5" is no int, and the int 5 is no float, so the caller's
    // default comes back.
    EXPECT_EQ(Prefs::GetInt("text", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("float", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("float", -1), -1);

    // A set replaces the value and its type.
    Prefs::SetString("int", "now text");
    EXPECT_EQ(Prefs::GetString("int"), "now text");
    EXPECT_EQ(Prefs::GetInt("int", -1), -1);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll)
{
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "2");
    Prefs::SetFloat("c", 3.0f);
    Prefs::DeleteKey("a");
    // Deleting an absent key must leave the others alone, as the check on b shows.
    Prefs::DeleteKey("never set");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 0), 0);
    EXPECT_TRUE(Prefs::HasKey("b"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    // An emptied store must still accept new values.
    Prefs::SetInt("a", 4);
    EXPECT_EQ(Prefs::GetInt("a"), 4);
}

TEST_F(PrefsTest, ValuesSurviveReopening)
{
    Prefs::SetInt("COIN", 120);
    Prefs::SetString("vibrate_enabled", "0");
    Prefs::SetFloat("music_volume", 0.25f);
    Prefs::Close();
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("COIN"), 120);
    EXPECT_EQ(Prefs::GetString("vibrate_enabled"), "0");
    EXPECT_EQ(Prefs::GetFloat("music_volume"), 0.25f);
}

TEST_F(PrefsTest, ASetSurvivesTheProcessBeingKilledRightAfter)
{
    Prefs::SetString("before", "kept");
    Prefs::Close(); // a database connection must not cross fork
    pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child makes no test assertions, since its copy of the test state is lost with it; the
    // parent judges the result from the file.
    if (child == 0) {
        Prefs::Open(path);
        Prefs::SetInt("LEVEL_LAST_FINISHED", 9);
        Prefs::SetString("before", "changed");
        raise(SIGKILL); // no close, no checkpoint, no exit handlers
        // A guard in case raise returns: without it the child would go on to run the rest of the
        // test as a second process.
        _exit(1);
    }
    int status = 0;
    // The parent opens the database after the child is gone, so the two never hold it together.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died by the signal; a normal exit would not test what a kill leaves
    // behind.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("LEVEL_LAST_FINISHED", -1), 9);
    EXPECT_EQ(Prefs::GetString("before"), "changed");
}

TEST_F(PrefsTest, SaveFoldsTheLogIntoTheDatabaseFile)
{
    Prefs::SetInt("COIN", 55);
    Prefs::Save();
    // The main file alone now holds the value: a copy without the -wal file reads it.
    std::string copy = dir + "/copy.sqlite";
    fs::copy_file(path, copy);
    // The first database is still open here, so Open has to change over to the copy by itself.
    Prefs::Open(copy);
    EXPECT_EQ(Prefs::GetInt("COIN", -1), 55);
}

TEST_F(PrefsTest, OpensLazilyInTheDataDirectoryAndFollowsIt)
{
    // Lets go of the fixture's explicit path, so that the next access picks its file from the data
    // directory.
    Prefs::Close();
    std::string first = dir + "/first";
    std::string second = dir + "/second";
    engine::Application::SetDataDirectory(first);
    // The test never creates this directory, so the first set has to bring both it and the file
    // into being.
    Prefs::SetInt("n", 1);
    EXPECT_TRUE(fs::exists(first + "/prefs.sqlite"));

    engine::Application::SetDataDirectory(second);
    // No Close comes between, so the store must notice the new directory on its own; otherwise it
    // would still find n = 1.
    EXPECT_FALSE(Prefs::HasKey("n"));
    Prefs::SetInt("n", 2);

    engine::Application::SetDataDirectory(first);
    // The first file kept its 1, untouched by the 2 written to the second.
    EXPECT_EQ(Prefs::GetInt("n"), 1);
    Prefs::Close();
}

TEST_F(PrefsTest, ReadsFromAnotherThreadWhileTheMainThreadWrites)
{
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done) {
            int v = Prefs::GetInt("counter", 0);
            // 0 is the default before the first set and 50 the last value written, so anything
            // outside that range is a broken read.
            if (v < 0 || v > 50) ++bad;
        }
    });
    for (int i = 1; i <= 50; ++i) Prefs::SetInt("counter", i);
    done = true;
    // Joined before the count is checked, so no read is still running; destroying an unjoined
    // thread would also end the program.
    reader.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(Prefs::GetInt("counter"), 50);
    EXPECT_EQ(log->Entries().size(), 0u);
}

} // namespace
