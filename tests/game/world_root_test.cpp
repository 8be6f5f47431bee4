#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bridge/config/GlobalConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/session/Level.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/vehicles/SpawnConfig.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "game/world/Road.h"
#include "kit/time/TimeManager.h"
#include "tests/game/world_fixture.h"

namespace {

// A level looks the same on every launch and every device: its theme hangs on its index alone.
// Compared with the picks recorded once, so a pick that drew on anything of the launch would show.
TEST(LevelTheme, CityBelowTenThenTheRecordedPickOfEachLevel)
{
    for (int level = 0; level < 10; ++level) EXPECT_EQ(LevelRoot::ThemeForLevel(level), MapTheme::City) << level;
    // Level indexes 10 to 59: C for City, F for Forest.
    const std::string recorded = "FCFCCFCCCCCCFFFFCCCCFFCCFCCFFFFFCFCFCCFFFCCFFCFCFF";
    std::string picked;
    for (int level = 10; level < 60; ++level) {
        const MapTheme theme = LevelRoot::ThemeForLevel(level);
        picked += theme == MapTheme::City ? 'C' : theme == MapTheme::Forest ? 'F' : '?';
    }
    EXPECT_EQ(picked, recorded);
}

/// A root over two straight pieces (10 and 6 long: stop 0 from 5 to 8.33, stop 1 from 13 to 15)
/// and a convoy of bare cars one unit long, placed by hand along the path.
class Convoy : public testsupport::EngineTest {
protected:
    Convoy()
    {
        engine::GameObject* rootObject = engine::GameObject::Create("LevelRoot");
        root = rootObject->AddComponent<LevelRoot>();
        engine::GameObject* pieceParent = engine::GameObject::Create("Pieces");
        pieceParent->GetTransform()->SetParent(rootObject->GetTransform(), false);
        root->mapPieceParent = pieceParent->GetTransform();
        root->mapPieces = worldtest::MakeLevel({10.0f, 6.0f}, pieceParent->GetTransform());
        // The path is computed from mapPieces, so the pieces have to be in place before this line.
        root->combinedPlayPath = std::make_unique<CombinedPlayPath>(root->mapPieces);
        root->level = std::make_shared<Level>();
        root->level->spawnConfig = std::make_shared<SpawnConfig>();
    }

    /// Cars front first, at these distances of their centres.
    std::vector<Car*> MakeCars(const std::vector<float>& distances)
    {
        std::vector<Car*> made;
        for (std::size_t i = 0; i < distances.size(); ++i) {
            engine::GameObject* object = engine::GameObject::Create("Car" + std::to_string(i));
            auto* car = object->AddComponent<Car>();
            // The index equals the car's place in root->cars only if that list was empty on entry,
            // which is why a test that builds several convoys clears it first.
            car->SetCarIndex(static_cast<int>(i));
            car->levelRoot = root;
            // The distances in the tests count on this length. A car with its centre at 4.5 has
            // its front at 5.0, exactly where stop 0 starts.
            car->cachedLength = 1.0f;
            car->roadDistance = distances[i];
            root->cars.emplace_back(car);
            made.push_back(car);
        }
        return made;
    }

    /// A crossing vehicle standing across the path at distance z.
    engine::GameObject* VehicleAt(float z, bool isVehicle = true)
    {
        engine::GameObject* object = engine::GameObject::Create("Traffic");
        object->SetLayer(engine::Physics::NameToLayer("Obstacles"));
        object->GetTransform()->SetPosition({0.0f, 0.0f, z});
        object->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 1.0f, 0.2f});
        // Layer and collider are the same either way; this component alone separates a vehicle
        // that breaks the chain from an obstacle that does not.
        if (isVehicle) object->AddComponent<EnemyTrain>();
        return object;
    }

    LevelRoot* root = nullptr;
};

