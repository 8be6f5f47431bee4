/*
 * Builds levels through LevelRoot and checks what comes out: pieces, path, stops, finish line,
 * floor, themed decor and road side sprites. LevelSetup points the engine at small fixture
 * catalogues and wires a LevelRoot by hand; its tests feed SetupLevel a list of piece ids and read
 * the result back from the root. ShippedLevel leaves the resources directory as the base fixture
 * has it and works on the real prefabs. Directory and resource cache are reached through static
 * calls, so they outlive a test: switching comes first, then clearing the cache, then the first
 * catalogue access.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bridge/config/GlobalConfig.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/AnyRef.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "game/session/Level.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/Floor.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/MapResources.h"
#include "game/world/PrefabResources.h"
#include "game/world/Road.h"
#include "game/world/RoadSide.h"
#include "tests/support/TestSupport.h"

namespace {

/// Reads the catalogues from tests/game/fixtures/world: a straight piece (10 long, stop from 5 to
/// 7.5, a 2 × 10 surface), a scenery piece, a unit floor and an empty finish line.
class LevelSetup : public testsupport::EngineTest {
protected:
    // The old directory is read before the body replaces it, so the destructor can put it back for
    // the tests that follow.
    LevelSetup() : previous(engine::Application::ResourcesDirectory())
    {
        engine::Application::SetResourcesDirectory(
            (testsupport::TestsDirectory() / "game" / "fixtures" / "world").string());
        // Clearing has to follow the switch and precede the first MapResources::Instance() below,
        // or a catalogue cached from another directory could be served instead of the fixtures.
        engine::Resources::ClearCache();
        engine::GameObject* object = engine::GameObject::Create("LevelRoot");
        root = object->AddComponent<LevelRoot>();
        auto parent = [&](const char* name) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->GetTransform()->SetParent(object->GetTransform(), false);
            return child->GetTransform();
        };
        root->mapPieceParent = parent("Pieces");
        root->extraMapPieceParent = parent("Extras");
        root->decorParent = parent("Decor");
        root->carParent = parent("Cars");
        root->enemyParent = parent("Traffic");
        // This one piece is used at both ends of a level, which is why the path test counts two
        // extra pieces. It is looked up in the fixture catalogue, so the directory must already be
        // switched.
        root->startAndEndExtraMap = MapResources::Instance()->GetPiece("scenery");
    }
    ~LevelSetup() override
    {
        // The directory goes back before the cache is emptied, so that the next load reads from
        // the restored place.
        engine::Application::SetResourcesDirectory(previous);
        engine::Resources::ClearCache();
    }

    // Takes the ids unchecked, so a test can list one that no catalogue knows, such as "nope"
    // below.
    static std::shared_ptr<Level> MakeLevel(std::initializer_list<const char*> ids)
    {
        auto level = std::make_shared<Level>();
        for (const char* id : ids) level->mapPieces.push_back({id, {}});
        return level;
    }

    std::string previous;
    LevelRoot* root = nullptr;
};

TEST_F(LevelSetup, CatalogueFindsPiecesByExactId)
{
    auto catalogue = MapResources::Instance();
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(catalogue->GetPiece("straight"));
    // The lookup is case-sensitive, and an empty id finds nothing rather than some default piece.
    EXPECT_FALSE(catalogue->GetPiece("Straight"));
    EXPECT_FALSE(catalogue->GetPiece(""));
}

TEST_F(LevelSetup, BuildsThePathFloorAndFinishOnce)
{
    // The unknown id in the middle is dropped without leaving a gap: two pieces remain, and the
    // second starts where the first one ends.
    root->SetupLevel(3, MakeLevel({"straight", "nope", "straight"}));
    ASSERT_EQ(root->mapPieces.size(), 2u);
    EXPECT_EQ(root->extraMapPieces.size(), 2u) << "scenery before the first and after the last piece";
    EXPECT_EQ(root->mapTheme, MapTheme::City);

    // The path begins 5 before the first road's own start; the second road follows at z = 10.
    const CombinedPlayPath& path = *root->combinedPlayPath;
    // 5 of lead-in plus two roads of 10 make 25.
    EXPECT_FLOAT_EQ(path.totalLength, 25.0f);
    ASSERT_EQ(path.stopPoints.size(), 2u);
    // Stops are measured along the path, lead-in included: 5 + 5 = 10 for the first road and 5 +
    // 10 + 5 = 20 for the second, whose stop ends 2.5 later at 22.5.
    EXPECT_NEAR(path.stopPoints[0].startInterp.distance, 10.0f, 1e-4f);
    EXPECT_NEAR(path.stopPoints[1].startInterp.distance, 20.0f, 1e-4f);
    EXPECT_NEAR(path.stopPoints[1].endInterp.distance, 22.5f, 1e-4f);
    EXPECT_NEAR(path.Interpolate(0.0f, true)->Position().z, -5.0f, 1e-4f);

    ASSERT_TRUE(root->finishLine);
    // The roads end at z = 20, so the finish line stands half a unit before the end and faces
    // along the road.
    EXPECT_NEAR(root->finishLine->GetTransform()->Position().z, 19.5f, 1e-4f);
    EXPECT_NEAR(root->finishLine->GetTransform()->Forward().z, 1.0f, 1e-4f);

    // The unit floor covers both surfaces (2 × 20 around z = 10) with 5 to spare on each side.
    ASSERT_TRUE(root->floor);
    const engine::Transform* floor = root->floor->GetTransform();
    EXPECT_NEAR(floor->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(floor->Position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(floor->LocalPosition().y, -0.5f, 1e-4f);
    // Width is 2 + 5 + 5 = 12 and length 20 + 5 + 5 = 30; as the floor is one unit in size, its
    // scale equals the size covered.
    EXPECT_NEAR(floor->LocalScale().x, 12.0f, 1e-3f);
    EXPECT_NEAR(floor->LocalScale().z, 30.0f, 1e-3f);

    // Emptied so that the message found next can only come from the second call.
    LogSink().Clear();
    // Index and piece count both differ from the first call, so a partial second setup would show
    // as index 4 or as a changed number of pieces.
    root->SetupLevel(4, MakeLevel({"straight"}));
    EXPECT_TRUE(LogSink().Contains("LevelRoot is already setup. Why setup again? Skipping..."));
    EXPECT_EQ(root->levelIndex, 3);
    EXPECT_EQ(root->mapPieces.size(), 2u);
}

TEST_F(LevelSetup, PlayingStartsAtStopZeroWithTheCameraPosesSwitchedOff)
{
    root->SetupLevel(0, MakeLevel({"straight", "straight", "straight"}));
    root->StartPlaying();
    EXPECT_TRUE(root->playing);
    EXPECT_EQ(root->currentStopIndex, 0);
    for (const auto& piece : root->mapPieces) {
        // The count is asserted first because the next line indexes the list. focusCamera() still
        // answers with the first pose although its component is disabled.
        ASSERT_EQ(piece->focusCameras.size(), 2u);
        EXPECT_EQ(piece->focusCamera(), piece->focusCameras[0].Get());
        for (const auto& pose : piece->focusCameras) EXPECT_FALSE(pose->Enabled());
    }
    root->StopPlaying();
    EXPECT_FALSE(root->playing);
}

TEST_F(LevelSetup, PreviewMarksShowTheRoadsEndsUntilTheCaptureIsDone)
{
    root->SetupLevel(0, MakeLevel({"straight"}));
    MapPiece* piece = root->mapPieces.front().Get();
    piece->OnPreviewCapturing();
    std::vector<engine::Vector3> marks;
    // Only direct children are scanned, in child order, so the start mark has to be created before
    // the end mark.
    for (engine::Transform* child : piece->GetTransform()->Children())
        if (child->GetGameObject()->Name() == "#TODESTROY") marks.push_back(child->Position());
    engine::Vector3 start, end, direction;
    piece->road->GetWorldMainStartPoint(start, direction);
    piece->road->GetWorldMainEndPoint(end, direction);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR((marks[0] - start).Magnitude(), 0.0f, 1e-4f) << "a sphere at the start";
    EXPECT_NEAR((marks[1] - end).Magnitude(), 0.0f, 1e-4f) << "a cube at the end";
    piece->OnPreviewCaptured();
    // No frame runs between the capture call and this scan, so marks merely queued for destruction
    // would still be found here.
    for (engine::Transform* child : piece->GetGameObject()->GetComponentsInChildren<engine::Transform>(true))
        EXPECT_NE(child->GetGameObject()->Name(), "#TODESTROY") << "gone at once";
}

/// The shipped level root and catalogue.
class ShippedLevel : public testsupport::EngineTest {};

// Every shipped piece carries its scenery in a city and a forest variant: a level shows only the
// variant of its theme, the extra scenery pieces included.
TEST_F(ShippedLevel, ALevelShowsOnlyTheDecorOfItsTheme)
{
    auto prefabs = PrefabResources::Instance();
    auto catalogue = MapResources::Instance();
    ASSERT_TRUE(prefabs && catalogue);
    auto level = std::make_shared<Level>();
    // One level is made from each catalogue entry that has a prototype; the assertion after the
    // loop keeps an empty catalogue from passing unnoticed.
    for (const auto& entry : catalogue->mapPieces)
        if (const MapPiece* piece = entry.Prototype()) level->mapPieces.push_back({piece->mpID, {}});
    ASSERT_FALSE(level->mapPieces.empty());
    // The theme follows from the level index, here 10 for forest and 9 for city. A root can be set
    // up only once, so each round instantiates its own.
    for (const auto& [index, theme] : {std::pair{10, MapTheme::Forest}, std::pair{9, MapTheme::City}}) {
        SCOPED_TRACE(testing::Message() << "level " << index);
        LevelRoot* root = engine::Instantiate(prefabs->levelRootPrefab);
        ASSERT_NE(root, nullptr);
        root->SetupLevel(index, level);
        ASSERT_EQ(root->mapTheme, theme);
        int shown = 0, hidden = 0;
        // A copy, so that the extra pieces can be appended without changing the root's own list.
        std::vector<engine::Ref<MapPiece>> pieces = root->mapPieces;
        pieces.insert(pieces.end(), root->extraMapPieces.begin(), root->extraMapPieces.end());
        for (const auto& piece : pieces)
            for (const MapPiece::TaggedDecor& decor : piece->taggedDecors) {
                ASSERT_TRUE(decor.obj);
                const bool active = decor.obj->GetGameObject()->ActiveSelf();
                EXPECT_EQ(active, decor.tag == theme) << piece->mpID;
                (active ? shown : hidden) += 1;
            }
        // Both checks work on totals: with 8 pieces at least 8 decors must be on, and exactly as
        // many off.
        EXPECT_GE(shown, static_cast<int>(pieces.size())) << "each piece shows its variant";
        EXPECT_EQ(shown, hidden);
        // Removed at once, so the next round does not start with this level still in the scene.
        engine::Object::DestroyImmediate(root->GetGameObject());
    }
}

// A road side takes the sprite of its level's theme, none when it has none for it, and outside a
// level the configured theme's.
TEST_F(ShippedLevel, RoadSidesWearTheirThemesSprite)
{
    // The sprites are empty and serve only as identities: the checks compare pointers, not
    // content.
    const auto city = std::make_shared<const engine::Sprite>();
    const auto forest = std::make_shared<const engine::Sprite>();
    auto* level = engine::GameObject::Create("Level")->AddComponent<LevelRoot>();
    level->mapTheme = MapTheme::Forest;
    auto side = [&](engine::Transform* parent, bool withForest) {
        engine::GameObject* object = engine::GameObject::Create("RoadSide");
        // The object stays inactive until parent, renderer and sprite list are in place, because
        // the road side picks its sprite on activation and would otherwise see a half-built setup.
        object->SetActive(false);
        if (parent) object->GetTransform()->SetParent(parent, false);
        auto* roadSide = object->AddComponent<RoadSide>();
        roadSide->sr = object->AddComponent<engine::SpriteRenderer>();
        roadSide->sprites.emplace_back(MapTheme::City, engine::AnyRef(city));
        if (withForest) roadSide->sprites.emplace_back(MapTheme::Forest, engine::AnyRef(forest));
        // With the city sprite set beforehand, a forest or null result proves that the road side
        // replaced it.
        roadSide->sr->SetSprite(city); // the template's look
        object->SetActive(true);
        return roadSide->sr->GetSprite();
    };
    EXPECT_EQ(side(level->GetTransform(), true), forest);
    EXPECT_EQ(side(level->GetTransform(), false), nullptr) << "no sprite for the forest: none at all";
    // The configured theme is read rather than assumed, so the expectation follows the
    // configuration.
    const MapTheme configured = GlobalConfig::Values()->mapTheme;
    EXPECT_EQ(side(nullptr, true), configured == MapTheme::Forest ? forest : city);
}

} // namespace
