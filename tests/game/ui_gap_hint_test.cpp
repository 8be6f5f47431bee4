#include <gtest/gtest.h>

#include "engine/resources/Resources.h"
#include "game/ui/GapHint.h"
#include "game/vehicles/CarResources.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/vehicles/EnemyRoadTrain.h"
#include "game/world/MapPiece.h"
#include "tests/game/vehicles_fixture.h"

using namespace vehiclestest;

namespace {

// One stop whose crossing (z 9 to 11) a road along +X cuts at z 10, `roadLength` long with the
// convoy's way halfway along it; the convoy's front car stands at the stop line.
class GapHintTest : public VehiclesTest {
protected:
    void Build(float roadLength, float speed)
    {
        piece = AddPiece(20.0f, 9.0f, 11.0f, speed);
        engine::GameObject* object = engine::GameObject::Create("Crossing");
        object->GetTransform()->SetPosition({-roadLength / 2.0f, 0.0f, 10.0f});
        object->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        road = object->AddComponent<EnemyRoadCar>();
        Corvid::PathGroup::Path path;
        for (float z = 0.0f; z <= roadLength; z += 1.0f) path.points.push_back({0.0f, 0.0f, z});
        road->pathGroup.paths = {path};
        road->StartPlaying(root, speed, SpawnConfig::SpawnDistance());
        road->nextCarPrefab = {}; // nothing due unless a case says so
        piece->enemyRoads = {road};
        Car* car = AddCar(1.0f);
        StartCars();
        car->isAtStop = true;
        root->currentStopIndex = 0;
    }

    /// A crossing car `length` long with its centre `distance` along the road.
    void Vehicle(float distance, float length = 2.0f)
    {
        EnemyCar* enemy = AddEnemy({}, length);
        enemy->road = road;
        enemy->distance = distance;
        road->obstacles.emplace_back(enemy);
    }

    MapPiece* piece = nullptr;
    EnemyRoadCar* road = nullptr;
};

TEST_F(GapHintTest, TheWayIsOpenOnlyWhenNothingReachesItBeforeTheCarHasCrossed)
{
    // At 4 units a second the car (5 a second over the crossing) needs 0.95 s: traffic covers 3.8.
    const struct {
        const char* name;
        std::vector<float> vehicles;
        bool clear;
    } cases[] = {
        {"an empty road", {}, true},
        {"a car about to reach the way", {16.0f}, false},
        {"a car standing in the way", {20.0f}, false},
        {"a car whose rear has just left the way", {23.5f}, true},
        {"a car far off", {5.0f}, true},
        {"one far off and one coming", {5.0f, 15.5f}, false},
    };
    Build(40.0f, 4.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        road->obstacles.clear();
        for (float d : c.vehicles) Vehicle(d);
        EXPECT_EQ(GapHint::CrossingClear(*root), c.clear);
    }
}

TEST_F(GapHintTest, TheCarARoadIsAboutToSendCountsAndAFrozenRoadNeverOpens)
{
    Build(12.0f, 8.0f); // the way 6 units from the road's start
    WriteAsset("Templates/Enemy", R"({"root": {"name": "Enemy", "components": [{"type": "EnemyCar"}]}})");
    road->nextCarPrefab = engine::TemplateRef<EnemyCar>(engine::Resources::LoadTemplate("Templates/Enemy"));
    ASSERT_TRUE(road->nextCarPrefab);
    road->rolledDistance = 10.0f;
    road->nextCarRolledDistance = 10.0f; // due now: it comes on before the car is across
    EXPECT_FALSE(GapHint::CrossingClear(*root));
    road->nextCarRolledDistance = 30.0f; // two and a half seconds off
    EXPECT_TRUE(GapHint::CrossingClear(*root));
    road->OnCrashed();
    EXPECT_FALSE(GapHint::CrossingClear(*root));
}

TEST_F(GapHintTest, PassesCountEveryCrossingACarHasCleared)
{
    Build(40.0f, 4.0f);
    Car* second = AddCar(1.0f);
    Car* first = root->cars.front().Get();
    first->stopIndex = 2; // cleared stop 0, on its way over stop 1
    first->passedStopEnd = false;
    second->stopIndex = 1;
    second->passedStopEnd = true; // cleared stop 0
    EXPECT_EQ(GapHint::Passes(*root), 2);
    first->passedStopEnd = true;
    EXPECT_EQ(GapHint::Passes(*root), 3);
}

} // namespace
