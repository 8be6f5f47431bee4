/*
 * Passes broken assets to the loader for their kind and checks that nothing comes back and that
 * the last log entry says where the problem is and what it is. A table drives this: each row names
 * an asset, picks a loader and gives the text to look for, and one loop runs them all. The other
 * tests look at what a failure leaves behind: no cached asset that refers to a failed one, and no
 * half-built objects in the engine. A new error case needs only an asset file and a row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

// Selects the Resources call the loop makes. Config asks for a TestConfig, so a file of another
// type, such as SkinConfig, belongs under AnyConfig; otherwise the load could fail over its type
// instead of the field under test.
enum class Kind { Config, AnyConfig, Template, Scene };

struct BadAsset {
    std::string name;
    Kind kind;
    std::string message; // the whole located message: file, object path, field, problem
};

class ResourcesErrors : public FixtureTest {};

// Follows references into nested templates one segment at a time, which decides the file a message
// blames. For 'chassis/front/nope', 'chassis' is an instance of Templates/Nested/Chassis, 'front'
// inside it is an instance of Templates/Nested/Axle, and 'nope' is looked up there, so the message
// names Axle. With 'body/hub' the walk stops at the first segment, because 'body' is a plain
// object and has no inside to search.
TEST_F(ResourcesErrors, BadAssetsFailWithTheirFileObjectAndField)
{
    // When a referenced asset fails, the outer message carries the inner one whole: file and field
    // of the reference, then "asset ... failed:", then the inner file and its problem. Depth and
    // cycles are separate errors: T00 to T15 make the 16 levels allowed, so T16 is the one
    // reported, while CycleA is reported as soon as the path returns to it. The last row passes a
    // template to the scene loader, which refuses its 'root' key. Because the texts are compared
    // literally, rewording a message in the engine means changing its row here.
    const std::vector<BadAsset> cases = {
        // Configuration assets: file, then the field path from the asset's type.
        {"Bad/ConfigWrongType", Kind::Config,
         "Bad/ConfigWrongType.json: TestConfig.count: expected an integer, got number 1.5"},
        {"Bad/ConfigEnum", Kind::Config,
         "Bad/ConfigEnum.json: TestConfig.mode: unknown Mode value 'Warp' (expected one of: Slow, Fast, Turbo)"},
        {"Bad/ConfigRange", Kind::Config,
         "Bad/ConfigRange.json: TestConfig.small: integer 300 is out of range (0 to 255)"},
        {"Bad/ConfigShare", Kind::Config,
         "Bad/ConfigShare.json: TestConfig.share: number 1.5 is out of range (0 to 1)"},
        {"Bad/ConfigNested", Kind::Config, "Bad/ConfigNested.json: TestConfig.steps[1]: unknown field 'lo' of Range"},
        {"Bad/ConfigVector", Kind::Config, "Bad/ConfigVector.json: TestConfig.offset: expected [x, y, z], got a list"},
        {"Bad/ConfigColor", Kind::Config, "Bad/ConfigColor.json: TestConfig.tint: expected \"#RRGGBB\""},
        {"Bad/ConfigUnknownType", Kind::Config, "Bad/ConfigUnknownType.json: unknown configuration asset type 'Nope'"},
        {"Bad/ConfigObjectRef", Kind::Config,
         "Bad/ConfigObjectRef.json: TestConfig.other: expected a string, got an object"},
        {"Bad/ConfigMissingAsset", Kind::Config,
         "Bad/ConfigMissingAsset.json: TestConfig.other: asset 'Configs/Nope' not found"},
        {"Bad/ConfigAssetType", Kind::Config,
         "Bad/ConfigAssetType.json: TestConfig.other: asset 'Configs/AllTypes' failed: Configs/AllTypes.json: the "
         "asset "
         "is a TestConfig, not a OtherConfig"},
        {"Bad/ConfigTemplateIsConfig", Kind::Config,
         "Bad/ConfigTemplateIsConfig.json: TestConfig.prefab: template 'Configs/Other' failed: Configs/Other.json: "
         "unknown key 'type' in a template"},
        {"Bad/ConfigWheelPrefab", Kind::Config,
         "Bad/ConfigWheelPrefab.json: TestConfig.wheelPrefab: template 'Templates/Car' has no Wheel on its root"},
        {"Bad/ConfigNotJson", Kind::Config, "Bad/ConfigNotJson.json: invalid JSON: parse error at line 3"},
        // Templates: file, object path, then component.field.
        {"Bad/WrongFieldType", Kind::Template,
         "Bad/WrongFieldType.json: Root/Wheel[1]: Wheel.radius: expected a number, got string \"big\""},
        {"Bad/UnknownComponent", Kind::Template,
         "Bad/UnknownComponent.json: Root/Engine: components[0].type: unknown component type 'Rocket'"},
        {"Bad/UnknownField", Kind::Template,
         "Bad/UnknownField.json: Root: Car.sped: Car has no field or settable property 'sped'"},
        {"Bad/UnknownRef", Kind::Template, "Bad/UnknownRef.json: Root: Car.front: unknown reference 'nowhere'"},
        {"Bad/RefWrongType", Kind::Template,
         "Bad/RefWrongType.json: Root: Car.front: reference 'horn' is a Horn, not a Wheel"},
        {"Bad/RefNoComponent", Kind::Template,
         "Bad/RefNoComponent.json: Root: Car.front: reference 'plain' (object Root/Plain) has no Wheel"},
        {"Bad/DuplicateRef", Kind::Template,
         "Bad/DuplicateRef.json: Root/Child: ref: the ref id 'a' is declared twice"},
        {"Bad/UnknownMethod", Kind::Template, "Bad/UnknownMethod.json: Root: Car.onCrash[0]: Horn has no method 'Fly'"},
        {"Bad/ArgNoParam", Kind::Template, "Bad/ArgNoParam.json: Root: Car.onCrash[0].arg: Honk takes no argument"},
        {"Bad/NotComponent", Kind::Template,
         "Bad/NotComponent.json: Root: components[0].type: TestConfig is not a component"},
        {"Bad/BaseComponent", Kind::Template,
         "Bad/BaseComponent.json: Root: components[0].type: Component cannot be created"},
        {"Bad/TransformComponent", Kind::Template,
         "Bad/TransformComponent.json: Root: components[0].type: the transform is set with \"transform\""},
        {"Bad/TopLevel", Kind::Template, "Bad/TopLevel.json: unknown key 'roots' in a template"},
        {"Bad/TypoKey", Kind::Template, "Bad/TypoKey.json: Root: unknown key 'compnents' in an object"},
        {"Bad/PersistentChild", Kind::Template,
         "Bad/PersistentChild.json: Root/Child: dontDestroyOnLoad: only the root objects of a scene can be persistent"},
        {"Bad/BadLayer", Kind::Template, "Bad/BadLayer.json: Root: layer: integer 40 is out of range (0 to 31)"},
        {"Bad/BadRotation", Kind::Template,
         "Bad/BadRotation.json: Root: transform.rotation: expected Euler angles in degrees [x, y, z], got an object"},
        // Nested templates: overrides find their component in the inner file; refs reach inside.
        {"Bad/OverrideUnknownRef", Kind::Template,
         "Bad/OverrideUnknownRef.json: Root/Chassis: overrides[0].ref: unknown reference 'nowhere' "
         "(Templates/Nested/Chassis declares no 'nowhere')"},
        {"Bad/OverrideNotInstance", Kind::Template,
         "Bad/OverrideNotInstance.json: Root/Chassis: overrides[0].ref: unknown reference 'body/hub' ('body' in "
         "Templates/Nested/Chassis is not an instance of a template)"},
        {"Bad/OverrideWrongType", Kind::Template,
         "Bad/OverrideWrongType.json: Root/Chassis: overrides[0].ref: 'front/horn' is a Horn, not a Wheel"},
        {"Bad/OverrideObjectNoType", Kind::Template,
         "Bad/OverrideObjectNoType.json: Root/Chassis: overrides[0].ref: 'front' is an object: name its "
         "component's \"type\""},
        {"Bad/OverrideNoComponent", Kind::Template,
         "Bad/OverrideNoComponent.json: Root/Chassis: overrides[0].type: object Chassis of "
         "Templates/Nested/Chassis has no Wheel"},
        {"Bad/OverrideNoTarget", Kind::Template,
         "Bad/OverrideNoTarget.json: Root/Chassis: overrides[0].type: an override names its component by "
         "\"ref\" or \"type\""},
        {"Bad/OverrideUnknownField", Kind::Template,
         "Bad/OverrideUnknownField.json: Root/Chassis: Car.sped: Car has no field or settable property 'sped'"},
        {"Bad/OverrideBadValue", Kind::Template,
         "Bad/OverrideBadValue.json: Root/Chassis: Car.speed: expected a number, got string \"fast\""},
        {"Bad/OverrideTypo", Kind::Template,
         "Bad/OverrideTypo.json: Root/Chassis: overrides[0]: unknown key 'feilds' in an override"},
        {"Bad/OverridesOnPlainObject", Kind::Template,
         "Bad/OverridesOnPlainObject.json: Root: overrides: only an instance of a template (\"template\") takes "
         "overrides"},
        {"Bad/InnerRefUnknown", Kind::Template,
         "Bad/InnerRefUnknown.json: Root: Car.front: unknown reference 'chassis/front/nope' "
         "(Templates/Nested/Axle declares no 'nope')"},
        {"Bad/InnerRefNotInstance", Kind::Template,
         "Bad/InnerRefNotInstance.json: Root: Car.front: unknown reference 'body/hub' ('body' in "
         "Bad/InnerRefNotInstance is not an instance of a template)"},
        {"Bad/InnerRefWrongType", Kind::Template,
         "Bad/InnerRefWrongType.json: Root: Car.front: reference 'chassis/front/horn' is a Horn, not a Wheel"},
        {"Bad/RefWithSlash", Kind::Template, "Bad/RefWithSlash.json: Root: ref: a ref id has no '/'"},
        // Templates instantiating templates: 17 files deep is too deep.
        {"Bad/Chain/T00", Kind::Template, "assets nest deeper than 16 levels at Bad/Chain/T16"},
        {"Bad/CycleA", Kind::Template, "asset reference cycle: Bad/CycleA -> Bad/CycleB -> Bad/CycleA"},
        {"Bad/NestedAssetFails", Kind::Template,
         "Bad/NestedAssetFails.json: Root: Car.config: asset 'Bad/ConfigWrongType' failed: Bad/ConfigWrongType.json: "
         "TestConfig.count: expected an integer, got number 1.5"},
        // Engine objects of any kind.
        {"Bad/AnyRefTexture", Kind::AnyConfig,
         "Bad/AnyRefTexture.json: SkinConfig.entries[0].texture: textures are made in code: name a sprite "
         "({\"sprite\": ...}) instead"},
        {"Bad/AnyRefTwoKeys", Kind::AnyConfig,
         "Bad/AnyRefTwoKeys.json: SkinConfig.entries[0]: expected null or one of {\"material\": ...}"},
        {"Bad/AnyRefUnknownKind", Kind::AnyConfig,
         "Bad/AnyRefUnknownKind.json: SkinConfig.entries[1].mesh: unknown kind 'mesh' (expected material, sprite, "
         "template, asset or ref)"},
        {"Bad/AnyRefBadMaterial", Kind::AnyConfig,
         "Bad/AnyRefBadMaterial.json: SkinConfig.entries[0].material.shader: unknown ShaderKind value 'Glow'"},
        {"Bad/AnyRefObjectInConfig", Kind::AnyConfig,
         "Bad/AnyRefObjectInConfig.json: SkinConfig.entries[0]: object references {\"ref\": ...} belong in "
         "templates"},
        {"Bad/AnyRefMissingTemplate", Kind::AnyConfig,
         "Bad/AnyRefMissingTemplate.json: SkinConfig.entries[0].template: template 'Templates/Nope' not found"},
        {"Bad/AnyRefUnknownRef", Kind::Template,
         "Bad/AnyRefUnknownRef.json: Root: Skin.look: unknown reference 'nowhere'"},
        // Scenes.
        {"Bad/SceneNotList", Kind::Scene, "Bad/SceneNotList.json: a scene is {\"objects\": [ ... ]}"},
        {"Templates/Wheel", Kind::Scene, "Templates/Wheel.json: unknown key 'root' in a scene"},
    };
    for (const BadAsset& c : cases) {
        // All rows fail on the same source lines, so the trace is what tells which asset was at
        // fault.
        SCOPED_TRACE(c.name);
        // The checks below read the last entry and search the whole log, so both must hold only
        // what this row produced.
        LogSink().Clear();
        bool loaded = false;
        // Each loader returns a different type, so each case reduces its result to a bool. A new
        // Kind needs a case of its own: without one no loader runs, the log stays empty and the
        // row fails.
        switch (c.kind) {
        case Kind::Config: loaded = Resources::Load<TestConfig>(c.name) != nullptr; break;
        // LoadAsset returns a value rather than a pointer, so failure is read from its null
        // `asset` member.
        case Kind::AnyConfig: loaded = Resources::LoadAsset(c.name).asset != nullptr; break;
        case Kind::Template: loaded = Resources::LoadTemplate(c.name) != nullptr; break;
        case Kind::Scene: loaded = Resources::LoadSceneAsset(c.name) != nullptr; break;
        }
        EXPECT_FALSE(loaded);
        // This is the check on severity; the text comparison further down does not look at the
        // level.
        EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "Resources: ")) << "no error logged";
        auto entries = LogSink().Entries();
        // A fatal check leaves the test, so the remaining rows are not run. It is needed because
        // reading the last entry of an empty log would be undefined.
        ASSERT_FALSE(entries.empty());
        // The located message has to be in the final entry, even when loading the asset also
        // involved loading others. A substring search allows for the "Resources: " prefix.
        EXPECT_NE(entries.back().message.find(c.message), std::string::npos)
            << "expected: " << c.message << "\n     got: " << entries.back().message;
    }
}

// Covers a loop in which the template is finished before the config that started it. Loading the
// config loads the template, the template takes the unfinished config, and only then does the
// config fail on `count`.
TEST_F(ResourcesErrors, AssetsThatReferToAFailedOneAreNotKept)
{
    // The config's template refers back to the config, which then fails on a later field: the
    // template, cached on the way, must not stay in the cache pointing at a broken config.
    EXPECT_EQ(Resources::Load<TestConfig>("Bad/BackRefConfig"), nullptr);
    // Removes the first load's error, so that the one checked below can come only from the second
    // attempt.
    LogSink().Clear();
    // A template still in the cache would be returned here, not null and with nothing logged. Null
    // together with the config's own error shows that both files were read again and failed again.
    EXPECT_EQ(Resources::LoadTemplate("Bad/BackRefTemplate"), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "Bad/BackRefConfig.json: TestConfig.count: expected an integer"));
}

// The bad field sits on a child, Root/Wheel[1], not on the root. Code that created objects while
// still reading would already have made the root by then.
TEST_F(ResourcesErrors, InstantiatingABadTemplateMakesNothing)
{
    EXPECT_EQ(Instantiate("Bad/WrongFieldType"), nullptr);
    // Counts every object in the engine, so a leftover root or child would be noticed even though
    // the call returned null. It relies on the test starting with no objects.
    EXPECT_TRUE(engine->AllGameObjects().empty());
}

} // namespace
