/*
 * Checks the data behind a player's progress: how GameBook picks a level for an index and repairs
 * duplicate GUIDs, and how GamePrefs stores, limits and temporarily holds progress. The book tests
 * build levels in memory and identify them by pointer, while LevelAssetsTest writes level files to
 * a temporary resources folder. The prefs tests write through one side and read through the other,
 * GamePrefs or engine::Prefs, to pin down keys and stored values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/session/GameBook.h"
#include "game/session/GamePrefs.h"
#include "game/session/Level.h"
#include "tests/support/TestSupport.h"

namespace {

// Each entry is a separate Level object, so PositionOf can tell them apart by pointer although
// their contents are equal.
GameBook BookOf(int count)
{
    GameBook book;
    for (int i = 0; i < count; ++i) book.levels.push_back(std::make_shared<Level>());
    return book;
}

// Returns -1 when the level is not in the book, a value no expected position in the table uses.
int PositionOf(const GameBook& book, const std::shared_ptr<Level>& level)
{
    for (std::size_t i = 0; i < book.levels.size(); ++i)
        if (book.levels[i] == level) return static_cast<int>(i);
    return -1;
}

} // namespace

// Past the end, the book repeats from position 19, or from its last level if it is shorter: start
// + (index - start) % (count - start). For 50 levels, index 51 gives 19 + 32 % 31 = 20. For 10
// levels the start is 9, so every later index gives 9. A negative index gives 0.
TEST(GameBookTest, LoopsOverTheTailPastTheEnd)
{
    struct Case {
        int count;
        int index;
        int expected;
    };
    const Case cases[] = {
        {50, -1, 0},  {50, 0, 0},   {50, 49, 49}, {50, 50, 19},
        {50, 51, 20}, {50, 80, 49}, {50, 81, 19}, {50, 1000, 19 + (1000 - 19) % 31},
        {10, -1, 0},  {10, 8, 8},   {10, 9, 9},   {10, 10, 9},
        {10, 500, 9}, {20, 19, 19}, {20, 20, 19}, {21, 21, 19},
        {21, 22, 20}, {1, 7, 0},
    };
    for (const Case& c : cases) {
        GameBook book = BookOf(c.count);
        EXPECT_EQ(PositionOf(book, book.GetLevel(c.index)), c.expected) << c.count << " levels, index " << c.index;
    }
}

TEST(GameBookTest, AnEmptyBookHasNoLevel)
{
    GameBook book;
    for (int index : {-1, 0, 5, 100}) EXPECT_EQ(book.GetLevel(index), nullptr) << index;
}

TEST(GameBookTest, AMissingEntryInTheLoopGivesTheLastLevel)
{
    GameBook book = BookOf(30);
    book.levels[25] = nullptr;
    // With 30 levels the loop is 11 long, so 19 + (36 - 19) % 11 = 25, the emptied slot, and the
    // last level stands in for it.
    EXPECT_EQ(book.GetLevel(25 + 11), book.levels.back()); // 36 loops to position 25
}

class LevelAssetsTest : public testsupport::EngineTest {
protected:
    // Remembers the current resources folder before switching to the temporary one. The cache is
    // cleared after the switch so that levels loaded earlier from the old folder are not reused.
    LevelAssetsTest() : previous(engine::Application::ResourcesDirectory())
    {
        std::filesystem::path folder = testsupport::MakeTempDir("levels");
        std::filesystem::create_directories(folder / "Levels");
        for (auto [name, guid] : {std::pair{"A", "same"}, {"B", "same"}, {"C", "other"}, {"D", "same"}})
            std::ofstream(folder / "Levels" / (std::string(name) + ".json"))
                << R"({"type": "Level", "fields": {"guid": ")" << guid << R"(", "carCount": 3}})";
        engine::Application::SetResourcesDirectory(folder.string());
        engine::Resources::ClearCache();
    }
    // The folder and cache are global, so both are reset; otherwise later tests would look for
    // resources in the temporary folder.
    ~LevelAssetsTest() override
    {
        engine::Application::SetResourcesDirectory(previous);
        engine::Resources::ClearCache();
    }
    std::string previous;
};

TEST_F(LevelAssetsTest, FixUUIDsRenamesEveryDuplicateAfterTheFirst)
{
    std::vector<std::shared_ptr<Level>> levels;
    // Loaded out of name order on purpose, giving indices 0 = D, 1 = A, 2 = C and 3 = B. A must
    // keep its GUID because of its name, not because it was loaded first.
    for (const char* name : {"Levels/D", "Levels/A", "Levels/C", "Levels/B"})
        levels.push_back(engine::Resources::Load<Level>(name));
    ASSERT_EQ(GameBook::AllAssetLevels().size(), 4u);
    EXPECT_EQ(GameBook::AssetNameOf(levels[1].get()), "Levels/A");
    EXPECT_EQ(levels[1]->carCount, 3);

    GameBook::FixUUIDs();
    // Three levels share "same"; A keeps it, so B and D are the 2 that get new ones.
    EXPECT_TRUE(LogSink().Contains("Fixed GUIDs of 2 levels"));
    EXPECT_EQ(levels[1]->guid, "same"); // the first of its group, in name order
    EXPECT_EQ(levels[2]->guid, "other");
    EXPECT_EQ(levels[3]->guid.size(), 36u);
    EXPECT_EQ(levels[0]->guid.size(), 36u);
    EXPECT_NE(levels[0]->guid, levels[3]->guid);
}

class GamePrefsTest : public testsupport::EngineTest {};

TEST_F(GamePrefsTest, DefaultsOnAFreshInstall)
{
    EXPECT_EQ(GamePrefs::LastPlayedLevel(), 0);
    // -1 means nothing is finished yet, so the next level, one higher, is index 0.
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), -1);
    EXPECT_EQ(GamePrefs::Coin(), 0);
    EXPECT_EQ(GamePrefs::PowerupCounted(), 0);
    EXPECT_EQ(GamePrefs::PowerupActivated(), 0);
}

TEST_F(GamePrefsTest, StoresUnderItsKeysAtOnce)
{
    // A last played level of -1 is stored as 0, while -1 is a valid last finished level and is
    // kept. The fallback of 99 would show up if the key had not been written.
    GamePrefs::SetLastPlayedLevel(-1);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_LAST_PLAYED", 99), 0);
    GamePrefs::SetLastFinishedLevel(-1);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_LAST_FINISHED", 99), -1);
    GamePrefs::SetPowerupCounted(3);
    EXPECT_EQ(engine::Prefs::GetInt("POWERUP_COUNTED"), 3);
    GamePrefs::SetPowerupActivated(2);
    EXPECT_EQ(engine::Prefs::GetInt("POWERUP_GUIDED"), 2);
    engine::Prefs::SetInt("COIN", 12);
    EXPECT_EQ(GamePrefs::Coin(), 12); // no caching: the store is read every time
}

TEST_F(GamePrefsTest, CoinsAreAddedAndSpentOnlyWhenPossible)
{
    struct Step {
        bool spend;
        int amount;
        int balance;
    };
    // The steps share one running balance. Spending 5 out of 3 is refused whole instead of
    // stopping at 0, and negative amounts change nothing in either direction.
    const Step steps[] = {{false, 3, 3}, {true, 5, 3},  {false, -1, 3}, {true, -2, 3},
                          {true, 3, 0},  {false, 0, 0}, {false, 7, 7},  {true, 6, 1}};
    for (const Step& step : steps) {
        if (step.spend)
            GamePrefs::SpendCoin(step.amount);
        else
            GamePrefs::AddCoin(step.amount);
        EXPECT_EQ(GamePrefs::Coin(), step.balance) << (step.spend ? "spend " : "add ") << step.amount;
    }
}

TEST_F(GamePrefsTest, FlagsAreStoredAsText)
{
    EXPECT_TRUE(GamePrefs::PrefsGetBool("FLAG", true));
    GamePrefs::PrefsSetBool("FLAG", false);
    EXPECT_EQ(engine::Prefs::GetString("FLAG"), "0");
    EXPECT_FALSE(GamePrefs::PrefsGetBool("FLAG", true));
    // Reading accepts more than the "1" or "0" form: a stored "7" counts as true, even against a
    // default of false.
    engine::Prefs::SetString("FLAG", "7");
    EXPECT_TRUE(GamePrefs::PrefsGetBool("FLAG", false));
}

TEST_F(GamePrefsTest, StoredNumbersOutOfRangeAreClampedAndSaid)
{
    struct Case {
        const char* key;
        int stored;
        int (*read)();
        int expected;
    };
    constexpr int IntMax = std::numeric_limits<int>::max();
    constexpr int IntMin = std::numeric_limits<int>::min();
    // The last finished level is capped one below MaxLevelIndex so that adding 1 for the next
    // level still gives a valid index.
    const Case cases[] = {
        {"LEVEL_LAST_FINISHED", IntMax, GamePrefs::LastFinishedLevel, GamePrefs::MaxLevelIndex - 1},
        {"LEVEL_LAST_FINISHED", IntMin, GamePrefs::LastFinishedLevel, -1},
        {"LEVEL_LAST_PLAYED", IntMax, GamePrefs::LastPlayedLevel, GamePrefs::MaxLevelIndex},
        {"LEVEL_LAST_PLAYED", -5, GamePrefs::LastPlayedLevel, 0},
        {"COIN", -40, GamePrefs::Coin, 0},
        {"POWERUP_COUNTED", IntMin, GamePrefs::PowerupCounted, 0},
        {"POWERUP_GUIDED", IntMax, GamePrefs::PowerupActivated, 1000000000},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
    }
    EXPECT_TRUE(LogSink().Contains("Stored LEVEL_LAST_FINISHED 2147483647 is out of range"));
    // The next level after the highest one stays a level index.
    engine::Prefs::SetInt("LEVEL_LAST_FINISHED", IntMax);
    EXPECT_LE(GamePrefs::LastFinishedLevel() + 1, GamePrefs::MaxLevelIndex);
    // Adding 5 to one below the int maximum would overflow, so the balance has to stop at the
    // maximum.
    engine::Prefs::SetInt("COIN", IntMax - 1);
    GamePrefs::AddCoin(5);
    EXPECT_EQ(GamePrefs::Coin(), IntMax);
}

// After KeepProgressForThisRun, writes stay in memory and reads prefer them, falling back to the
// store for values not yet written. So 17 + 2 reads as 19 while the store still holds 17, and
// ForgetRunProgress brings the 17 back.
TEST_F(GamePrefsTest, ProgressKeptForARunNeverReachesTheStore)
{
    GamePrefs::SetLastFinishedLevel(4);
    GamePrefs::SetCoin(17);
    GamePrefs::KeepProgressForThisRun();
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), 4); // read from the store
    GamePrefs::SetLastFinishedLevel(3);
    GamePrefs::AddCoin(2);
    GamePrefs::SetLastPlayedLevel(9);
    EXPECT_EQ(GamePrefs::LastFinishedLevel(), 3);
    EXPECT_EQ(GamePrefs::Coin(), 19);
    EXPECT_EQ(GamePrefs::LastPlayedLevel(), 9);
    EXPECT_EQ(engine::Prefs::GetInt("LEVEL_LAST_FINISHED"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("COIN"), 17);
    EXPECT_FALSE(engine::Prefs::HasKey("LEVEL_LAST_PLAYED"));
    GamePrefs::ForgetRunProgress();
    EXPECT_EQ(GamePrefs::Coin(), 17);
}
