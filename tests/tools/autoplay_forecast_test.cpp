#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/vehicles/EnemyRoadTrain.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/vehicles/TrainSiren.h"
#include "tests/game/vehicles_fixture.h"
#include "tools/autoplay/CrossingForecast.h"

using namespace vehiclestest;

namespace {

// One piece along +Z: the stop line at 9, the crossing's end at 11.45, cars at 4 units a second
// (5 with the entry boost); a lane across it at z = 10.65, as the content's crossings are laid out.
constexpr float StopLine = 9.0f;
constexpr float LaneZ = 10.65f;
constexpr float Speed = 4.0f;

class Forecast : public VehiclesTest {
protected:
    void SetUp() override
    {
        piece = AddPiece(20.0f, StopLine, 11.45f, Speed);
        car = AddCar(1.25f);
        StartCars();
        // The front car waits at the line.
        car->roadDistance = StopLine - car->cachedLength / 2.0f;
        car->isAtStop = true;
        car->moving = false;
    }

    /// A lane across the piece from x = `from` to x = 15; traffic runs towards +X.
    template <typename T> T* AddLane(float from = -15.0f)
    {
        engine::GameObject* object = engine::GameObject::Create("Lane");
        object->GetTransform()->SetPosition({0.0f, 0.0f, LaneZ});
        auto* lane = object->AddComponent<T>();
        Corvid::PathGroup::Path path;
        path.points = {{from, 0.0f, 0.0f}, {15.0f, 0.0f, 0.0f}};
        lane->pathGroup.paths = {path};
        lane->processedPath = std::make_unique<Corvid::ProcessedPathGroup>(lane->pathGroup);
        lane->speed = Speed;
        lane->moving = lane->spawning = lane->active = true;
        piece->enemyRoads.push_back(lane);
        return lane;
    }

    /// An enemy car 2 units long centred at x on the lane.
    EnemyCar* AddTraffic(EnemyRoadBase* lane, float x)
    {
        EnemyCar* enemy = AddEnemy({x, 0.0f, LaneZ}, 2.0f);
        enemy->road = lane;
        lane->obstacles.push_back(enemy);
        return enemy;
    }

    bool Safe(double now = 0.0)
    {
        forecast.Observe(*root, now);
        return forecast.SafeToSend(*root, *car);
    }

    MapPiece* piece = nullptr;
    Car* car = nullptr;
    CrossingForecast forecast;
};

TEST_F(Forecast, AnEmptyStretchIsSafe) { EXPECT_TRUE(Safe()); }

TEST_F(Forecast, SendsOnlyIntoGapsThatLastTheCrossing)
{
    // The car needs the lane from about 0.15 s to 0.8 s; a 2-unit car at 4 units/s takes a little
    // over half a second to clear the lane's stretch once it reaches it.
    struct Case {
        const char* what;
        float x;
        bool safe;
    };
    const Case cases[] = {
        {"far up the lane", -10.0f, true},         // arrives after 2 s
        {"arriving while crossing", -4.0f, false}, // arrives at 0.6 s
        {"about to arrive", -2.0f, false},         {"in the crossing", 0.5f, false},
        {"just past the crossing", 2.0f, true},
    };
    for (const Case& c : cases) {
        auto* lane = AddLane<EnemyRoadCar>();
        EnemyCar* enemy = AddTraffic(lane, c.x);
        EXPECT_EQ(Safe(), c.safe) << c.what;
        // Next case on a lane of its own: a fresh forecast sees the stop afresh.
        piece->enemyRoads.clear();
        engine::Object::DestroyImmediate(enemy->GetGameObject());
        engine::Object::DestroyImmediate(lane->GetGameObject());
        forecast = CrossingForecast();
    }
}

TEST_F(Forecast, AssumesTheNextCarMayComeRightBehindTheLastOneSeen)
{
    // Nothing in sight, but the lane starts only 4 units before the crossing: a car that appears
    // now is there within half a second.
    AddLane<EnemyRoadCar>(-4.0f);
    EXPECT_FALSE(Safe());
}

TEST_F(Forecast, AStandingLaneIsSafeUnlessSomethingStandsInTheWay)
{
    auto* lane = AddLane<EnemyRoadCar>();
    lane->moving = false; // frozen after a crash
    AddTraffic(lane, -4.0f);
    EXPECT_TRUE(Safe());
    AddTraffic(lane, 0.0f);
    forecast = CrossingForecast();
    EXPECT_FALSE(Safe());
}

TEST_F(Forecast, WaitsBehindACarThatWouldHoldItInTheCrossing)
{
    // The car ahead stands at the next stop just past the crossing: this one would stop on the lane.
    Car* ahead = AddCar(1.25f);
    ahead->OnSpawnedInRoot(root);
    std::swap(root->cars[0], root->cars[1]);
    ahead->SetCarIndex(0);
    car->SetCarIndex(1);
    ahead->stopIndex = 1;
    ahead->roadDistance = 13.0f;
    ahead->isAtStop = true;
    ahead->moving = false;
    AddLane<EnemyRoadCar>();
    EXPECT_FALSE(Safe());
    ahead->roadDistance = 19.0f;
    EXPECT_TRUE(Safe());
}

class TrainForecast : public Forecast {
protected:
    void SetUp() override
    {
        Forecast::SetUp();
        rails = AddLane<EnemyRoadTrain>(-19.0f);
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* post = engine::GameObject::Create("Siren" + std::to_string(i));
            auto* siren = post->AddComponent<TrainSiren>();
            engine::GameObject* lamp = engine::GameObject::Create("Lamp");
            lamp->GetTransform()->SetParent(post->GetTransform(), false);
            siren->lights.push_back(lamp->AddComponent<engine::ParticleSystem>());
            lamp->SetActive(false);
            rails->sirens.push_back(siren);
        }
        engine::GameObject* trainObject = engine::GameObject::Create("Train");
        trainObject->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        train = trainObject->AddComponent<EnemyTrain>();
        engine::Transform* model = Child(trainObject, "Model");
        train->model = model->GetGameObject();
        train->baseLength = 10.0f;
        train->road = rails;
        rails->train = train;
        rails->obstacles.push_back(train);
        trainObject->SetActive(false);
    }