/// A level whose second piece has no road (so it has no stop): pieces A, B, C, D, stops A, C, D.
/// Every piece carries a crossing and a collider under its road, and a focus pose of its own.
class Stops : public Convoy {
protected:
    Stops()
    {
        engine::Transform* parent = root->mapPieceParent.Get();
        std::vector<engine::Ref<MapPiece>> withRoads = worldtest::MakeLevel({10.0f, 6.0f, 6.0f}, parent);
        engine::GameObject* bare = engine::GameObject::Create("Bare");
        bare->GetTransform()->SetParent(parent, false);
        roadless = bare->AddComponent<MapPiece>();
        roadless->mpID = "Bare";
        root->mapPieces = {withRoads[0], engine::Ref<MapPiece>(roadless), withRoads[1], withRoads[2]};
        LogSink().Clear();
        root->combinedPlayPath = std::make_unique<CombinedPlayPath>(root->mapPieces);
        for (const auto& piece : root->mapPieces) {
            engine::GameObject* crossing = engine::GameObject::Create("Crossing");
            crossing->GetTransform()->SetParent(piece->GetTransform(), false);
            piece->enemyRoads.emplace_back(crossing->AddComponent<EnemyRoadCar>());
            if (piece->road) piece->road->GetGameObject()->AddComponent<engine::BoxCollider>();
            auto* pose = engine::GameObject::Create("Focus")->AddComponent<engine::Camera>();
            pose->GetTransform()->SetParent(piece->GetTransform(), false);
            pose->GetTransform()->SetLocalPosition({0.0f, 8.0f, -4.0f});
            pose->SetEnabled(false);
            piece->focusCameras.emplace_back(pose);
        }
    }

    /// Which pieces (A B C D) have their crossing and road colliders on.
    std::string ActivePieces() const
    {
        std::string on;
        for (std::size_t i = 0; i < root->mapPieces.size(); ++i) {
            const MapPiece* piece = root->mapPieces[i].Get();
            const bool crossing = piece->enemyRoads.front()->active;
            const engine::Collider* collider =
                piece->road ? piece->road->GetGameObject()->GetComponent<engine::Collider>() : nullptr;
            if (collider) {
                EXPECT_EQ(collider->Enabled(), crossing) << piece->GetGameObject()->Name();
            }
            on += crossing ? static_cast<char>('A' + i) : '.';
        }
        return on;
    }

    MapPiece* roadless = nullptr;
};

TEST_F(Stops, APieceWithoutARoadHasNoStopAndStopsCountOn)
{
    EXPECT_TRUE(LogSink().Contains("has no road"));
    ASSERT_EQ(root->StopCount(), 3);
    EXPECT_EQ(root->PieceAtStop(0), root->mapPieces[0].Get());
    EXPECT_EQ(root->PieceAtStop(1), root->mapPieces[2].Get());
    EXPECT_EQ(root->PieceAtStop(2), root->mapPieces[3].Get());
    EXPECT_EQ(root->PieceAtStop(3), nullptr);
    EXPECT_EQ(root->PieceAtStop(-1), nullptr);

    // Only the pieces of the current stop and of the next one run; the piece without a stop never.
    const std::pair<int, const char*> windows[] = {{0, "A.C."}, {1, "..CD"}, {2, "...D"}, {0, "A.C."}};
    for (const auto& [stop, active] : windows) {
        root->SwitchToStop(stop);
        EXPECT_EQ(root->currentStopIndex, stop);
        EXPECT_EQ(ActivePieces(), active) << "stop " << stop;
    }
}

TEST_F(Stops, TheCameraFramesTheCurrentStopsPieceAndTheLastStopStartsNoFollow)
{
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto* controller = camera->GetGameObject()->AddComponent<CameraController>();
    controller->cam = camera;
    Frames(1);
    auto poseOf = [&](int stop) { return root->PieceAtStop(stop)->focusCamera()->GetTransform()->Position(); };
    for (int stop : {0, 1, 2}) {
        root->currentStopIndex = stop;
        root->MoveCameraToStop(true);
        EXPECT_NEAR((camera->GetTransform()->Position() - poseOf(stop)).Magnitude(), 0.0f, 1e-4f) << stop;
    }
    root->currentStopIndex = 7; // past the end: the last stop is framed
    root->MoveCameraToStop(true);
    EXPECT_NEAR((camera->GetTransform()->Position() - poseOf(2)).Magnitude(), 0.0f, 1e-4f);

    // At the last stop the rear car speeds time up but is not followed: the level ends with it.
    std::vector<Car*> cars = MakeCars({20.0f});
    root->playing = true;
    root->SwitchToStop(2);
    cars[0]->stopIndex = 2;
    cars[0]->isAtStop = true;
    root->MoveCar(false);
    EXPECT_EQ(cars[0]->stopIndex, 3);
    EXPECT_FLOAT_EQ(Corvid::TimeManager::TimeScale(), 1.35f);
    EXPECT_FALSE(root->followingCar);
    root->StopPlaying();
}

