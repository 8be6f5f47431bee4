/*
 * Exercises the number types that keep their value masked in memory, and the kit's saver writing
 * records and bags of mixed values to data files. One template runs the same round trip for each
 * type of number, first through the value and then through the stored mask and scrambled fields.
 * The saver test writes files, loads them back, and then provokes a refused save and a load as the
 * wrong type, each checked by its result and by the logged message.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/persistence/DataObjectCodec.h"
#include "framework/persistence/RecordSerializer.h"
#include "kit/storage/DataSaver.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Tandem;

template <typename T> void ExpectScrambled(T plain)
{
    using S = Secured<T>;
    EXPECT_EQ(S().Value(), T{0}) << "never set";
    EXPECT_EQ(S::FromParts(0, 0).Value(), T{0}) << "all fields zero";
    S a(plain);
    S b(plain);
    EXPECT_EQ(a.Value(), plain);
    EXPECT_EQ(S::FromParts(a.Mask(), a.Scrambled()).Value(), plain) << "the stored fields are all it takes";
    using Bits = typename S::Stored;
    // The scrambled field is an integer, so a floating value is compared by its bit pattern; a
    // numeric cast would turn 2.5 into 2 and compare against the wrong thing.
    Bits bits = std::is_floating_point_v<T> ? std::bit_cast<Bits>(plain) : static_cast<Bits>(plain);
    EXPECT_NE(a.Scrambled(), bits) << "the plain value is not what memory holds";
    EXPECT_NE(a.Mask(), b.Mask()) << "each value set gets its own mask";
    // The masks differ, so equality has to go by the value and not by the stored fields.
    EXPECT_TRUE(a == b);
}

TEST(SecuredNumbers, KeepTheirValueScrambledAndReadZeroWhenNeverSet)
{
    ExpectScrambled<std::int32_t>(1234);
    ExpectScrambled<std::int64_t>(std::int64_t{-1} << 50);
    ExpectScrambled<float>(2.5f);
    ExpectScrambled<double>(-12.75);
}

TEST(SecuredNumbers, CombineAndCompareByValue)
{
    EXPECT_EQ(SecuredDouble::Floor(2.7).Value(), 2.0);
    EXPECT_EQ(SecuredDouble::Floor(-2.5).Value(), -3.0);
    EXPECT_EQ(SecuredFloat::Floor(1.5f).Value(), 1.0f);
    EXPECT_EQ((SecuredDouble(3) - SecuredDouble(10)).Value(), -7.0);
    EXPECT_EQ((SecuredInt(5) + 1).Value(), 6);
    EXPECT_EQ((SecuredInt(INT_MAX) + 1).Value(), INT_MIN) << "wraps instead of overflowing";
    EXPECT_EQ((SecuredLong(LLONG_MIN) - 1).Value(), LLONG_MAX);
    EXPECT_TRUE(SecuredDouble(-0.5) <= 0.0);
    EXPECT_TRUE(SecuredDouble(0.0) <= 0.0);
    EXPECT_FALSE(SecuredDouble(0.1) <= 0.0);
    EXPECT_TRUE(SecuredInt(2) < SecuredInt(3));
    EXPECT_TRUE(SecuredInt(3) == 3);
    // The comparison is a floating-point one, in which NaN does not equal itself.
    EXPECT_FALSE(SecuredDouble(std::nan("")) == SecuredDouble(std::nan("")));
}

class KitSaverTest : public testsupport::EngineTest {};

TEST_F(KitSaverTest, RecordsOfTheFormatAreSerialisableForTheKitsSaver)
{
    static_assert(Corvid::Serializable<GameData>);
    static_assert(Corvid::Serializable<Corvid::DataObject>);
    static_assert(!Corvid::Serializable<std::vector<int>>);

    GameData game(2);
    game.sectorColors = {3, 1};
    Corvid::DataSaver<GameData> saver("game.dat");
    EXPECT_TRUE(saver.SaveData(game));
    EXPECT_EQ(saver.LoadData(GameData()), game);

    Corvid::DataObject bag;
    bag.SetObject("n", std::int32_t{5});
    bag.SetObject("s", std::string("text"));
    bag.SetObject("secured", SecuredInt(9));
    bag.SetObject("colour", engine::Color::Red());
    // An empty any is storable too: the key comes back, with no value.
    bag.SetObject("none", std::any());
    Corvid::DataSaver<Corvid::DataObject> bagSaver("bag.dat");
    ASSERT_TRUE(bagSaver.SaveData(bag));
    std::optional<Corvid::DataObject> loaded = bagSaver.LoadData(Corvid::DataObject());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetObject<std::int32_t>("n", 0), 5);
    EXPECT_EQ(loaded->GetObject<std::string>("s", ""), "text");
    EXPECT_EQ(loaded->GetObject<SecuredInt>("secured", 0).Value(), 9);
    EXPECT_EQ(loaded->GetObject<engine::Color>("colour", {}), engine::Color::Red());
    EXPECT_FALSE(loaded->dict.at("none").has_value());

    // The bag now has six entries, one of them not storable. The whole save must fail, and the
    // load below still finds the five entries saved before.
    bag.SetObject("odd", std::vector<int>{1});
    EXPECT_FALSE(bagSaver.SaveData(bag));
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Error, "the value under \"odd\" is of a type a data file cannot hold"));
    EXPECT_EQ(bagSaver.LoadData(Corvid::DataObject())->dict.size(), 5u) << "the file before the failed save is intact";

    // A file of another type gives an empty result, not the default that was passed in.
    EXPECT_FALSE(Corvid::DataSaver<GameData>("bag.dat").LoadData(GameData()));
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error, "a value is a Corvid.DataObject, not a Tandem.GameData"));
}

} // namespace
