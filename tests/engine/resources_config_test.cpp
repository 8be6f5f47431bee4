/*
 * Loads configuration assets through Resources and compares them with known values, then checks
 * sharing, type matching, name rules and limits on size, depth and number range. ResourcesConfig
 * works with existing assets, while ResourcesLimits points the resources directory at a temporary
 * folder and writes its own files there. A failed load shows up as a null result and as an entry
 * in LogSink. Loops over bad input clear the log before each load, so that a message from an
 * earlier case cannot satisfy a later one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/AssetFiles.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

class ResourcesConfig : public FixtureTest {};

TEST_F(ResourcesConfig, ReadsEveryFieldType)
{
    auto config = Resources::Load<TestConfig>("Configs/AllTypes");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->flag);
    EXPECT_EQ(config->count, -12);
    EXPECT_EQ(config->small, 255);
    // The value is 2^53 + 1. Read through a double it would round to 9007199254740992 and fail
    // here, so integers must keep their own path from the JSON to the field.
    EXPECT_EQ(config->big, 9007199254740993LL); // beyond a double's exact integers
    EXPECT_FLOAT_EQ(config->speed, 1.25f);
    EXPECT_DOUBLE_EQ(config->precise, 0.1);
    EXPECT_EQ(config->title, "Lane \"Dash\"\n");
    EXPECT_EQ(config->mode, Mode::Turbo);
    EXPECT_EQ(config->modeByNumber, Mode::Fast);
    EXPECT_EQ(config->size, Vector2(1080, 1920));
    EXPECT_EQ(config->offset, Vector3(1, -2, 3.5f));
    // The expected green and alpha are bytes over 255: 128 gives about 0.502 and 64 about 0.251,
    // not 0.5 and 0.25.
    EXPECT_EQ(config->tint, Color(1, 128.0f / 255.0f, 0, 64.0f / 255.0f));
    EXPECT_EQ(config->shade, Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(config->turn, Quaternion::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(config->range.min, 0.25f);
    EXPECT_FLOAT_EQ(config->range.max, 0.75f);
    EXPECT_EQ(config->levels, (std::vector<int>{3, 10, 30}));
    // This check is fatal because indexing a shorter vector below would be undefined behaviour.
    ASSERT_EQ(config->steps.size(), 2u);
    EXPECT_FLOAT_EQ(config->steps[0].min, 2);
    // The minimum of 2 ends up above the maximum of 1 and the asset still loads, so the two fields
    // are filled separately and nothing orders them.
    EXPECT_FLOAT_EQ(config->steps[0].max, 1); // unset fields keep their defaults
    EXPECT_FLOAT_EQ(config->steps[1].max, 5);
    EXPECT_TRUE(config->names.empty());
    ASSERT_NE(config->other, nullptr);
    EXPECT_EQ(config->other->level, 7);
    ASSERT_TRUE(config->prefab);
    EXPECT_EQ(config->prefab.Get()->Name(), "Templates/Car");
    ASSERT_TRUE(config->wheelPrefab);
    EXPECT_EQ(config->wheelPrefab.Get()->Root().name, "Wheel");
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesConfig, AssetsAreCachedAndShared)
{
    auto first = Resources::Load<TestConfig>("Configs/AllTypes");
    auto second = Resources::Load<TestConfig>("Configs/AllTypes");
    ASSERT_NE(first, nullptr);
    // Shared pointers compare by address, so this demands the same object and not merely equal
    // contents.
    EXPECT_EQ(first, second);
    // The reference inside is the same cached asset as a direct load.
    EXPECT_EQ(first->other, Resources::Load<OtherConfig>("Configs/Other"));
    // The template the config names refers back to the config: both resolve to the one copy.
    auto car = Resources::LoadTemplate("Templates/Car");
    EXPECT_EQ(car.get(), first->prefab.Get());

    // Clearing drops only the cache's own share. Since `first` still owns the old object, its
    // address cannot be reused, and the inequality below proves that a new object was made.
    Resources::ClearCache();
    auto reloaded = Resources::Load<TestConfig>("Configs/AllTypes");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(first->count, -12); // holders keep theirs
}

TEST_F(ResourcesConfig, ADerivedAssetLoadsAsItsBaseButNotTheOtherWay)
{
    auto derived = Resources::Load<TestConfig>("Configs/Derived");
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->count, 5);
    // The cast looks at the object's real type, which shows that loading by the base type returns
    // the whole derived object and not a base-only copy.
    auto* exact = dynamic_cast<const DerivedConfig*>(derived.get());
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->extra, 2);
    EXPECT_EQ(Resources::Load<DerivedConfig>("Configs/AllTypes"), nullptr);
    EXPECT_TRUE(
        LogSink().Contains(LogLevel::Error, "Configs/AllTypes.json: the asset is a TestConfig, not a DerivedConfig"));
    // Without a type argument nothing is checked against an expected type; the caller learns what
    // was loaded from `type`.
    AssetValue untyped = Resources::LoadAsset("Configs/Other");
    EXPECT_EQ(untyped.type, TypeOf<OtherConfig>());
}

TEST_F(ResourcesConfig, LoadedAssetsListsWhatIsCachedByType)
{
    // The lists below are compared exactly, so anything cached beforehand would break them.
    Resources::ClearCache();
    EXPECT_TRUE(Resources::LoadedAssets<TestConfig>().empty());
    auto all = Resources::Load<TestConfig>("Configs/AllTypes"); // loads Configs/Other on the way
    auto derived = Resources::Load<TestConfig>("Configs/Derived");
    EXPECT_EQ(Resources::Load<TestConfig>("Bad/ConfigWrongType"), nullptr);

    using Configs = std::vector<std::shared_ptr<TestConfig>>;
    // Asking for the base type also returns the derived asset. Both the pointers and their order
    // must match.
    EXPECT_EQ(Resources::LoadedAssets<TestConfig>(), (Configs{all, derived})) << "by name, failed ones left out";
    auto exact = Resources::LoadedAssets<DerivedConfig>();
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0]->extra, 2);
    std::vector<std::string> names;
    // A null type means no filter. Configs/Other is listed although it was loaded only through a
    // reference, while the template Templates/Car, also pulled in by AllTypes, is not: the list
    // holds configuration assets.
    for (const AssetValue& asset : Resources::LoadedAssets(nullptr)) names.push_back(asset.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Configs/AllTypes", "Configs/Derived", "Configs/Other"}));

    Resources::ClearCache();
    EXPECT_TRUE(Resources::LoadedAssets<TestConfig>().empty());
}

TEST_F(ResourcesConfig, RangedFieldsTakeOnlyValuesInside)
{
    auto config = Resources::Load<TestConfig>("Configs/AllTypes");
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->share, 0.25f);
    const MemberInfo* share = TypeOf<TestConfig>()->FindField("share");
    // The instance is built from a raw pointer, so `config` has to stay alive while values are set
    // through it.
    Instance target{config.get(), TypeOf<TestConfig>()};
    // The range is 0 to 1, so 1.5 is above it and -0.01 below. NaN compares false with both
    // bounds, so a test written as "less than min or greater than max" would let it through.
    for (Value outside : {Value(1.5), Value(-0.01f), Value(std::nan(""))}) {
        std::string why;
        EXPECT_FALSE(share->Set(target, outside, &why)) << outside.ToString();
        EXPECT_NE(why.find("does not convert to float"), std::string::npos) << why;
    }
    // A refused set must leave the old value in place.
    EXPECT_FLOAT_EQ(config->share, 0.25f);
    // The upper bound itself is allowed, and an integer converts to the float field.
    EXPECT_TRUE(share->Set(target, Value(1)));
    EXPECT_FLOAT_EQ(config->share, 1.0f);
    // The object is the cached copy that later loads share, so the loaded value is put back.
    config->share = 0.25f;
}

TEST_F(ResourcesConfig, AMissingAssetIsNoneWithAWarning)
{
    EXPECT_EQ(Resources::Load<TestConfig>("Configs/Nope"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Templates/Nope"), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "Resources: asset 'Configs/Nope' not found"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "Resources: asset 'Templates/Nope' not found"));
    // A missing asset asked for directly is only a warning. It becomes an error when another asset
    // refers to it, as the Bad/ConfigMissingAsset case shows.
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesConfig, NamesCannotLeaveTheResourcesFolder)
{
    // "Configs/../Configs/Other" would lead back to a real asset and is refused all the same: ".."
    // is barred as such, not by where it ends up.
    const std::vector<std::string> names = {"../fixtures/Configs/Other",
                                            "/etc/passwd",
                                            "Configs/../Configs/Other",
                                            ".hidden",
                                            "Configs//Other",
                                            "",
                                            "Configs\\Other",
                                            "Configs/Other/",
                                            std::string(300, 'a')};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AssetFiles::IsValidName(name));
        // The expected message is the same for every name, so without this the first error would
        // satisfy all the later checks.
        LogSink().Clear();
        EXPECT_EQ(Resources::Load<OtherConfig>(name), nullptr);
        EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "bad asset name"));
    }
    EXPECT_TRUE(AssetFiles::IsValidName("Configs/Other"));
    // A space, and a dot inside a segment, are fine; the dot refused above is a leading one.
    EXPECT_TRUE(AssetFiles::IsValidName("Scenes/Game Scene.v2"));
}

/// A private resources folder for files made by the test.
class ResourcesLimits : public FixtureTest {
protected:
    ResourcesLimits() : folder(testsupport::MakeTempDir("lanedash-resources"))
    {
        Application::SetResourcesDirectory(folder);
    }
    // The error_code overload keeps a failed clean-up from throwing, which in a destructor would
    // end the whole test program.
    ~ResourcesLimits() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Takes the asset name without its extension. Binary mode keeps the byte count exact, and the
    // temporary stream closes at the end of the statement, so the file is complete before it is
    // loaded. Subfolders must already exist.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + "/" + name + ".json", std::ios::binary) << text;
    }
    std::string folder;
};

TEST_F(ResourcesLimits, OversizedDeepOrOutsideFilesAreRefused)
{
    std::string big = R"({"type": "OtherConfig", "fields": {"level": 1}})";
    // Trailing spaces keep the JSON valid, so size is the only reason to refuse it: 16777216 + 1
    // bytes.
    big.resize(AssetFiles::MaxFileBytes + 1, ' ');
    Write("Big", big);
    Write("Deep", std::string(AssetFiles::MaxJsonDepth + 1, '[') + std::string(AssetFiles::MaxJsonDepth + 1, ']'));
    // Brackets inside strings do not count.
    Write("Brackets", R"({"type": "OtherConfig", "fields": {}, "x": ")" + std::string(500, '[') + "\"}");
    std::filesystem::create_directories(folder + "/Outside");
    std::string outside = testsupport::MakeTempDir("lanedash-outside");
    std::ofstream(outside + "/Secret.json") << R"({"type": "OtherConfig"})";
    // The name is valid and the target is a well-formed asset, so only following the link to its
    // real location can reveal that it lies outside.
    std::filesystem::create_symlink(outside + "/Secret.json", folder + "/Outside/Link.json");

    struct Case {
        std::string name;
        std::string message;
    };
    // Brackets fails as well, but later: its 500 brackets exceed the limit of 128, so a counter
    // that looked inside strings would complain of depth. The complaint about key 'x' shows that
    // the file got past that check.
    const std::vector<Case> cases = {
        {"Big", "Big.json: the file is too large (16777217 bytes; the limit is 16777216)"},
        {"Deep", "Deep.json: values are nested deeper than 128 levels"},
        {"Brackets", "Brackets.json: unknown key 'x' in a configuration asset"},
        {"Outside/Link", "Outside/Link.json: the file lies outside the resources folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogSink().Clear();
        EXPECT_EQ(Resources::Load<OtherConfig>(c.name), nullptr);
        EXPECT_TRUE(LogSink().Contains(LogLevel::Error, c.message)) << LogSink().Entries().back().message;
    }
    // The fixture's destructor removes only `folder`, so this second directory is removed here.
    std::error_code ec;
    std::filesystem::remove_all(outside, ec);
}

TEST_F(ResourcesLimits, NumbersOutOfRangeAreAssetErrors)
{
    // Two stages refuse numbers. 1e400 exceeds the largest double, about 1.8e308, so the JSON
    // parser stops without knowing the field. 1e39 fits a double but not a float, whose limit is
    // about 3.4e38, so the field conversion refuses it and can name the field; -4e38 fails the
    // same way inside a vector.
    Write("Huge", R"({"type": "OtherConfig", "fields": {"level": 1e400}})");
    Write("HugeTemplate", R"({"root": {"transform": {"position": [0, -1e999, 0]}}})");
    Write("FloatRange", R"({"type": "TestConfig", "fields": {"speed": 1e39}})");
    Write("VectorRange", R"({"type": "TestConfig", "fields": {"offset": [0, 0, -4e38]}})");
    struct Case {
        std::string name;
        bool isTemplate;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"Huge", false, "Huge.json: invalid JSON: number overflow parsing '1e400'"},
        {"HugeTemplate", true, "HugeTemplate.json: invalid JSON: number overflow parsing '-1e999'"},
        {"FloatRange", false, "FloatRange.json: TestConfig.speed: number 1e+39 is out of range for float"},
        {"VectorRange", false, "VectorRange.json: TestConfig.offset[2]: number -4e+38 is out of range for float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogSink().Clear();
        // Templates have their own loader. The untyped LoadAsset serves the other rows because
        // they mix two configuration types.
        if (c.isTemplate)
            EXPECT_EQ(Resources::LoadTemplate(c.name), nullptr);
        else
            EXPECT_EQ(Resources::LoadAsset(c.name).asset, nullptr);
        // Reading the last entry of an empty log would be undefined, so this stops the test first.
        ASSERT_FALSE(LogSink().Entries().empty());
        EXPECT_TRUE(LogSink().Contains(LogLevel::Error, c.message)) << LogSink().Entries().back().message;
    }
}

} // namespace