// After a follow the convoy stands at the next stop; the camera refocuses there, and the crossings
// of the extra piece one before the new stop go quiet.
TEST_F(Stops, AFollowMovesToTheNextStopAndQuietsTheExtraPieceBehind)
{
    auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto* controller = camera->GetGameObject()->AddComponent<CameraController>();
    controller->cam = camera;
    std::vector<EnemyRoadCar*> extraCrossings;
    for (int i = 0; i < 3; ++i) {
        auto* extra = engine::GameObject::Create("Extra")->AddComponent<MapPiece>();
        auto* crossing = engine::GameObject::Create("ExtraCrossing")->AddComponent<EnemyRoadCar>();
        crossing->Activate(true);
        extra->enemyRoads.emplace_back(crossing);
        root->extraMapPieces.emplace_back(extra);
        extraCrossings.push_back(crossing);
    }
    Frames(1);
    std::vector<Car*> cars = MakeCars({4.5f});
    root->playing = true;
    root->SwitchToStop(0);
    root->MoveCameraToStop(true);
    cars[0]->isAtStop = true;
    root->MoveCar(false);
    ASSERT_TRUE(root->followingCar);
    Seconds(1.5); // the car never moves: the follow gives up after a second
    EXPECT_FALSE(root->followingCar);
    EXPECT_EQ(root->currentStopIndex, 1);
    EXPECT_EQ(ActivePieces(), "..CD");
    Seconds(0.5);
    EXPECT_NEAR((camera->GetTransform()->Position() - root->PieceAtStop(1)->focusCamera()->GetTransform()->Position())
                    .Magnitude(),
                0.0f, 1e-3f);
    EXPECT_FALSE(extraCrossings[0]->active) << "the extra piece behind the new stop";
    EXPECT_TRUE(extraCrossings[1]->active);
    EXPECT_TRUE(extraCrossings[2]->active);
    root->StopPlaying();
}

TEST_F(Convoy, ProgressCountsFromTheFirstStopLineAndWeighsTheRearCarDouble)
{
    // Driven from the first stop line (5) to the end of the last crossing (15).
    const struct {
        const char* name;
        std::vector<float> distances;
        bool frontGone;
        float progress;
    } cases[] = {
        {"front halfway, rear at the start", {10.0f, 0.0f}, false, 1.0f / 6.0f},
        {"gathered at the first stop: nothing yet", {4.5f, 3.25f}, false, 0.0f},
        {"both through", {15.0f, 15.0f}, false, 1.0f},
        {"rear past the end is held at 1", {10.0f, 30.0f}, false, 2.5f / 3.0f},
        {"a car that is gone counts as through", {0.0f, 0.0f}, true, 1.0f / 3.0f},
        {"before the start counts nothing", {-4.0f, -5.0f}, false, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->cars.clear();
        std::vector<Car*> cars = MakeCars(c.distances);
        if (c.frontGone) engine::Object::Destroy(cars[0]->GetGameObject());
        EXPECT_NEAR(root->progress(), c.progress, 1e-5f);
    }
}

TEST_F(Convoy, ACrossingVehicleBreaksTheChainAndMarksTheCarAhead)
{
    // Four cars half a unit apart; a vehicle stands between the second and the third.
    std::vector<Car*> cars = MakeCars({9.0f, 7.5f, 6.0f, 4.5f});
    VehicleAt(6.75f);
    // This call has to come first: besides returning 0 it marks the car ahead of the gap, and the
    // later counts read that mark.
    EXPECT_EQ(root->CountConsecutiveAhead(cars[2]), 0);
    EXPECT_TRUE(cars[1]->disconnectedFromChain);
    // The fourth chains with the third and stops at the marked second.
    EXPECT_EQ(root->CountConsecutiveAhead(cars[3]), 1);
    // The mark cuts a car off from those behind it, not from those ahead, so the marked second car
    // still counts the front one.
    EXPECT_EQ(root->CountConsecutiveAhead(cars[1]), 1);
    EXPECT_EQ(root->CountConsecutiveAhead(cars[0]), 0);
}

TEST_F(Convoy, ConsecutiveCarsAreCloseWithOnlyNonVehiclesBetween)
{
    const float average = GlobalConfig::Values()->averageCarLength;
    const float limit = average * 4.0f; // four gap weights by default
    std::vector<Car*> cars = MakeCars({9.0f, 7.5f, 6.0f});
    VehicleAt(8.25f, false); // on the obstacle layer, but no vehicle
    EXPECT_TRUE(root->AreCarsConsecutive(cars[1], cars[0]));

    cars[2]->roadDistance = cars[1]->roadDistance - (limit - 1.0f); // span exactly at the limit
    EXPECT_TRUE(root->AreCarsConsecutive(cars[2], cars[1]));
    cars[2]->roadDistance -= 0.1f;
    EXPECT_FALSE(root->AreCarsConsecutive(cars[2], cars[1]));

    cars[0]->disconnectedFromChain = true;
    EXPECT_FALSE(root->AreCarsConsecutive(cars[1], cars[0]));
}

TEST_F(Convoy, SecondChanceQueuesTheCrashedCarAndThoseBehindAtTheStop)
{
    std::vector<Car*> cars = MakeCars({16.0f, 14.0f, 11.0f, 9.0f});
    engine::GameObject* crossingObject = engine::GameObject::Create("Crossing");
    auto* crossing = crossingObject->AddComponent<EnemyRoadCar>();
    crossing->crashRoad = true;
    root->mapPieces[1]->enemyRoads.emplace_back(crossing);
    root->currentStopIndex = 1;
    root->speedupEntry = Corvid::TimeManager::Change(1.35f, -1.0f, false, false, "game");
    cars[1]->isCrashed = true;
    cars[1]->stopIndex = 2;
    EXPECT_TRUE(root->AnyCarCrashed());

    root->OnSecondChanceReceived();
    EXPECT_FALSE(root->AnyCarCrashed());
    const float expected[] = {12.5f, 11.25f, 10.0f};
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cars[static_cast<std::size_t>(i)]->roadDistance, expected[i - 1], 1e-5f);
        EXPECT_EQ(cars[static_cast<std::size_t>(i)]->stopIndex, 1);
        EXPECT_FALSE(cars[static_cast<std::size_t>(i)]->isCrashed);
    }
    EXPECT_FLOAT_EQ(cars[0]->roadDistance, 16.0f);
    EXPECT_TRUE(cars[0]->canMove);
    EXPECT_FALSE(crossing->crashRoad);
    EXPECT_FLOAT_EQ(Corvid::TimeManager::TimeScale(), 1.0f);

    LogSink().Clear();
    root->OnSecondChanceReceived();
    EXPECT_TRUE(LogSink().Contains("Second chance when there is no crashed car????"));
}

