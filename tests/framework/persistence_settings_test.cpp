/*
 * Exercises Settings together with the stores behind it: Prefs, which holds texts such as switches
 * and the time of last play, and GameDataStorage, which holds gold, experience, level and taps.
 * The fixture listens for the three change events and notes what the store held as each arrived.
 * Settings caches values and the stores are singletons, so Forget must run wherever a test or case
 * needs a fresh start. Several tests write to a store or its file behind the back of Settings to
 * pin down when such a change becomes visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/prefs/Prefs.h"
#include "framework/events/EventDispatcher.h"
#include "framework/persistence/GameDataStorage.h"
#include "framework/persistence/Settings.h"
#include "framework/persistence/SettingsDataStorage.h"
#include "tests/framework/persistence_samples.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Tandem;
using persistence_samples::Lines;

// A copy taken during the event, since looking at the store after the call returns could not tell
// whether the write or the announcement came first.
struct Raised {
    EventType type;
    double gold; // what the stores held when the event arrived
    double xp;
    int level;
};

class SettingsTest : public testsupport::EngineTest {
protected:
    SettingsTest()
    {
        // Clears what an earlier test left before this fixture starts to listen.
        Forget();
        for (EventType type : {EventType::GoldChanged, EventType::LevelChanged, EventType::XpChanged})
            EventDispatcher::Instance().AddListener(type, Handler(), 0);
    }
    ~SettingsTest() override
    {
        // The handlers are bound to this object, so they must be gone before it is destroyed.
        for (EventType type : {EventType::GoldChanged, EventType::LevelChanged, EventType::XpChanged})
            EventDispatcher::Instance().RemoveListener(type, Handler());
        Forget();
    }

    // Makes the next read start from the data file again. Prefs entries are not touched.
    static void Forget()
    {
        GameDataStorage::ResetInstance();
        SettingsDataStorage::ResetInstance();
        // Dropping the stores is not enough, because a cached value is served without asking them.
        Settings::ClearCache();
        Settings::SetFlagQuery(nullptr);
    }

    // Builds a new handler at each call; removal is given one made from the same method and
    // object, not the one that was added.
    EventDispatcher::Handler Handler() { return EventDispatcher::Handler::Bind<&SettingsTest::OnEvent>(this); }
    void OnEvent(EventType type, const std::any& data)
    {
        // The events carry no data, so a listener has to fetch the new value itself.
        EXPECT_FALSE(data.has_value());
        // Asks the store and not Settings, whose cache could hide a write that has not happened
        // yet.
        const GameDataStorage& store = GameDataStorage::Instance();
        raised.push_back({type, store.Gold().Value(), store.XP().Value(), store.Level().Value()});
    }
    // Keeps the order of arrival, so comparing the result checks order and number as well as type.
    std::vector<EventType> Events() const
    {
        std::vector<EventType> types;
        for (const Raised& r : raised) types.push_back(r.type);
        return types;
    }

    std::string DataFile() const { return DataDir() + "/" + GameDataStorage::FileName; }

    std::vector<Raised> raised;
};

// The answer is kept between reads (sirens ask at every frame), so every way the store can
// change under it must show.
TEST_F(SettingsTest, ReduceFlashingFollowsEveryChangeOfTheStore)
{
    const std::string key = Settings::REDUCE_FLASHING_KEY;
    const std::string otherDir = testsupport::MakeTempDir("lanedash-settings-other");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool expected;
    };
    // The steps build on each other and must stay in this order. The expected answers alternate
    // between true and false, so an answer left over from the step before fails every time.
    const Step steps[] = {
        {"the setter", [] { Settings::SetReduceFlashing(true); }, true},
        {"the store written directly", [&] { engine::Prefs::SetString(key, "0"); }, false},
        {"the store written again", [&] { engine::Prefs::SetString(key, "1"); }, true},
        {"the key deleted", [&] { engine::Prefs::DeleteKey(key); }, false},
        {"set again", [] { Settings::SetReduceFlashing(true); }, true},
        {"every key deleted", [] { engine::Prefs::DeleteAll(); }, false},
        {"set in another data directory",
         [&] {
             // The flag set here stays in the other directory. Going back must read false, since
             // every key was deleted there, and opening the other database by path must read true
             // again.
             engine::Application::SetDataDirectory(otherDir);
             Settings::SetReduceFlashing(true);
         },
         true},
        {"back in the first one", [&] { engine::Application::SetDataDirectory(DataDir()); }, false},
        {"a database opened by path", [&] { engine::Prefs::Open(otherDir + "/" + engine::Prefs::FileName); }, true},
        {"closed again", [] { engine::Prefs::Close(); }, false},
    };
    // Besides checking the default, this read makes Settings hold an answer that the first step
    // then has to replace.
    EXPECT_FALSE(Settings::ReduceFlashing());
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Settings::ReduceFlashing(), step.expected) << step.what;
        // The second read can come from the kept answer and must agree with the first.
        EXPECT_EQ(Settings::ReduceFlashing(), step.expected) << step.what << ", asked twice";
    }
    std::error_code ec;
    std::filesystem::remove_all(otherDir, ec);
}

TEST_F(SettingsTest, AFreshInstallReadsTheDefaults)
{
    EXPECT_EQ(Settings::Level().Value(), 1);
    EXPECT_EQ(Settings::Gold().Value(), 0.0);
    EXPECT_EQ(Settings::XP().Value(), 0.0);
    EXPECT_EQ(Settings::Taps(), 0);
    EXPECT_TRUE(Settings::PlayFirstTime());
    EXPECT_TRUE(Settings::MusicEnabled());
    EXPECT_TRUE(Settings::SfxEnabled());
    EXPECT_TRUE(Settings::VibrateEnabled());
    EXPECT_EQ(Settings::MusicVolume(), 1.0f);
    EXPECT_EQ(Settings::SfxVolume(), 1.0f);
    EXPECT_EQ(Settings::UserABTestingIndex(), 0);
    EXPECT_EQ(Settings::LastTimePlayedTicks(), 0);
    EXPECT_FALSE(Settings::DebugToolEnabled());
    EXPECT_FALSE(Settings::PolicyChecked());
    EXPECT_FALSE(Settings::PolicyAdsRestricted());
    // The listeners were attached before the first read above opened the store, so an event raised
    // while loading would have been recorded.
    EXPECT_TRUE(raised.empty()) << "raising the level of a new file is not a change of level";
    EXPECT_TRUE(LogSink().Entries().empty()) << "a missing file is no error";
}

TEST_F(SettingsTest, SwitchesAndVolumesKeepWhatWasSet)
{
    Settings::SetVibrateEnabled(false);
    Settings::SetMusicEnabled(false);
    Settings::SetPlayFirstTime(false);
    Settings::SetMusicVolume(0.25f);
    Settings::SetSfxVolume(0.0f);
    Settings::SetUserABTestingIndex(3);
    EXPECT_FALSE(Settings::VibrateEnabled());
    EXPECT_FALSE(Settings::MusicEnabled());
    // Never set here: the other switches must not disturb it.
    EXPECT_TRUE(Settings::SfxEnabled());
    EXPECT_FALSE(Settings::PlayFirstTime());
    EXPECT_EQ(Settings::MusicVolume(), 0.25f);
    // Zero is a real setting and must not be mistaken for a missing one, which would read as 1.
    EXPECT_EQ(Settings::SfxVolume(), 0.0f);
    EXPECT_EQ(Settings::UserABTestingIndex(), 3);
    EXPECT_EQ(engine::Prefs::GetString("vibrate_enabled"), "0") << "booleans are stored as the texts 1 and 0";
    Settings::SetVibrateEnabled(true);
    EXPECT_EQ(engine::Prefs::GetString("vibrate_enabled"), "1");
}

TEST_F(SettingsTest, AStoredLevelOfZeroOpensAsOne)
{
    std::string error;
    // The file has to exist before the first read, which is what loads it. Only the level is
    // corrected, from 0 to 1; the gold of 5 from the same table comes through as stored.
    ASSERT_TRUE(
        WriteDataFile(DataFile(), DataTable{{"__level__", SecuredInt(0)}, {"__gold__", SecuredDouble(5)}}, error));
    EXPECT_EQ(Settings::Level().Value(), 1);
    EXPECT_EQ(Settings::Gold().Value(), 5.0);

    // Without this the level of 1 already loaded would hide the new file.
    Forget();
    ASSERT_TRUE(WriteDataFile(DataFile(), DataTable{{"__level__", SecuredInt(7)}}, error));
    EXPECT_EQ(Settings::Level().Value(), 7);
}

TEST_F(SettingsTest, TheFirstPauseWritesLevelOneAndAnEmptySettingsTable)
{
    ASSERT_TRUE(SettingsDataStorage::Instance().Save());
    ASSERT_TRUE(GameDataStorage::Instance().Save());
    DataFileRead<DataTable> data = ReadDataFile<DataTable>(DataFile());
    DataFileRead<DataTable> settings = ReadDataFile<DataTable>(DataDir() + "/settings.dat");
    ASSERT_TRUE(data.value && settings.value);
    // The level is the sole entry: gold, experience and taps that were never set are not written
    // out as zeros.
    EXPECT_EQ(Lines(*data.value), (std::vector<std::string>{"\"__level__\"\tSecuredInt\t1"}));
    EXPECT_TRUE(settings.value->empty());
}

TEST_F(SettingsTest, GoldExperienceAndLevelChangesAreStoredThenAnnounced)
{
    // Starting values, the change, then the values and events expected after it.
    struct Case {
        const char* name;
        double gold, xp;
        int level;
        std::function<void()> change;
        double goldAfter, xpAfter;
        int levelAfter;
        std::vector<EventType> events;
    };
    const std::vector<EventType> none;
    // Fractions are dropped from the amount: 2.7 gold adds 2, and 3.9 experience takes 1 to 4.
    // Adding 0 or -5 gold, or spending -1, does nothing and raises nothing. Spending has no floor,
    // so 3 minus 10 leaves -7. Setting gold to its present value still raises the event, and a
    // reset clears experience alone, keeping gold 5 and level 3.
    std::vector<Case> cases = {
        {"add 2.7 gold adds 2", 0, 0, 1, [] { Settings::AddGold(2.7); }, 2, 0, 1, {EventType::GoldChanged}},
        {"add 0 gold", 4, 0, 1, [] { Settings::AddGold(0); }, 4, 0, 1, none},
        {"add -5 gold", 4, 0, 1, [] { Settings::AddGold(-5); }, 4, 0, 1, none},
        {"spend 10 of 3", 3, 0, 1, [] { Settings::SpendGold(10); }, -7, 0, 1, {EventType::GoldChanged}},
        {"spend -1", 3, 0, 1, [] { Settings::SpendGold(-1); }, 3, 0, 1, none},
        {"set gold to itself", 6, 0, 1, [] { Settings::SetGold(Settings::Gold()); }, 6, 0, 1, {EventType::GoldChanged}},
        {"add 3.9 experience", 0, 1, 1, [] { Settings::AddXp(3.9); }, 0, 4, 1, {EventType::XpChanged}},
        {"add no experience", 0, 1, 1, [] { Settings::AddXp(0); }, 0, 1, 1, none},
        {"level up", 0, 0, 4, [] { Settings::LevelUp(); }, 0, 0, 5, {EventType::LevelChanged}},
        {"reset", 5, 7, 3, [] { Settings::Reset(); }, 5, 0, 3, {EventType::XpChanged}},
    };
    for (const Case& c : cases) {
        Forget();
        // The starting values go straight into the new store, before Settings has read and cached
        // anything from it.
        GameDataStorage& store = GameDataStorage::Instance();
        store.SetGold(c.gold);
        store.SetXP(c.xp);
        store.SetLevel(c.level);
        // Anything raised while preparing the case is discarded, leaving only the events of the
        // change itself.
        raised.clear();

        c.change();
        EXPECT_EQ(Settings::Gold().Value(), c.goldAfter) << c.name;
        EXPECT_EQ(Settings::XP().Value(), c.xpAfter) << c.name;
        EXPECT_EQ(Settings::Level().Value(), c.levelAfter) << c.name;
        EXPECT_EQ(Events(), c.events) << c.name;
        for (const Raised& r : raised) {
            EXPECT_EQ(r.gold, c.goldAfter) << c.name << ": the value is stored before the event";
            EXPECT_EQ(r.xp, c.xpAfter) << c.name;
            EXPECT_EQ(r.level, c.levelAfter) << c.name;
        }
    }
}

TEST_F(SettingsTest, ReadsComeFromTheCacheUntilItIsCleared)
{
    // These reads put the defaults into the cache, so even a value that was never stored is
    // remembered.
    EXPECT_EQ(Settings::Gold().Value(), 0.0);
    EXPECT_EQ(Settings::Taps(), 0);
    GameDataStorage::Instance().SetGold(9);
    // The cast matters: a bare 4 would make an int entry, while taps are stored as 64-bit values.
    GameDataStorage::Instance()[GameDataStorage::TapsKey] = std::int64_t{4};
    EXPECT_EQ(Settings::Gold().Value(), 0.0) << "served from the cache";
    EXPECT_EQ(Settings::Taps(), 0);
    Settings::ClearCache();
    EXPECT_EQ(Settings::Gold().Value(), 9.0);
    EXPECT_EQ(Settings::Taps(), 4);
}

TEST_F(SettingsTest, TapsAreA64BitEntryAndRaiseNoEvent)
{
    // 1 << 40 is 1099511627776, which would come back as 0 if it were cut to 32 bits anywhere on
    // the way.
    Settings::SetTaps(std::int64_t{1} << 40);
    EXPECT_EQ(Settings::Taps(), std::int64_t{1} << 40);
    EXPECT_TRUE(raised.empty());
    ASSERT_TRUE(GameDataStorage::Instance().Save());
    DataFileRead<DataTable> data = ReadDataFile<DataTable>(DataFile());
    ASSERT_TRUE(data.value);
    EXPECT_EQ(Lines(*data.value),
              (std::vector<std::string>{"\"__level__\"\tSecuredInt\t1", "\"_taps_\"\tInt64\t1099511627776"}));
}

TEST_F(SettingsTest, TheTimeOfLastPlayIsKeptAsWholeTicks)
{
    struct Case {
        double seconds;
        std::int64_t ticks;
    };
    // A second is 10,000,000 ticks, so 1.99999999 s is 19,999,999.9 ticks and loses its fraction.
    // Values beyond 64 bits stop at the nearest limit and NaN gives 0; in C++ a plain cast of
    // either would be undefined.
    const std::vector<Case> cases = {
        {1.99999999, 19'999'999},
        {0.0, 0},
        {-1.5, -15'000'000},
        {1e300, std::numeric_limits<std::int64_t>::max()},
        {-1e300, std::numeric_limits<std::int64_t>::min()},
        {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        Settings::SetLastTimePlayed(c.seconds);
        EXPECT_EQ(Settings::LastTimePlayedTicks(), c.ticks) << c.seconds;
        EXPECT_EQ(engine::Prefs::GetString("LAST_TIME_PLAYED"), std::to_string(c.ticks)) << "stored as decimal text";
    }
    // The other direction: 25,000,000 / 10,000,000 is 2.5, which a double holds exactly.
    Settings::SetLastTimePlayedTicks(25'000'000);
    EXPECT_EQ(Settings::LastTimePlayed(), 2.5);
}

TEST_F(SettingsTest, BooleanAndLongTextsParseAsIntegers)
{
    struct BoolCase {
        // Each text is read with both defaults, because only differing answers show that it was
        // rejected and the default used.
        const char* text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // Positive integers are true, zero and negative ones false, with surrounding spaces and a plus
    // sign allowed. Texts that are not whole integers give the default, and so does 99999999999,
    // which does not fit in 32 bits.
    const std::vector<BoolCase> bools = {
        {"1", true, true},  {"0", false, false},  {"2", true, true}, {"-3", false, false}, {" 1 ", true, true},
        {"+1", true, true}, {"abc", false, true}, {"", false, true}, {"1.5", false, true}, {"99999999999", false, true},
    };
    for (const BoolCase& c : bools) {
        engine::Prefs::SetString("flag", c.text);
        EXPECT_EQ(Settings::PrefsGetBool("flag", false), c.whenDefaultFalse) << '"' << c.text << '"';
        EXPECT_EQ(Settings::PrefsGetBool("flag", true), c.whenDefaultTrue) << '"' << c.text << '"';
    }
    // A missing key behaves like a text that cannot be parsed.
    EXPECT_TRUE(Settings::PrefsGetBool("never set", true));
    EXPECT_FALSE(Settings::PrefsGetBool("never set", false));

    struct LongCase {
        const char* text;
        std::int64_t value;
    };
    // The default of 7 appears in no valid row, so it marks a rejected text. The largest 64-bit
    // value is accepted, and one more gives the default instead of being clamped as the ticks are.
    const std::vector<LongCase> longs = {
        {"123", 123},
        {"-5", -5},
        {" 42 ", 42},
        {"x", 7},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", 7},
    };
    for (const LongCase& c : longs) {
        engine::Prefs::SetString("long", c.text);
        EXPECT_EQ(Settings::PrefsGetLong("long", 7), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(Settings::PrefsGetLong("never set", -9), -9);
    Settings::PrefsSetLong("long", -1234567890123);
    EXPECT_EQ(engine::Prefs::GetString("long"), "-1234567890123");
}

TEST_F(SettingsTest, TheDebugToolFlagIsAskedOnceAndCached)
{
    int asked = 0;
    // The query answers 1 for this one key, so asking under another name would turn the flag off.
    // It captures asked by reference and is replaced below while that counter still exists.
    Settings::SetFlagQuery([&](const std::string& key) {
        ++asked;
        return key == "DEBUG_TOOL" ? 1 : 0;
    });
    EXPECT_TRUE(Settings::DebugToolEnabled());
    EXPECT_TRUE(Settings::DebugToolEnabled());
    // Two reads, one question: the second was answered from the cache.
    EXPECT_EQ(asked, 1);
    Settings::SetFlagQuery([](const std::string&) { return 0; });
    EXPECT_FALSE(Settings::DebugToolEnabled()) << "a new query drops the cached answer";
}

} // namespace
