/*
 * These tests pin down how a level gets its colours. Car colours follow from the level, the mode
 * and the session seed. They decide which colours traffic and floor must avoid, and then a scenery
 * combination is picked with engine::Random and put on the objects under the level root. The
 * Reskin fixture builds its own small content in memory, while RecordedPicks reads the shared
 * ReskinResources instance. SessionSeed and the random generator outlive a single call, so tests
 * seed the generator just before the draw they check. The holder's material lists mean something
 * only after SetupReskin has run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"
#include "game/session/GameController.h"
#include "game/world/Decor.h"
#include "game/world/Floor.h"
#include "game/world/LevelRoot.h"
#include "game/world/ReskinBase.h"
#include "game/world/ReskinHolder.h"
#include "game/world/ReskinResources.h"
#include "tests/support/TestSupport.h"

namespace {

using Color = ReskinItem::ColorTag;
using Mode = GlobalConfig::MyCarColorType;

// Casts 0 to 17 to tags, so it relies on the enum running without gaps from 0. The same 18 returns
// below in traffic counts and in Range(0, 18), so a new colour must be added in all these places.
std::vector<Color> AllColors()
{
    std::vector<Color> all;
    for (int i = 0; i < 18; ++i) all.push_back(static_cast<Color>(i));
    return all;
}

// Keeps the order of the entries and follows each pointer, so a null entry is not allowed.
std::vector<Color> Names(const std::vector<const ReskinItem::Entry*>& entries)
{
    std::vector<Color> tags;
    for (const auto* entry : entries) tags.push_back(entry->tag);
    return tags;
}

class DecorReskin : public testsupport::EngineTest {};

TEST_F(DecorReskin, ASpriteRendererTakesASpriteOrAMaterialAMeshRendererAMaterial)
{
    // One sprite and one material serve all rows, and the checks compare pointers, so a copy of
    // either would not count as set.
    const auto sprite = std::make_shared<const engine::Sprite>();
    const auto material = engine::Material::Create();
    enum class Drawn { Sprite, Mesh, Nothing };
    struct Case {
        Drawn drawn;
        engine::AnyRef look;
        bool spriteSet, materialSet;
        const char* what;
    };
    // The rows include mismatched pairs, such as a sprite for a mesh renderer, where the look has
    // to be ignored and both flags are false.
    const Case cases[] = {
        {Drawn::Sprite, engine::AnyRef(sprite), true, false, "sprite on a sprite renderer"},
        {Drawn::Sprite, engine::AnyRef(material), false, true, "material on a sprite renderer"},
        {Drawn::Sprite, engine::AnyRef(), false, false, "nothing on a sprite renderer"},
        {Drawn::Mesh, engine::AnyRef(material), false, true, "material on a mesh renderer"},
        {Drawn::Mesh, engine::AnyRef(sprite), false, false, "sprite on a mesh renderer"},
        {Drawn::Nothing, engine::AnyRef(material), false, false, "material without a renderer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* object = engine::GameObject::Create("Decor");
        auto* decor = object->AddComponent<Decor>();
        engine::SpriteRenderer* spriteRenderer = nullptr;
        engine::MeshRenderer* meshRenderer = nullptr;
        // In the Drawn::Nothing row neither branch runs, so OnReskin meets a Decor whose rend was
        // not assigned; that row passes if the call simply returns.
        if (c.drawn == Drawn::Sprite) decor->rend = spriteRenderer = object->AddComponent<engine::SpriteRenderer>();
        if (c.drawn == Drawn::Mesh) decor->rend = meshRenderer = object->AddComponent<engine::MeshRenderer>();
        decor->OnReskin(c.look);
        if (spriteRenderer) {
            // Comparing the equality with the expected flag checks both directions: the look
            // arrives where it should, and the other slot stays free of it.
            EXPECT_EQ(spriteRenderer->GetSprite() == sprite, c.spriteSet);
            EXPECT_EQ(spriteRenderer->SharedMaterial() == material, c.materialSet);
        }
        if (meshRenderer) {
            EXPECT_EQ(meshRenderer->SharedMaterial() == material, c.materialSet);
        }
    }
}

/// The picks of the shipped content, recorded: a change to any of these changes what players see
/// for a level, so it must be on purpose.
class RecordedPicks : public testsupport::EngineTest {};

TEST_F(RecordedPicks, ThemesCarColoursAndSceneryForGivenLevelsAndSeeds)
{
    const std::pair<int, MapTheme> themes[] = {
        {9, MapTheme::City},    {10, MapTheme::Forest}, {11, MapTheme::City}, {12, MapTheme::Forest},
        {13, MapTheme::City},   {15, MapTheme::Forest}, {16, MapTheme::City}, {21, MapTheme::City},
        {22, MapTheme::Forest}, {25, MapTheme::Forest}, {26, MapTheme::City}, {29, MapTheme::City},
    };
    for (const auto& [level, theme] : themes) EXPECT_EQ(LevelRoot::ThemeForLevel(level), theme) << "level " << level;

    auto resources = ReskinResources::Instance();
    ASSERT_NE(resources, nullptr);
    // Single mode colours depend on this static string, so the recorded cars hold for this one
    // value only. The old value is kept to be put back at the end.
    const std::string saved = GameController::SessionSeed;
    GameController::SessionSeed = "5f0c8a52-7d1e-4b7a-9c3e-2a6d4b8e1f90";
    const std::pair<int, Color> cars[] = {
        {0, Color::Purple}, {1, Color::Red2},    {2, Color::Orange},  {3, Color::Red2},
        {9, Color::White2}, {10, Color::Green},  {11, Color::Yellow}, {12, Color::Yellow2},
        {29, Color::White}, {30, Color::Purple}, {31, Color::Yellow}, {57, Color::Red2},
    };
    // The expected value is a whole vector, so this also checks that single mode yields exactly
    // one colour.
    for (const auto& [level, color] : cars)
        EXPECT_EQ(resources->CarColors(level, Mode::Single), std::vector<Color>{color}) << "level " << level;

    // The scenery's colours, item by item, for a level and the game's seed (single colour mode).
    const struct {
        int level;
        int seed;
        // Colour names in the order the combination lists its items. Levels 11, 15 and 30 read the
        // same for seeds 1 and 7 because their scenery is fixed; levels 0, 4 and 22 change with
        // the seed.
        const char* scenery;
    } scenery[] = {
        {0, 1, "Orange2 Yellow Green2 Pink2 Purple"},  {0, 7, "Green Yellow2 Green2 Blue2 Green"},
        {4, 1, "Blue Blue2 Green White Pink"},         {4, 7, "Yellow Green Green Orange Red"},
        {11, 1, "Purple Pink Pink2 Blue2 Blue"},       {11, 7, "Purple Pink Pink2 Blue2 Blue"},
        {15, 1, "Pink Pink2 Purple Yellow Orange"},    {15, 7, "Pink Pink2 Purple Yellow Orange"},
        {22, 1, "Orange2 Yellow Green2 Pink2 Purple"}, {22, 7, "Green Yellow2 Green2 Blue2 Green"},
        {30, 1, "Blue Blue2 Green White Pink"},        {30, 7, "Blue Blue2 Green White Pink"},
    };
    for (const auto& row : scenery) {
        const std::vector<Color> avoided =
            ReskinResources::AvoidedColors(resources->CarColors(row.level, Mode::Single), Mode::Single);
        // Seeding comes after CarColors and right before the pick, so the row's seed alone decides
        // the draw, whatever was drawn earlier.
        engine::Random::InitState(row.seed);
        const ReskinResources::ItemColors* combo = resources->SceneryCombo(row.level, avoided);
        ASSERT_NE(combo, nullptr);
        std::string text;
        for (const auto& [item, color] : *combo) text += (text.empty() ? "" : " ") + ReskinItem::ColorName(color);
        EXPECT_EQ(text, row.scenery) << "level " << row.level << ", seed " << row.seed;
    }
    GameController::SessionSeed = saved;
}

// Similarity does not chain: Black brings in Green and Blue, yet Blue brings in Black without
// Green. A shade counts like its plain colour, so Pink2 also yields Pink, and White yields
// nothing, not even itself. The vectors are compared in order.
TEST(ReskinColors, SimilarColorsShareAWordOfAGroup)
{
    const struct {
        std::vector<Color> input;
        std::vector<Color> similar;
    } cases[] = {
        {{Color::Blue}, {Color::Black, Color::Blue, Color::Black2, Color::Blue2}},
        {{Color::Black}, {Color::Black, Color::Green, Color::Blue, Color::Black2, Color::Green2, Color::Blue2}},
        {{Color::Pink2}, {Color::Red, Color::Purple, Color::Pink, Color::Red2, Color::Purple2, Color::Pink2}},
        {{Color::Orange}, {Color::Yellow, Color::Orange, Color::Yellow2, Color::Orange2}},
        {{Color::White}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // front() on an empty vector is undefined, so the row without input gets a fixed label.
        SCOPED_TRACE(c.input.empty() ? "none" : ReskinItem::ColorName(c.input.front()));
        EXPECT_EQ(ReskinItem::GetSimilarColors(c.input), c.similar);
    }
}

/// Player cars, traffic and a floor, each with a material per colour named after the colour, a
/// scenery combination per floor colour, and a level root with a floor to dress.
class Reskin : public testsupport::EngineTest {
protected:
    // The car comes in Blue only, so single mode tests know which colours are to be avoided. Tests
    // that need other car colours replace the entries of the shared item, which resources sees
    // because it holds the same pointer.
    Reskin()
    {
        car = Item("car", ReskinItem::Type::Car, {Color::Blue});
        enemy = Item("enemy", ReskinItem::Type::Enemy, AllColors());
        floorItem = Item("floor", ReskinItem::Type::Decor, AllColors());
        resources.reskinItems = {car, enemy, floorItem};
        // This link says which item a combination's floorColor is meant for.
        resources.manualComboLink.floorItem = floorItem;
        for (Color c : AllColors()) {
            // Combinations are added in colour order, so the index of a combination equals the
            // number of its floor colour. Later tests use this to turn a random index or a kept
            // index into a colour.
            ReskinResources::ManualCombo combo;
            combo.floorColor = c;
            resources.manualCombos.push_back(combo);
        }

        engine::GameObject* rootObject = engine::GameObject::Create("LevelRoot");
        root = rootObject->AddComponent<LevelRoot>();
        holder = rootObject->AddComponent<ReskinHolder>();
        root->reskinHolder = holder;
        floor = Dressable("Floor", "floor", rootObject->GetTransform());
    }

    // Makes an item without any asset files. The guid in the template's ReskinBase ties scene
    // objects to the item and is also the key in the holder's maps. Each material is named after
    // its colour, so tests can compare names.
    std::shared_ptr<ReskinItem> Item(const std::string& guid, ReskinItem::Type type, const std::vector<Color>& colors)
    {
        // nlohmann::json reads a braced list of pairs that start with a string as an object. The
        // extra pair of braces after "components" therefore matters: it makes an array holding one
        // component object.
        nlohmann::json document = {
            {"root", {{"name", guid}, {"components", {{{"type", "ReskinBase"}, {"fields", {{"guid", guid}}}}}}}}};
        auto item = std::make_shared<ReskinItem>();
        item->prefab = engine::TemplateRef<ReskinBase>(engine::Template::Read("Test/" + guid, document, false, {}));
        item->type = type;
        for (Color c : colors) {
            auto material = engine::Material::Create();
            material->SetName(ReskinItem::ColorName(c));
            item->entries.emplace_back(c, material);
        }
        return item;
    }

    // The object starts without a material, so a floor that was skipped can be told from one that
    // was dressed. The guid must equal an item's guid for the object to get a look.
    Floor* Dressable(const std::string& name, const std::string& guid, engine::Transform* parent)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform()->SetParent(parent, false);
        object->AddComponent<ReskinBase>()->guid = guid;
        auto* f = object->AddComponent<Floor>();
        f->mr = object->AddComponent<engine::MeshRenderer>();
        return f;
    }

    // An empty string stands for a renderer without a material.
    static std::string Worn(const Floor* f) { return f->mr->SharedMaterial() ? f->mr->SharedMaterial()->Name() : ""; }

    /// The colours traffic may wear, by material name.
    std::vector<std::string> TrafficColors() const
    {
        // at() throws if the holder has no "enemy" list yet, so call this only after SetupReskin.
        std::vector<std::string> names;
        for (const auto& m : holder->enemyCarMaterials.at("enemy")) names.push_back(m->Name());
        return names;
    }

    /// Floor colours seen over several builds of the level, each as in a new launch of the app.
    std::set<std::string> FloorsOver(int runs, int level, Mode mode, MapTheme theme)
    {
        // Run i uses seed i + 1, so 40 runs cover seeds 1 to 40 and give the same set on each
        // execution. No kept picks are passed, so every run picks anew. The holder is left as the
        // last run filled it.
        std::set<std::string> seen;
        root->levelIndex = level;
        for (int i = 0; i < runs; ++i) {
            engine::Random::InitState(i + 1);
            root->SetupReskin(resources, mode, theme);
            seen.insert(Worn(floor));
        }
        return seen;
    }

    ReskinResources resources;
    std::shared_ptr<ReskinItem> car, enemy, floorItem;
    LevelRoot* root = nullptr;
    ReskinHolder* holder = nullptr;
    Floor* floor = nullptr;
};

TEST_F(Reskin, SingleBlueKeepsTrafficAndFloorOffBluesAndBlacks)
{
    // The similar colours of Blue, the only colour the car has here.
    const std::set<std::string> avoided{"Black", "Blue", "Black2", "Blue2"};
    std::set<std::string> floors = FloorsOver(40, 3, Mode::Single, MapTheme::City);
    EXPECT_GT(floors.size(), 3u) << "the combination is drawn at random";
    for (const std::string& f : floors) EXPECT_EQ(avoided.count(f), 0u) << f;

    ASSERT_EQ(holder->carMaterials.at("car").size(), 1u);
    EXPECT_EQ(holder->carMaterials.at("car")[0].first, Color::Blue);
    std::vector<std::string> traffic = TrafficColors();
    // 18 colours less the 4 avoided ones.
    EXPECT_EQ(traffic.size(), 14u);
    for (const std::string& t : traffic) EXPECT_EQ(avoided.count(t), 0u) << t;
}

TEST_F(Reskin, ForestConfigurationKeepsOnlyTheFloorOffRed)
{
    car->entries.clear();
    // White has no similar colours, so the car rules out nothing, and a colour missing from the
    // floors is due to the forest theme. Traffic keeps all 18.
    car->entries.emplace_back(Color::White, engine::Material::Create());
    std::set<std::string> floors = FloorsOver(60, 4, Mode::Single, MapTheme::Forest);
    EXPECT_EQ(floors.count("Red"), 0u);
    EXPECT_EQ(floors.count("Red2"), 0u);
    EXPECT_EQ(TrafficColors().size(), 18u);
}

TEST_F(Reskin, MultiModeDressesCarsInEntryOrderAndTrafficAvoidsNothing)
{
    car->entries.clear();
    for (Color c : {Color::Red, Color::Blue, Color::Green}) car->entries.emplace_back(c, engine::Material::Create());
    root->levelIndex = 7;
    // The generator is not seeded here because the results checked below must not depend on the
    // shuffle.
    root->SetupReskin(resources, Mode::Multi, MapTheme::City);
    const auto& materials = holder->carMaterials.at("car");
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0].first, Color::Red);
    EXPECT_EQ(materials[1].first, Color::Blue);
    EXPECT_EQ(materials[2].first, Color::Green);
    EXPECT_EQ(TrafficColors().size(), 18u);
}

// Multi mode shuffles the colours with the game's generator before the scenery is drawn: the
// order changes no look, but the draws belong to the level's random sequence.
TEST_F(Reskin, MultiModeShufflesInTheRandomSequenceBeforeTheSceneryDraw)
{
    car->entries.clear();
    for (Color c : {Color::Red, Color::Blue, Color::Green}) car->entries.emplace_back(c, engine::Material::Create());
    // Level 3 draws its scenery, level 11 has a fixed one.
    for (int level : {3, 11}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            root->levelIndex = level;
            engine::Random::InitState(seed);
            root->SetupReskin(resources, Mode::Multi, MapTheme::City);
            const std::string worn = Worn(floor);
            // The next value after the setup shows how far the sequence has moved. On level 3 it
            // is the fourth draw after seeding, on level 11 the third. One draw more or less
            // inside SetupReskin would make it differ from the replay.
            const float after = engine::Random::Value();

            // By hand: two draws of the shuffle, then (except on a fixed level) the scenery's pick
            // among all combinations (multi mode avoids nothing; one combination per colour).
            engine::Random::InitState(seed);
            // Three colours need two draws: one among three, then one among the two left. Only
            // their place in the sequence matters, so the results are dropped.
            engine::Random::Range(0, 3);
            engine::Random::Range(0, 2);
            if (level != 11) {
                // The upper bound is exclusive, giving 0 to 17, and the drawn index is the colour
                // itself because the fixture adds its combinations in colour order.
                EXPECT_EQ(worn, ReskinItem::ColorName(static_cast<Color>(engine::Random::Range(0, 18))));
            } else {
                EXPECT_EQ(worn, "Purple");
            }
            EXPECT_EQ(engine::Random::Value(), after);
        }
    }
}

TEST_F(Reskin, FixedLevelsTakeTheirCarColourAndFloor)
{
    car->entries.clear();
    // The car gets every colour, so the one a fixed level asks for is there to be found.
    for (Color c : AllColors()) car->entries.emplace_back(c, engine::Material::Create());
    const struct {
        int level;
        Mode mode;
        // Empty where the level fixes only the floor: for level 15 the car's colour is left
        // unchecked, though there must still be just one.
        std::optional<Color> car;
        std::string floor;
    } cases[] = {
        {11, Mode::Single, Color::Yellow, "Purple"},
        {11, Mode::Multi, Color::Yellow, "Purple"},
        {30, Mode::Single, Color::Purple, "Blue"},
        {30, Mode::Multi, Color::Purple, "Blue"},
        {15, Mode::Single, {}, "Pink"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.mode == Mode::Multi ? " multi" : " single"));
        root->levelIndex = c.level;
        root->SetupReskin(resources, c.mode, MapTheme::City);
        EXPECT_EQ(Worn(floor), c.floor);
        const auto& materials = holder->carMaterials.at("car");
        // All rows share one root and holder, so a size of 1 also shows that each setup replaces
        // the previous car list instead of adding to it. It holds in multi mode too, as a fixed
        // level overrides the mode.
        ASSERT_EQ(materials.size(), 1u);
        if (c.car) {
            EXPECT_EQ(materials[0].first, *c.car);
        }
    }
}

TEST_F(Reskin, SingleModeColourHoldsForTheSessionAndMovesWithTheSeed)
{
    car->entries.clear();
    // With the fixture's single Blue no seed could change the result.
    for (Color c : AllColors()) car->entries.emplace_back(c, engine::Material::Create());
    const std::string saved = GameController::SessionSeed;
    GameController::SessionSeed = "session-one";
    std::vector<std::vector<Color>> first;
    for (int level = 0; level < 10; ++level) {
        first.push_back(resources.CarColors(level, Mode::Single));
        EXPECT_EQ(resources.CarColors(level, Mode::Single), first.back());
    }
    GameController::SessionSeed = "session-two";
    int changed = 0;
    for (int level = 0; level < 10; ++level)
        changed += resources.CarColors(level, Mode::Single) != first[static_cast<std::size_t>(level)];
    GameController::SessionSeed = saved;
    EXPECT_GT(changed, 0) << "a new launch picks new colours";
}

// A restart builds the level again: its scenery stays as the player first saw it, while the game's
// random sequence moves on as before.
TEST_F(Reskin, ALevelBuiltAgainKeepsItsSceneryAndTheRandomSequence)
{
    // Maps a level index to the index of its combination. It starts empty, so the first setup
    // draws and stores its pick, and later setups of the same level find it.
    ReskinResources::KeptCombos kept; // the session's picks
    root->levelIndex = 3;
    engine::Random::InitState(7);
    root->SetupReskin(resources, Mode::Single, MapTheme::City, &kept);
    const std::string first = Worn(floor);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        engine::Random::InitState(100 + i);
        root->SetupReskin(resources, Mode::Single, MapTheme::City, &kept);
        seen.insert(Worn(floor));
        const float after = engine::Random::Value();
        // Replays the same seed with the scenery draw alone and no kept picks. If a setup that
        // reuses its kept pick skipped the draw, the next values would differ.
        engine::Random::InitState(100 + i);
        resources.SceneryCombo(3, ReskinResources::AvoidedColors({Color::Blue}, Mode::Single));
        EXPECT_EQ(engine::Random::Value(), after) << "the draw is made either way";
    }
    EXPECT_EQ(seen, std::set<std::string>{first});

    // Another level draws its own; one whose kept floor is now avoided draws again.
    root->levelIndex = 4;
    std::set<std::string> others;
    for (int i = 0; i < 20; ++i) {
        engine::Random::InitState(200 + i);
        // Forgetting the pick makes each of the 20 seeds draw anew; otherwise the first floor
        // would stay and the set would hold one name.
        kept.erase(4);
        root->SetupReskin(resources, Mode::Single, MapTheme::City, &kept);
        others.insert(Worn(floor));
    }
    EXPECT_GT(others.size(), 1u);
    kept[5] = static_cast<std::size_t>(Color::Blue); // combos follow the colour order
    root->levelIndex = 5;
    // The kept index points to the blue floor, which blue cars rule out, so the setup has to pass
    // over it and pick another.
    root->SetupReskin(resources, Mode::Single, MapTheme::City, &kept);
    EXPECT_NE(Worn(floor), "Blue") << "the cars are blue";
}

TEST_F(Reskin, OnlyActiveKnownKindsWithTheColourChange)
{
    Floor* hidden = Dressable("Hidden", "floor", root->GetTransform());
    // Hidden has a known guid but is inactive, Stranger is active but has an unknown guid, so each
    // fails just one of the two conditions.
    hidden->GetGameObject()->SetActive(false);
    Floor* stranger = Dressable("Stranger", "unknown", root->GetTransform());
    // With a single combination the outcome is certain without seeding. Its colours are the
    // defaults of ManualCombo, which is where the Yellow floor comes from.
    resources.manualCombos = {ReskinResources::ManualCombo{}};
    // Drops any list built from the former combinations, so that the replacement above is what
    // gets used.
    resources.cachedAllManualCombos.reset();
    root->levelIndex = 2;
    root->SetupReskin(resources, Mode::Multi, MapTheme::City);
    EXPECT_EQ(Worn(floor), "Yellow");
    EXPECT_EQ(Worn(hidden), "");
    EXPECT_EQ(Worn(stranger), "");

    // A colour the item has no look for leaves the object as it was.
    floorItem->entries.clear();
    // A new floor is needed because the first one already wears Yellow, and a skipped change would
    // not show on it.
    Floor* fresh = Dressable("Fresh", "floor", root->GetTransform());
    root->SetupReskin(resources, Mode::Multi, MapTheme::City);
    EXPECT_EQ(Worn(fresh), "");
}

TEST_F(Reskin, CombosGroupItemsAndLaterLinksWin)
{
    // The car is in no combination, so it forms a group of its own and comes first.
    resources.combos = {ReskinResources::Combo{{enemy, floorItem}}};
    const auto& groups = resources.AllCombos();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], std::vector<std::shared_ptr<ReskinItem>>{car});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(groups[1], (std::vector<std::shared_ptr<ReskinItem>>{enemy, floorItem}));

    // The floor item is now linked twice, as floor with Green and as tree2 with Orange. An item
    // holds one colour per combination, and the later link decides, so Orange is expected.
    resources.manualComboLink.tree2Item = floorItem;
    ReskinResources::ManualCombo combo;
    combo.floorColor = Color::Green;
    combo.tree2Color = Color::Orange;
    resources.manualCombos = {combo};
    auto all = resources.CreateAllManualCombos();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(ReskinResources::ColorOf(all[0], floorItem.get()), Color::Orange);
    // 18 entries less the White one.
    EXPECT_EQ(Names(floorItem->FindEntriesExcept(Color::White)).size(), 17u);
}

} // namespace