TEST_F(Convoy, MoveCarSendsTheFrontWaitingCarAndSpeedsUpForTheRear)
{
    std::vector<Car*> cars = MakeCars({4.5f, 3.0f});
    root->playing = true;
    for (Car* car : cars) car->isAtStop = false;
    EXPECT_EQ(root->FrontWaitingCar(), cars[0]);
    EXPECT_EQ(root->WaitingCarCount(), 2);

    // Hold control: a car still rolling to the line is not sent; tap control may send it.
    root->MoveCar(false);
    EXPECT_EQ(cars[0]->stopIndex, 0);
    root->MoveCar(true);
    EXPECT_EQ(cars[0]->stopIndex, 1);
    EXPECT_FLOAT_EQ(Corvid::TimeManager::TimeScale(), 1.0f);
    EXPECT_EQ(root->FrontWaitingCar(), cars[1]);
    EXPECT_EQ(root->WaitingCarCount(), 1);

    // The rear car before the last stop: time speeds up and the camera follows it.
    cars[1]->isAtStop = true;
    root->MoveCar(false);
    EXPECT_EQ(cars[1]->stopIndex, 1);
    EXPECT_EQ(root->FrontWaitingCar(), nullptr);
    EXPECT_EQ(root->WaitingCarCount(), 0);
    EXPECT_FLOAT_EQ(Corvid::TimeManager::TimeScale(), 1.35f);
    EXPECT_TRUE(root->followingCar);
    EXPECT_FALSE(root->canMoveCar());
    root->MoveCar(true);
    EXPECT_EQ(cars[1]->stopIndex, 1) << "nothing is sent while following";

    // The follow ends after a second without the car moving; the convoy goes on to stop 1.
    Seconds(1.5);
    EXPECT_FALSE(root->followingCar);
    EXPECT_EQ(root->currentStopIndex, 1);
    EXPECT_FLOAT_EQ(Corvid::TimeManager::TimeScale(), 1.0f);

    root->StopPlaying();
    EXPECT_FALSE(root->playing);
}

} // namespace
