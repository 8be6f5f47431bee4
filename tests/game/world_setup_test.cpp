#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/session/Level.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/Floor.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapResources.h"
#include "game/world/Road.h"
#include "tests/support/TestSupport.h"

namespace {

/// Reads the catalogues from tests/game/fixtures/world: a straight piece (10 long, stop from 5 to
/// 7.5, a 2 × 10 surface), a scenery piece, a unit floor and an empty finish line.
class LevelSetup : public testsupport::EngineTest {
protected:
    LevelSetup() : previous(engine::Application::ResourcesDirectory())
    {
        engine::Application::SetResourcesDirectory(
            (testsupport::TestsDirectory() / "game" / "fixtures" / "world").string());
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
        root->startAndEndExtraMap = MapResources::Instance()->GetPiece("scenery");
    }
    ~LevelSetup() override
    {
        engine::Application::SetResourcesDirectory(previous);
        engine::Resources::ClearCache();
    }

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
    EXPECT_FALSE(catalogue->GetPiece("Straight"));
    EXPECT_FALSE(catalogue->GetPiece(""));
}

TEST_F(LevelSetup, BuildsThePathFloorAndFinishOnce)
{
    root->SetupLevel(3, MakeLevel({"straight", "nope", "straight"}));
    ASSERT_EQ(root->mapPieces.size(), 2u);
    EXPECT_EQ(root->extraMapPieces.size(), 2u) << "scenery before the first and after the last piece";
    EXPECT_EQ(root->mapTheme, MapTheme::City);

    // The path begins 5 before the first road's own start; the second road follows at z = 10.
    const CombinedPlayPath& path = *root->combinedPlayPath;
    EXPECT_FLOAT_EQ(path.totalLength, 25.0f);
    ASSERT_EQ(path.stopPoints.size(), 2u);
    EXPECT_NEAR(path.stopPoints[0].startInterp.distance, 10.0f, 1e-4f);
    EXPECT_NEAR(path.stopPoints[1].startInterp.distance, 20.0f, 1e-4f);
    EXPECT_NEAR(path.stopPoints[1].endInterp.distance, 22.5f, 1e-4f);
    EXPECT_NEAR(path.Interpolate(0.0f, true)->Position().z, -5.0f, 1e-4f);

    ASSERT_TRUE(root->finishLine);
    EXPECT_NEAR(root->finishLine->GetTransform()->Position().z, 19.5f, 1e-4f);
    EXPECT_NEAR(root->finishLine->GetTransform()->Forward().z, 1.0f, 1e-4f);

    // The unit floor covers both surfaces (2 × 20 around z = 10) with 5 to spare on each side.
    ASSERT_TRUE(root->floor);
    const engine::Transform* floor = root->floor->GetTransform();
    EXPECT_NEAR(floor->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(floor->Position().z, 10.0f, 1e-4f);
    EXPECT_NEAR(floor->LocalPosition().y, -0.5f, 1e-4f);
    EXPECT_NEAR(floor->LocalScale().x, 12.0f, 1e-3f);
    EXPECT_NEAR(floor->LocalScale().z, 30.0f, 1e-3f);

    LogSink().Clear();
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
        ASSERT_EQ(piece->focusCameras.size(), 2u);
        EXPECT_EQ(piece->focusCamera(), piece->focusCameras[0].Get());
        for (const auto& pose : piece->focusCameras) EXPECT_FALSE(pose->Enabled());
    }
    root->StopPlaying();
    EXPECT_FALSE(root->playing);
}

} // namespace
