/*
 * Runs ShowDataCommand on files written into the test's data directory and checks its result code
 * and both output streams. Listings go to the first stream and complaints to the second, and one
 * named file that cannot be read is enough to make the result 1. Show() empties both streams
 * before each run, so an expectation sees the latest call only.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/Prefs.h"
#include "framework/persistence/DataFile.h"
#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/SettingsDataStorage.h"
#include "framework/persistence/ShowData.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Tandem;

class ShowDataTest : public testsupport::EngineTest {
protected:
    // Both storages are process-wide singletons, so an instance made in one test would otherwise
    // be carried into the next.
    ~ShowDataTest() override
    {
        GameDataStorage::ResetInstance();
        SettingsDataStorage::ResetInstance();
    }
    int Show(const std::vector<std::string>& files)
    {
        out.str("");
        err.str("");
        return ShowDataCommand(files, out, err);
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ShowDataTest, ListsATableOneEntryALine)
{
    std::string path = DataDir() + "/some.dat";
    std::string error;
    ASSERT_TRUE(WriteDataFile(
        path,
        DataTable{{"a", 1}, {"b", std::string("x\ty")}, {"c", SecuredDouble(0.1)}, {"d", engine::Vector2(0.5f, 1e-8f)}},
        error));
    EXPECT_EQ(Show({path}), 0);
    // Tabs separate the fields, so a tab inside a string is printed as a backslash and a t.
    EXPECT_EQ(out.str(), path + ": 4 entries\n"
                                "\"a\"\tInt32\t1\n"
                                "\"b\"\tString\t\"x\\ty\"\n"
                                "\"c\"\tSecuredDouble\t0.1\n"
                                "\"d\"\tVector2\t(0.5, 1e-08)\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(ShowDataTest, WithNoFileListsThePlayersFilesAndSettingsDatabase)
{
    // Only the game storage is saved. The two absent files are noted in the listing and the result
    // stays 0, unlike a missing file that the caller names.
    ASSERT_TRUE(GameDataStorage::Instance().Save());
    EXPECT_EQ(Show({}), 0);
    EXPECT_EQ(out.str(), DataDir() + "/data.dat: 1 entry\n\"__level__\"\tSecuredInt\t1\n" + DataDir() +
                             "/settings.dat: no file (nothing saved yet)\n" + DataDir() +
                             "/prefs.sqlite: no file (nothing saved yet)\n");
    engine::Prefs::SetInt("COIN", 17);
    engine::Prefs::SetString("name", "a\tb");
    engine::Prefs::SetFloat("volume", 0.5f);
    EXPECT_EQ(Show({DataDir() + "/prefs.sqlite"}), 0);
    EXPECT_EQ(out.str(), DataDir() + "/prefs.sqlite: 3 entries\n"
                                     "\"COIN\"\tint\t17\n"
                                     "\"name\"\tstring\t\"a\\tb\"\n"
                                     "\"volume\"\tfloat\t0.5\n");
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // command reads them.
    std::ofstream(DataDir() + "/junk.sqlite") << "junk";
    EXPECT_EQ(Show({DataDir() + "/junk.sqlite"}), 1);
    EXPECT_NE(err.str().find("junk.sqlite: cannot read: not a settings database"), std::string::npos) << err.str();
}

TEST_F(ShowDataTest, AFileThatCannotBeReadIsReportedWithItsReason)
{
    std::string bad = DataDir() + "/bad.dat";
    std::string good = DataDir() + "/good.dat";
    std::ofstream(bad) << "junk";
    std::string error;
    ASSERT_TRUE(WriteDataFile(good, DataTable{}, error));

    // The readable file comes last, which shows that two failures before it do not end the run.
    EXPECT_EQ(Show({bad, DataDir() + "/missing.dat", good}), 1);
    EXPECT_EQ(err.str(), bad + ": cannot read: the stream does not start with a header record (at byte 0)\n" +
                             DataDir() + "/missing.dat: cannot read: no such file (when opening the file)\n");
    EXPECT_EQ(out.str(), good + ": 0 entries\n") << "the readable file is still listed";
}

} // namespace
