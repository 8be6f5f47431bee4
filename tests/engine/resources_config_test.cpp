#include <gtest/gtest.h>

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
    EXPECT_EQ(config->big, 9007199254740993LL); // beyond a double's exact integers
    EXPECT_FLOAT_EQ(config->speed, 1.25f);
    EXPECT_DOUBLE_EQ(config->precise, 0.1);
    EXPECT_EQ(config->title, "Lane \"Dash\"\n");
    EXPECT_EQ(config->mode, Mode::Turbo);
    EXPECT_EQ(config->modeByNumber, Mode::Fast);
    EXPECT_EQ(config->size, Vector2(1080, 1920));
    EXPECT_EQ(config->offset, Vector3(1, -2, 3.5f));
    EXPECT_EQ(config->tint, Color(1, 128.0f / 255.0f, 0, 64.0f / 255.0f));
    EXPECT_EQ(config->shade, Color(0.5f, 0.25f, 0, 1));
    EXPECT_EQ(config->turn, Quaternion::Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(config->range.min, 0.25f);
    EXPECT_FLOAT_EQ(config->range.max, 0.75f);
    EXPECT_EQ(config->levels, (std::vector<int>{3, 10, 30}));
    ASSERT_EQ(config->steps.size(), 2u);
    EXPECT_FLOAT_EQ(config->steps[0].min, 2);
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
    EXPECT_EQ(first, second);
    // The reference inside is the same cached asset as a direct load.
    EXPECT_EQ(first->other, Resources::Load<OtherConfig>("Configs/Other"));
    // The template the config names refers back to the config: both resolve to the one copy.
    auto car = Resources::LoadTemplate("Templates/Car");
    EXPECT_EQ(car.get(), first->prefab.Get());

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
    auto* exact = dynamic_cast<const DerivedConfig*>(derived.get());
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->extra, 2);
    EXPECT_EQ(Resources::Load<DerivedConfig>("Configs/AllTypes"), nullptr);
    EXPECT_TRUE(
        LogSink().Contains(LogLevel::Error, "Configs/AllTypes.json: the asset is a TestConfig, not a DerivedConfig"));
    AssetValue untyped = Resources::LoadAsset("Configs/Other");
    EXPECT_EQ(untyped.type, TypeOf<OtherConfig>());
}

TEST_F(ResourcesConfig, AMissingAssetIsNoneWithAWarning)
{
    EXPECT_EQ(Resources::Load<TestConfig>("Configs/Nope"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Templates/Nope"), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "Resources: asset 'Configs/Nope' not found"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "Resources: asset 'Templates/Nope' not found"));
    EXPECT_EQ(LogSink().Count(LogLevel::Error), 0u);
}

TEST_F(ResourcesConfig, NamesCannotLeaveTheResourcesFolder)
{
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
        LogSink().Clear();
        EXPECT_EQ(Resources::Load<OtherConfig>(name), nullptr);
        EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "bad asset name"));
    }
    EXPECT_TRUE(AssetFiles::IsValidName("Configs/Other"));
    EXPECT_TRUE(AssetFiles::IsValidName("Scenes/Game Scene.v2"));
}

/// A private resources folder for files made by the test.
class ResourcesLimits : public FixtureTest {
protected:
    ResourcesLimits() : folder(testsupport::MakeTempDir("lanedash-resources"))
    {
        Application::SetResourcesDirectory(folder);
    }
    ~ResourcesLimits() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder + "/" + name + ".json", std::ios::binary) << text;
    }
    std::string folder;
};

TEST_F(ResourcesLimits, OversizedDeepOrOutsideFilesAreRefused)
{
    std::string big = R"({"type": "OtherConfig", "fields": {"level": 1}})";
    big.resize(AssetFiles::MaxFileBytes + 1, ' ');
    Write("Big", big);
    Write("Deep", std::string(AssetFiles::MaxJsonDepth + 1, '[') + std::string(AssetFiles::MaxJsonDepth + 1, ']'));
    // Brackets inside strings do not count.
    Write("Brackets", R"({"type": "OtherConfig", "fields": {}, "x": ")" + std::string(500, '[') + "\"}");
    std::filesystem::create_directories(folder + "/Outside");
    std::string outside = testsupport::MakeTempDir("lanedash-outside");
    std::ofstream(outside + "/Secret.json") << R"({"type": "OtherConfig"})";
    std::filesystem::create_symlink(outside + "/Secret.json", folder + "/Outside/Link.json");

    struct Case {
        std::string name;
        std::string message;
    };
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
    std::error_code ec;
    std::filesystem::remove_all(outside, ec);
}

} // namespace
