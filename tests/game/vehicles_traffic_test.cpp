/*
 * Builds small crossings in code and checks where their cars, coins and train are as time passes.
 * The fixture writes JSON templates for an enemy car, a coin and a train, plus the resource files
 * that name them. A test then adds a crossing, hands it the shared root and a speed through
 * StartPlaying, and calls Activate, without which nothing rolls. Cars and coins are judged by
 * their distance along the path, the train by timed phases. The closing test leaves roads aside
 * and checks how a car template is drawn at random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/CarResources.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/vehicles/EnemyRoadTrain.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/vehicles/TrainSiren.h"
#include "game/world/Coin.h"
#include "tests/game/vehicles_fixture.h"

using namespace vehiclestest;

namespace {

constexpr float AverageCarLength = 1.25f; // GlobalConfig's default: the test resources have none
// Must match baseLength and the collider's Z size in the Enemy template below, since the gap
// checks subtract it from the distance between two cars.
constexpr float EnemyLength = 2.0f;

// The default weights split 0..1 at 0.4, 0.7 and 0.9, and a value on a boundary belongs to the
// lower index: 0.4 gives 0, 0.41 gives 1.
TEST(SpawnDistance, PicksAnIndexByTheWeights)
{
    SpawnConfig::SpawnDistance weights;
    struct Case {
        float u;
        int index;
    };
    const Case cases[] = {{0.0f, 0}, {0.4f, 0}, {0.41f, 1}, {0.7f, 1}, {0.71f, 2}, {0.9f, 2}, {0.91f, 3}, {1.0f, 3}};
    for (const Case& c : cases) EXPECT_EQ(weights.Pick(c.u), c.index) << c.u;
    // With no entries there is nothing to weigh, and the answer is still 0 rather than a negative
    // marker.
    SpawnConfig::SpawnDistance none;
    none.entries.clear();
    EXPECT_EQ(none.Pick(0.5f), 0);
}

class Traffic : public VehiclesTest {
protected:
    void SetUp() override
    {
        // The body starts kinematic, so the road places the car until a hit hands it to physics.
        // The near-miss box is a trigger and larger than the solid 1 x 1 x 2 body it surrounds.
        WriteAsset("Templates/Enemy", R"({"root": {"name": "Enemy", "components": [
            {"type": "Rigidbody", "ref": "rb", "fields": {"IsKinematic": true}},
            {"type": "EnemyCar", "fields": {"rb": {"ref": "rb"}, "model": {"ref": "model"}, "col": {"ref": "col"},
                                            "nearMissCol": {"ref": "near"}, "baseLength": 2}}],
          "children": [
            {"name": "Model", "ref": "model", "components": [{"type": "BoxCollider", "ref": "col", "fields": {"Size": [1, 1, 2]}}]},
            {"name": "Near", "components": [{"type": "BoxCollider", "ref": "near", "fields": {"Size": [3, 1, 4], "IsTrigger": true}}]}]}})");
        WriteAsset("Templates/Coin", R"({"root": {"name": "Coin", "components": [
            {"type": "Coin", "fields": {"model": {"ref": "model"}}}],
          "children": [{"name": "Model", "ref": "model",
                        "components": [{"type": "BoxCollider", "fields": {"IsTrigger": true}}]}]}})");
        // The collider's Z size repeats baseLength, 10, the train length that the timings in the
        // Trains tests assume.
        WriteAsset("Templates/Train", R"({"root": {"name": "Train", "components": [
            {"type": "Rigidbody", "ref": "rb", "fields": {"IsKinematic": true}},
            {"type": "EnemyTrain", "fields": {"rb": {"ref": "rb"}, "model": {"ref": "model"}, "col": {"ref": "col"}, "baseLength": 10}}],
          "children": [{"name": "Model", "ref": "model",
                        "components": [{"type": "BoxCollider", "ref": "col", "fields": {"Size": [1, 2, 10]}}]}]}})");
        WriteAsset("CarResources", R"({"type": "CarResources",
            "fields": {"enemyCars": ["Templates/Enemy"], "train": "Templates/Train"}})");
        WriteAsset("PrefabResources", R"({"type": "PrefabResources", "fields": {"coinPrefab": "Templates/Coin"}})");
        // Sets the least coin spacing in seconds of travel: at speed 8 it comes to 8 * 0.5 = 4
        // units.
        root->level->coinInterval = 0.5f;
    }

    /// A crossing along +X, `length` long, with a point every 2 units.
    template <typename T> T* AddCrossing(float length = 40.0f)
    {
        engine::GameObject* object = engine::GameObject::Create("Crossing");
        // Starting half a length to the left centres the crossing on x = 0. The 90 degree yaw
        // turns the path's local +Z into world +X, so the default 40 runs from x = -20 to 20 at z
        // = 10.
        object->GetTransform()->SetPosition({-length / 2.0f, 0.0f, 10.0f});
        object->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        auto* road = object->AddComponent<T>();
        Corvid::PathGroup::Path path;
        // The last point falls on the full length when that is a multiple of 2: 40 gives 21
        // points, from 0 to 40.
        for (float z = 0.0f; z <= length; z += 2.0f) path.points.push_back({0.0f, 0.0f, z});
        road->pathGroup.paths = {path};
        return road;
    }

    // Returns the road's enemy cars, or with cars false its other obstacles, skipping empty
    // references. They are sorted by falling distance, so the front is the one farthest along and
    // the back the one that entered last.
    static std::vector<Obstacle*> Of(const EnemyRoadBase* road, bool cars)
    {
        std::vector<Obstacle*> out;
        for (const auto& o : road->obstacles)
            if (o && (dynamic_cast<EnemyCar*>(o.Get()) != nullptr) == cars) out.push_back(o.Get());
        std::sort(out.begin(), out.end(), [](Obstacle* a, Obstacle* b) { return a->distance > b->distance; });
        return out;
    }
};

// Calls GenerateNext directly, without running frames, so rolledDistance can be set by hand and
// 500 draws cover the table.
TEST_F(Traffic, GapsFollowTheTablesAndShortGapsHoldNoCoin)
{
    auto* road = AddCrossing<EnemyRoadCar>();
    road->distanceMult = 2.0f;
    road->StartPlaying(root, 10.0f, SpawnConfig::SpawnDistance());
    // With the multiplier at 2 the unit is 2.5, so the gaps must lie between 0.625 and 9.375.
    const float unit = AverageCarLength * road->distanceMult;
    for (int i = 0; i < 500; ++i) {
        road->rolledDistance = static_cast<float>(i) * 3.0f;
        // Cycles through 0, 1 and 2 to show that the extra length shifts both the next car and the
        // coin range. With 12 rolled, an extra of 1 and a gap of 5, the next car is due at 18.
        const float extra = static_cast<float>(i % 3);
        road->GenerateNext(extra);
        const float gap = road->currentCarDistance;
        ASSERT_GE(gap, 0.25f * unit - 1e-4f);
        ASSERT_LE(gap, 3.75f * unit + 1e-4f);
        EXPECT_FLOAT_EQ(road->nextCarRolledDistance, gap + road->rolledDistance + extra);
        EXPECT_TRUE(road->nextCarPrefab);
        // A gap shorter than one unit leaves no room for a coin, which the road marks with -1.
        if (gap < unit) {
            EXPECT_EQ(road->nextCoinRolledDistance, -1.0f) << "less than one extra car length";
            continue;
        }
        EXPECT_GE(road->nextCoinRolledDistance, road->rolledDistance + extra - 1e-4f);
        // The first coin falls within the first half of the gap and the last allowed spot is a
        // quarter of the gap before the next car. For the gap of 5 above, that is a start between
        // 13 and 15.5 and a limit of 16.75.
        EXPECT_LE(road->nextCoinRolledDistance, road->rolledDistance + extra + 0.5f * gap + 1e-4f);
        EXPECT_NEAR(road->nextCoinRolledDistanceMax, road->nextCarRolledDistance - 0.25f * gap, 1e-3f);
    }
}

// The threshold is half of the car's length of 2, so no car may show before the road has rolled 1
// unit.
TEST_F(Traffic, TheFirstCarComesOnceTheRoadRolledHalfItsLength)
{
    auto* road = AddCrossing<EnemyRoadCar>();
    road->StartPlaying(root, 6.0f, SpawnConfig::SpawnDistance());
    Seconds(1.0);
    EXPECT_TRUE(road->obstacles.empty()) << "inactive roads do not roll";
    EXPECT_EQ(road->rolledDistance, 0.0f);
    road->Activate(true);
    while (road->rolledDistance < EnemyLength / 2.0f) {
        EXPECT_TRUE(Of(road, true).empty()) << "rolled " << road->rolledDistance;
        Frames(1);
    }
    // The loop ends as soon as the threshold is reached, so one more frame gives the road an
    // update in which to spawn.
    Frames(1);
    EXPECT_EQ(Of(road, true).size(), 1u);
}

TEST_F(Traffic, CarsKeepTheirGapsCoinsLieBetweenThemAndTheEndRemovesThem)
{
    auto* road = AddCrossing<EnemyRoadCar>();
    const float speed = 8.0f;
    road->StartPlaying(root, speed, SpawnConfig::SpawnDistance());
    road->Activate(true);
    // Spawning happens in whole frames, so a measured distance can be off by one frame of travel,
    // 8 / 60 or about 0.133, plus rounding.
    const float frameSlack = speed / 60.0f + 1e-3f;
    int coinsSeen = 0;
    const Obstacle* lastCoin = nullptr;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        const auto cars = Of(road, true);
        for (std::size_t i = 1; i < cars.size(); ++i) {
            // Distances are compared centre to centre, so half a length of both cars, 2 in total,
            // comes off. Cars at 10 and 6 have 2 units free.
            const float free = cars[i - 1]->distance - cars[i]->distance - EnemyLength;
            ASSERT_GE(free, 0.25f * AverageCarLength - 1e-3f);
            // The upper bound gets the frame slack because a car may enter up to a frame late; the
            // lower bound allows for rounding alone.
            ASSERT_LE(free, 3.75f * AverageCarLength + frameSlack);
        }
        const auto coins = Of(road, false);
        for (const Obstacle* coin : coins) {
            // A coin keeps 1.5 units from a car's centre: 1 for half the car and 0.5 beyond its
            // bumper.
            for (const Obstacle* car : cars)
                ASSERT_GE(std::abs(coin->distance - car->distance), EnemyLength / 2.0f + 0.5f - 1e-3f);
            EXPECT_LT(coin->distance, road->processedPath->length);
        }
        for (std::size_t i = 1; i < coins.size(); ++i)
            ASSERT_GE(coins[i - 1]->distance - coins[i]->distance, speed * root->level->coinInterval - frameSlack);
        // The back of the list is the newest coin, so a changed pointer there means another one
        // has spawned. lastCoin is compared but not dereferenced, as its object may be gone by
        // then.
        if (!coins.empty() && coins.back() != lastCoin) {
            lastCoin = coins.back();
            ++coinsSeen;
        }
        for (const Obstacle* car : cars) ASSERT_LT(car->distance, road->processedPath->length);
    }
    EXPECT_GT(coinsSeen, 3);
    // Compares the scene's children with the road's own list, so an obstacle dropped from the list
    // but left in the scene would push the count over.
    EXPECT_FALSE(root->enemyParent->ChildCount() > static_cast<int>(road->obstacles.size()) + 1)
        << "obstacles that left the road are destroyed";
}

// Two roads run side by side, and OnCrashed is called on one of them. That road must stand still
// while the other rolls on.
TEST_F(Traffic, ACrashFreezesOnlyTheHittingRoadUntilASecondChance)
{
    auto* hitting = AddCrossing<EnemyRoadCar>();
    auto* other = AddCrossing<EnemyRoadCar>();
    for (EnemyRoadCar* road : {hitting, other}) {
        road->StartPlaying(root, 6.0f, SpawnConfig::SpawnDistance());
        road->Activate(true);
    }
    Seconds(3.0);
    hitting->OnCrashed();
    const float rolled = hitting->rolledDistance, otherRolled = other->rolledDistance;
    std::vector<float> before;
    for (const auto& o : hitting->obstacles) before.push_back(o->distance);
    Seconds(1.0);
    EXPECT_EQ(hitting->rolledDistance, rolled);
    // An equal count shows that nothing spawned or left during the freeze, and it must hold before
    // the two lists are compared by index.
    ASSERT_EQ(hitting->obstacles.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(hitting->obstacles[i]->distance, before[i]);
    EXPECT_GT(other->rolledDistance, otherRolled);
    // Ends the freeze without another Activate: crashRoad is cleared and the road rolls again.
    hitting->OnSecondChanceReceived();
    EXPECT_FALSE(hitting->crashRoad);
    Seconds(0.5);
    EXPECT_GT(hitting->rolledDistance, rolled);
}

// Deactivating keeps the obstacles in the list and switches their objects off, so activating again
// brings back the same traffic and rolling goes on from the held distance.
TEST_F(Traffic, DeactivatingARoadHidesAndHoldsItsTraffic)
{
    auto* road = AddCrossing<EnemyRoadCar>();
    road->StartPlaying(root, 6.0f, SpawnConfig::SpawnDistance());
    road->Activate(true);
    Seconds(3.0);
    ASSERT_FALSE(road->obstacles.empty());
    road->Activate(false);
    const float rolled = road->rolledDistance;
    Seconds(1.0);
    EXPECT_EQ(road->rolledDistance, rolled);
    for (const auto& o : road->obstacles) EXPECT_FALSE(o->GetGameObject()->ActiveSelf());
    road->Activate(true);
    for (const auto& o : road->obstacles) EXPECT_TRUE(o->GetGameObject()->ActiveSelf());
    Seconds(0.5);
    EXPECT_GT(road->rolledDistance, rolled);
}

TEST_F(Traffic, APoweredThroughCarIsThrownAndNoLongerDriven)
{
    auto* road = AddCrossing<EnemyRoadCar>();
    road->StartPlaying(root, 6.0f, SpawnConfig::SpawnDistance());
    road->Activate(true);
    Seconds(2.0);
    auto cars = Of(road, true);
    ASSERT_FALSE(cars.empty());
    // The cast holds because Of was asked for cars, which it picks by a dynamic_cast to EnemyCar.
    auto* enemy = static_cast<EnemyCar*>(cars.front());
    engine::Collision collision;
    collision.contacts.push_back({enemy->GetTransform()->Position(), engine::Vector3(1, 0, 0), 0.0f});
    collision.impulse = {0.0f, 0.0f, -3.0f};
    // The first argument may be null here. Neither the contact normal nor the impulse has an
    // upward part, so the lift checked below must come from the car's own reaction.
    enemy->OnPoweredThrough(nullptr, collision);
    EXPECT_TRUE(enemy->isPoweredThrough);
    EXPECT_FALSE(enemy->rb->IsKinematic());
    EXPECT_TRUE(enemy->rb->UseGravity());
    const float distance = enemy->distance;
    const float height = enemy->GetTransform()->Position().y;
    Seconds(0.3);
    // The road is still active, yet the car's distance stays put because the road has stopped
    // driving it.
    EXPECT_EQ(enemy->distance, distance);
    EXPECT_GT(enemy->GetTransform()->Position().y, height + 0.5f) << "thrown up";
}

class Trains : public Traffic {
protected:
    EnemyRoadTrain* MakeTrainRoad(float interval)
    {
        // Equal lower and upper bounds take the chance out of the interval, so the tests can check
        // fixed moments.
        root->level->spawnConfig->trainInterval = {interval, interval};
        auto* road = AddCrossing<EnemyRoadTrain>();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* sirenObject = engine::GameObject::Create("Siren");
            auto* siren = sirenObject->AddComponent<TrainSiren>();
            siren->model = Child(sirenObject, "Model")->GetGameObject();
            engine::Transform* light = Child(sirenObject, "Light");
            siren->lights.push_back(light->GetGameObject()->AddComponent<engine::ParticleSystem>());
            road->sirens.push_back(siren);
        }
        // The sirens are in place before play starts. The road speed of 0 does not hold the train
        // back, as it crosses at its own speed.
        road->StartPlaying(root, 0.0f, SpawnConfig::SpawnDistance());
        return road;
    }

    static bool SirensOn(const EnemyRoadTrain* road)
    {
        return std::all_of(road->sirens.begin(), road->sirens.end(),
                           [](const auto& s) { return s->lights.front()->GetGameObject()->ActiveSelf(); });
    }
    // Not the opposite of SirensOn: with one siren lit and the other dark both return false, so
    // either check also proves that the two sirens agree.
    static bool SirensOff(const EnemyRoadTrain* road)
    {
        return std::none_of(road->sirens.begin(), road->sirens.end(),
                            [](const auto& s) { return s->lights.front()->GetGameObject()->ActiveSelf(); });
    }
    static bool TrainShown(const EnemyRoadTrain* road) { return road->train->GetGameObject()->ActiveSelf(); }
};

// Interval 3 s: quiet for 1 s, sirens for 2 s, then a 10-long train over a 40-long crossing at 40/s.
TEST_F(Trains, QuietThenSirensThenTheTrainAcrossAndPast)
{
    auto* road = MakeTrainRoad(3.0f);
    ASSERT_TRUE(road->train);
    EXPECT_FALSE(TrainShown(road));
    road->Activate(true);
    Seconds(0.5);
    EXPECT_TRUE(SirensOff(road));
    EXPECT_FALSE(TrainShown(road));
    Seconds(1.0); // 1.5 s
    EXPECT_TRUE(SirensOn(road));
    EXPECT_FALSE(TrainShown(road));
    Seconds(2.0); // 3.5 s: half way across
    EXPECT_TRUE(SirensOn(road));
    ASSERT_TRUE(TrainShown(road));
    const engine::Vector3 at = road->train->GetTransform()->Position();
    EXPECT_NEAR(at.z, 10.0f, 1e-3f) << "on the crossing";
    EXPECT_GT(at.x, -20.0f);
    EXPECT_LT(at.x, 20.0f);
    // Clearing the crossing takes (40 + 10) / 40 = 1.25 s, so a train that set out at 3 s is gone
    // by 5 s.
    Seconds(1.5); // 5 s: past the end, quiet again
    EXPECT_FALSE(TrainShown(road));
    EXPECT_TRUE(SirensOff(road));
}

// 3.3 s falls inside the pass. Deactivating must end the routine instead of pausing it, so the
// next activation starts over with the quiet second.
TEST_F(Trains, DeactivatingMidPassHidesTheTrainAndARestartIsQuietFirst)
{
    auto* road = MakeTrainRoad(3.0f);
    road->Activate(true);
    Seconds(3.3);
    ASSERT_TRUE(TrainShown(road));
    road->Activate(false);
    EXPECT_FALSE(TrainShown(road));
    EXPECT_TRUE(SirensOff(road));
    EXPECT_FALSE(road->trainRoutine.IsRunning());
    road->Activate(true);
    Seconds(0.5);
    EXPECT_TRUE(SirensOff(road));
    EXPECT_FALSE(TrainShown(road));
    Seconds(1.0);
    EXPECT_TRUE(SirensOn(road));
}

// The sirens lead by 2 s, so an interval of 1 s would leave a quiet time of -1 s. It counts as
// none, and the sirens come on at once.
TEST_F(Trains, AnIntervalBelowTheSirenLeadHasNoQuietTime)
{
    auto* road = MakeTrainRoad(1.0f);
    road->Activate(true);
    Frames(2);
    EXPECT_TRUE(SirensOn(road));
}

class CarChoice : public VehiclesTest {};

TEST_F(CarChoice, RandomCarsSkipDisabledTemplatesAndExceptionsUntilNoneIsLeft)
{
    for (const char* name : {"A", "B", "Off"})
        WriteAsset(
            std::string("Templates/Car") + name,
            std::string(R"({"root": {"name": "Car", "components": [{"type": "Car", "fields": {"tempDisable": )") +
                (std::string(name) == "Off" ? "true" : "false") + "}}]}}");
    auto load = [](const char* name) {
        return engine::TemplateRef<Car>(engine::Resources::LoadTemplate(std::string("Templates/Car") + name));
    };
    CarResources resources;
    const auto a = load("A"), b = load("B"), off = load("Off");
    // The same template is listed twice on purpose: excluding it must rule out both places, or the
    // pick below could still return it.
    resources.cars = {a, off, b, a};
    // Fifty draws give the disabled template ample chance to turn up if it were not skipped.
    for (int i = 0; i < 50; ++i) {
        const auto pick = resources.GetRandomCar();
        EXPECT_TRUE(pick == a || pick == b);
    }
    const std::vector<engine::TemplateRef<Car>> takenA{a}, takenBoth{a, b};
    EXPECT_EQ(resources.GetRandomCarExcept(takenA), b);
    // When nothing is left the result is an empty reference, not a repeat, so callers have to test
    // it.
    EXPECT_FALSE(resources.GetRandomCarExcept(takenBoth)) << "every enabled template is taken";
    resources.cars = {off};
    EXPECT_FALSE(resources.GetRandomCar());
    EXPECT_FALSE(resources.GetRandomEnemy());
}

} // namespace