    void Sirens(bool on)
    {
        for (const auto& siren : rails->sirens) siren->lights[0]->GetGameObject()->SetActive(on);
    }

    EnemyRoadTrain* rails = nullptr;
    EnemyTrain* train = nullptr;
};

TEST_F(TrainForecast, QuietRailsAreSafeForTheTwoSecondsASirenGives) { EXPECT_TRUE(Safe()); }

TEST_F(TrainForecast, SirensHoldTheCarBackUntilTheTrainHasPassed)
{
    EXPECT_TRUE(Safe(0.0));
    Sirens(true);
    // Heard starting at 1 s: the train is due at 3 s and reaches the crossing a third of a second later.
    EXPECT_TRUE(Safe(1.0));
    EXPECT_FALSE(Safe(2.7));
    train->GetGameObject()->SetActive(true);
    train->GetTransform()->SetPosition({0.0f, 0.0f, LaneZ});
    EXPECT_FALSE(Safe(3.0));
    train->GetTransform()->SetPosition({16.0f, 0.0f, LaneZ});
    EXPECT_TRUE(Safe(3.5));
}

TEST_F(TrainForecast, ATrainComingOntoTheRailsIsJudgedAtItsTrueSpeed)
{
    // After its sirens, the train shows with its front at the start of the rails and its middle
    // still 5 units short of them, at 22 units a second: it reaches the crossing about 0.85 s later
    // and has passed it by 1.35 s. Sent from 0.1 s after it shows to 1.1 s, the car would be under it.
    constexpr float TrainSpeed = 22.0f;
    constexpr double Frame = 1.0 / 60.0;
    Sirens(true);
    Safe(-2.0);
    train->GetGameObject()->SetActive(true);
    for (int frame = 0; frame * Frame <= 1.1; ++frame) {
        const double t = frame * Frame;
        train->GetTransform()->SetPosition({-24.0f + TrainSpeed * static_cast<float>(t), 0.0f, LaneZ});
        const bool safe = Safe(t);
        if (t >= 0.1) {
            EXPECT_FALSE(safe) << "sent " << t << " s after the train showed";
        }
    }
}

TEST_F(TrainForecast, SirensAlreadySoundingWhenFirstSeenMeanATrainAtOnce)
{
    Sirens(true);
    EXPECT_FALSE(Safe(5.0));
}

} // namespace
