#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/session/GameController.h"
#include "game/vehicles/CarParticles.h"
#include "game/vehicles/EnemyRoadCar.h"
#include "game/world/Coin.h"
#include "tests/game/vehicles_fixture.h"

using namespace vehiclestest;

namespace {

// Seconds per fixed step. The checks on distance per step hold only while this equals the step the
// car itself uses.
constexpr float Step = 0.02f;
// Allowance for float rounding when positions along the path are compared.
constexpr float Slack = 1e-4f;

class CarDriving : public VehiclesTest {};

// One piece: the stop line at 10, the crossing's end at 14, the path 30 long.
TEST_F(CarDriving, StopsAtTheLineAndKeepsTheGapBehindTheCarAhead)
{
    AddPiece(30.0f, 10.0f, 14.0f, 5.0f);
    // The middle car is longer, so a gap worked out from the wrong car's length would show.
    Car* cars[] = {AddCar(1.0f), AddCar(1.5f), AddCar(1.0f)};
    StartCars();
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        EXPECT_LE(Front(cars[0]), 10.0f + Slack) << "frame " << frame;
        // Cars still stacked (hidden) at the start are not on the road yet.
        for (int i = 1; i < 3; ++i) {
            // A distance of exactly 0 marks a car that has not left the start, where the convoy is
            // stacked and no gap can hold yet.
            if (cars[i]->roadDistance > 0.0f) {
                EXPECT_LE(Front(cars[i]), Rear(cars[i - 1]) - 0.25f + Slack) << "car " << i << ", frame " << frame;
            }
        }
    }
    EXPECT_NEAR(Front(cars[0]), 10.0f, Slack);
    EXPECT_NEAR(Front(cars[1]), 10.0f - 1.0f - 0.25f, Slack);
    // Worked back from the line: the first car covers 9 to 10, the second 7.25 to 8.75, so the
    // third has its front at 7 and its middle at 6.5.
    EXPECT_NEAR(Front(cars[2]), 10.0f - 1.0f - 0.25f - 1.5f - 0.25f, Slack);
    for (Car* car : cars) EXPECT_FALSE(car->moving);
    EXPECT_TRUE(cars[0]->isAtStop);
    // Only the car at the line counts as being at the stop; one that is held up by the car ahead
    // does not.
    EXPECT_FALSE(cars[1]->isAtStop);
    // The body stands where the path says.
    EXPECT_NEAR(cars[0]->GetTransform()->Position().z, 9.5f, 1e-3f);
}

// A car standing at its stop asks for the same place at every step; the place must still follow
// its road when the road moves, and the path when it is made again from changed roads.
TEST_F(CarDriving, AWaitingCarFollowsItsRoadWhenItMovesOrThePathIsMadeAgain)
{
    MapPiece* piece = AddPiece(30.0f, 10.0f, 14.0f, 5.0f);
    Car* car = AddCar();
    StartCars();
    Frames(300);
    ASSERT_FALSE(car->moving);
    EXPECT_NEAR(car->GetTransform()->Position().x, 0.0f, 1e-3f);

    piece->GetTransform()->SetPosition({3.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_NEAR(car->GetTransform()->Position().x, 3.0f, 1e-3f);

    // The same road in place, its path shifted: only the new path object tells.
    for (auto& point : piece->road->pathGroup.paths[0].points) point.x += 2.0f;
    root->combinedPlayPath = std::make_unique<CombinedPlayPath>(root->mapPieces);
    Frames(2);
    EXPECT_NEAR(car->GetTransform()->Position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(car->GetTransform()->Position().z, 9.5f, 1e-3f);
}

TEST_F(CarDriving, TheConvoyEmergesOneCarAfterAnother)
{
    AddPiece(30.0f, 10.0f, 14.0f, 5.0f);
    Car* cars[] = {AddCar(), AddCar(), AddCar()};
    StartCars();
    for (Car* car : cars) EXPECT_FALSE(car->model->ActiveSelf());
    Steps(1);
    EXPECT_GT(cars[0]->roadDistance, 0.0f);
    // The second car may leave only when the middles are 1.25 apart: half a length, the gap of
    // 0.25 and another half. A single step is far too short for that.
    EXPECT_EQ(cars[1]->roadDistance, 0.0f);
    // These steps last four seconds, enough for the first car to reach the line. The middles then
    // stand at 9.5, 8.25 and 7, so all three cars have left 0.
    for (int step = 0; step < 200; ++step) {
        Steps(1);
        // A car still at 0 is hidden; once it has left 0 it shows from its next step on.
        for (Car* car : cars) {
            if (car->roadDistance == 0.0f) {
                EXPECT_FALSE(car->model->ActiveSelf()) << car->carIndex;
            }
        }
    }
    // The second car waits until the first is a car length and the gap ahead.
    for (Car* car : cars) EXPECT_TRUE(car->model->ActiveSelf()) << car->carIndex;
}

TEST_F(CarDriving, CrossesWithTheEntryBoostUntilTheCrossingEnd)
{
    // The two pieces differ in speed, so the test can tell which one the car is using.
    AddPiece(30.0f, 10.0f, 14.0f, 4.0f);
    AddPiece(30.0f, 10.0f, 14.0f, 8.0f);
    Car* car = AddCar();
    StartCars();
    // Four seconds at speed 4 would cover 16 units, more than the 9.5 to the line.
    Steps(200);
    ASSERT_TRUE(car->isAtStop);
    EXPECT_FLOAT_EQ(car->speed, 4.0f);
    car->MoveNextStop();
    EXPECT_TRUE(car->speedyEntry);
    const float endDist = root->combinedPlayPath->GetStopPoint(0, true)->endInterp.distance;
    // The loop ends when the rear passes 14, which puts the middle at 14.5. A car that stalls ends
    // it too, because the distance check then fails and leaves the test.
    while (!car->passedStopEnd) {
        const float before = car->roadDistance;
        Steps(1);
        // The boost depends on where the middle was before the step. Up to 14 a step covers 0.1
        // units, and from there to 14.5 it covers 0.08, although the car has not yet cleared the
        // crossing.
        const float factor = before < endDist ? 1.25f : 1.0f;
        ASSERT_NEAR(car->roadDistance - before, 4.0f * factor * Step, 1e-4f) << "from " << before;
    }
    // The rear has cleared the crossing's end.
    EXPECT_GE(Rear(car), endDist);
    EXPECT_FALSE(car->speedyEntry);
    // The second stop line lies at 30 + 10 = 40, so the middle has 25 units to go; 400 steps at
    // 0.08 cover 32.
    Steps(400);
    EXPECT_TRUE(car->isAtStop);
    EXPECT_NEAR(Front(car), root->combinedPlayPath->GetStopPoint(1, true)->startInterp.distance, Slack);
    // Leaving the second stop the car takes the second piece's speed.
    car->MoveNextStop();
    EXPECT_FLOAT_EQ(car->speed, 8.0f);
}

namespace {

/// A particle system on a child of the car's effects, stopped and empty.
engine::ParticleSystem* AddSystem(CarParticles* particles, const std::string& name)
{
    engine::GameObject* object = engine::GameObject::Create(name);
    object->GetTransform()->SetParent(particles->GetTransform(), false);
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->SetMaxParticles(100);
    system->SetEmissionRate(30.0f);
    system->SetStartLifetime(0.5f);
    system->Stop();
    system->Clear();
    return system;
}

} // namespace

class CarEffects : public testsupport::EngineTest {};

TEST_F(CarEffects, PassStopBurstsOnceWhileAliveAndThePowerupGlowFollowsTheRun)
{
    auto* particles = engine::GameObject::Create("Fx")->AddComponent<CarParticles>();
    particles->TurnPowerup(true); // no system yet: nothing happens
    engine::ParticleSystem* pass = AddSystem(particles, "Pass");
    engine::ParticleSystem* nearMiss = AddSystem(particles, "PassNearMiss");
    engine::ParticleSystem* glow = AddSystem(particles, "Powerup");
    particles->passStop = pass;
    particles->passStopNearMiss = nearMiss;
    particles->powerup = glow;

    // A burst of a second's emission at once; asked again while it plays, nothing more.
    particles->PlayPassStop(false);
    EXPECT_EQ(pass->AliveCount(), 30);
    EXPECT_FALSE(pass->Emitting()) << "a burst, not a stream";
    EXPECT_EQ(nearMiss->AliveCount(), 0);
    particles->PlayPassStop(false);
    EXPECT_EQ(pass->AliveCount(), 30);
    particles->PlayPassStop(true);
    EXPECT_EQ(nearMiss->AliveCount(), 30) << "a near miss bursts its own system";
    Seconds(0.6);
    EXPECT_FALSE(pass->IsAlive());
    particles->PlayPassStop(false);
    EXPECT_EQ(pass->AliveCount(), 30) << "played out: the next crossing bursts again";
    particles->ClearPassStop();
    EXPECT_FALSE(pass->IsAlive());
    EXPECT_FALSE(nearMiss->IsAlive());

    // The glow plays while the run is on, is not restarted while still alive, and goes at once.
    particles->TurnPowerup(true);
    EXPECT_TRUE(glow->Emitting());
    Seconds(0.1);
    ASSERT_GT(glow->AliveCount(), 0);
    glow->Stop();
    particles->TurnPowerup(true);
    EXPECT_FALSE(glow->Emitting()) << "its particles still live: not played again";
    particles->TurnPowerup(false);
    EXPECT_FALSE(glow->IsAlive());
    particles->TurnPowerup(true);
    EXPECT_TRUE(glow->Emitting());
}

// The car bursts as its rear comes up to the crossing's end: the near-miss burst when it had one.
TEST_F(CarDriving, ClearingACrossingBurstsThePassStopEffectOfItsNearMissOrNot)
{
    AddPiece(30.0f, 10.0f, 14.0f, 4.0f);
    AddPiece(30.0f, 10.0f, 14.0f, 4.0f);
    Car* car = AddCar();
    engine::GameObject* fx = engine::GameObject::Create("Fx");
    fx->GetTransform()->SetParent(car->GetTransform(), false);
    auto* particles = fx->AddComponent<CarParticles>();
    engine::ParticleSystem* pass = AddSystem(particles, "Pass");
    engine::ParticleSystem* nearMiss = AddSystem(particles, "PassNearMiss");
    particles->passStop = pass;
    particles->passStopNearMiss = nearMiss;
    car->carParticles = particles;
    StartCars();
    for (bool hadNearMiss : {false, true}) {
        SCOPED_TRACE(hadNearMiss ? "with a near miss" : "without");
        Steps(400);
        ASSERT_TRUE(car->isAtStop);
        pass->Clear();
        nearMiss->Clear();
        car->MoveNextStop();
        car->gotNearMiss = hadNearMiss;
        const float endDist = root->combinedPlayPath->GetStopPoint(car->stopIndex - 1, true)->endInterp.distance;
        while (car->roadDistance + car->cachedLength < endDist) {
            EXPECT_FALSE(pass->IsAlive() || nearMiss->IsAlive()) << "at " << car->roadDistance;
            Steps(1);
        }
        EXPECT_EQ((hadNearMiss ? nearMiss : pass)->AliveCount(), 30);
        EXPECT_EQ((hadNearMiss ? pass : nearMiss)->AliveCount(), 0);
    }
}

TEST_F(CarDriving, ReachingTheEndOfThePathHidesTheCar)
{
    AddPiece(20.0f, 10.0f, 14.0f, 10.0f);
    Car* car = AddCar();
    StartCars();
    car->MoveNextStop(); // past the only stop: on to the end
    // Six seconds at speed 10 are far more than the path needs. Steps skips inactive cars, so the
    // distance stays as it was when the car was hidden.
    Steps(300);
    EXPECT_FALSE(car->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(Front(car), root->combinedPlayPath->totalLength, Slack);
}

TEST_F(CarDriving, WaitingAuraShowsOnlyForTheFrontCarStandingAtItsStop)
{
    AddPiece(40.0f, 10.0f, 14.0f, 5.0f);
    Car* front = AddCar(1.0f, true);
    Car* behind = AddCar(1.0f, true);
    // Works only for cars added with particles, as the others have no aura to ask.
    auto auraOn = [](const Car* car) { return car->carParticles->waitingAura->GetGameObject()->ActiveSelf(); };
    StartCars();
    Frames(1);
    EXPECT_FALSE(auraOn(front));
    // The front car needs about 1.9 seconds to the line, and the other then waits 1.25 behind it.
    Seconds(4.0);
    ASSERT_TRUE(front->isAtStop);
    EXPECT_TRUE(auraOn(front));
    EXPECT_FALSE(auraOn(behind)) << "a car queued behind another at the same stop";
    // Sending the front car on frees the line, so the second closes up by 1.25 and becomes the
    // front car of that stop.
    front->MoveNextStop();
    Seconds(4.0);
    ASSERT_TRUE(behind->isAtStop);
    EXPECT_TRUE(auraOn(behind)) << "the car ahead has gone on to a later stop";
    EXPECT_FALSE(auraOn(front)) << "standing behind nothing, but not at a stop line";
}

// Cars look their place up from where they were last step; the answer must not depend on the hint.
TEST_F(CarDriving, HintedPathLookupsAnswerAsThePlainOneAcrossRoadJoins)
{
    // The roads are 10, 7 and 12 long, so they join at 10 and 17 and the path ends at 29.
    AddPiece(10.0f, 4.0f, 6.0f, 5.0f);
    AddPiece(7.0f, 3.0f, 5.0f, 5.0f);
    AddPiece(12.0f, 4.0f, 6.0f, 5.0f);
    const CombinedPlayPath& path = *root->combinedPlayPath;
    std::vector<float> dists;
    // The sweep starts one unit before the path and runs to about one unit past it, so clamping is
    // tested at both ends.
    for (float d = -1.0f; d <= path.totalLength + 1.0f; d += 0.13f) dists.push_back(d);
    // These values hit the joins exactly, pass close by them, and leap between roads, where a hint
    // from the last lookup points to the wrong place.
    for (float d : {10.0f, 17.0f, 0.0f, 29.0f, 10.0f, 9.99f, 17.01f, 3.0f}) dists.push_back(d); // joins, jumps back
    for (float d = path.totalLength; d >= 0.0f; d -= 0.7f) dists.push_back(d);
    for (bool clamped : {true, false}) {
        // One hint serves the whole list, so every lookup starts from what the previous one left
        // behind. Each clamping mode begins with a fresh one.
        CombinedPlayPath::Hint hint;
        for (float d : dists) {
            auto plain = path.Interpolate(d, clamped);
            auto hinted = path.Interpolate(d, clamped, hint);
            ASSERT_EQ(plain.has_value(), hinted.has_value()) << d;
            // An unclamped lookup may have no answer; by now both are known to agree on that, so
            // nothing is left to compare.
            if (!plain) continue;
            EXPECT_EQ(plain->road.Get(), hinted->road.Get()) << d;
            EXPECT_EQ(plain->interp.point1, hinted->interp.point1) << d;
            // Compared exactly, because the hint may change where the search starts but not the
            // arithmetic that follows.
            EXPECT_EQ(plain->interp.ratio, hinted->interp.ratio) << d;
            EXPECT_EQ(plain->distanceInRoad, hinted->distanceInRoad) << d;
        }
    }
}

class CarContacts : public VehiclesTest {
protected:
    void SetUp() override
    {
        AddPiece(30.0f, 10.0f, 14.0f, 5.0f);
        cars = {AddCar(), AddCar()};
        StartCars();
        enemy = AddEnemy({50.0f, 0.0f, 0.0f});
        engine::GameObject* roadObject = engine::GameObject::Create("Crossing");
        crossing = roadObject->AddComponent<EnemyRoadCar>();
        // Ties the enemy to its crossing, through which a crash reaches crashRoad.
        enemy->OnSpawned(crossing);
    }

    // Builds the collision as the first car would receive it: the contact lies on its side and
    // pushes towards negative X. The collider is the caller's choice, because the car has to tell
    // the enemy's solid part from its near-miss trigger.
    engine::Collision HitBy(engine::Collider* collider) const
    {
        engine::Collision collision;
        collision.collider = collider;
        collision.gameObject = collider->GetGameObject();
        collision.rigidbody = enemy->rb;
        collision.contacts.push_back({cars[0]->GetTransform()->Position() + engine::Vector3(0.4f, 0.3f, 0.0f),
                                      engine::Vector3(-1.0f, 0.0f, 0.0f), 0.0f});
        collision.impulse = {-1.0f, 0.0f, 0.0f};
        return collision;
    }

    /// A game controller for the cars' reports (disabled, so it starts no level of its own).
    GameController* ReportingController()
    {
        auto* controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        controller->SetEnabled(false);
        controller->activeRoot = root;
        return controller;
    }

    /// Near misses the game controller was told of (it logs each one).
    int NearMissesReported()
    {
        int count = 0;
        for (const auto& entry : LogSink().Entries()) count += entry.message.find("Near miss:") != std::string::npos;
        return count;
    }

    std::vector<Car*> cars;
    EnemyCar* enemy = nullptr;
    EnemyRoadCar* crossing = nullptr;
};

TEST_F(CarContacts, OnlyTheEnemysSolidColliderCrashesACarStillOnTheCrossing)
{
    struct Case {
        const char* what;
        bool solid;
        bool passedStopEnd;
        bool poweredThrough;
        bool crashes;
    };
    const Case cases[] = {
        {"solid collider", true, false, false, true},
        {"near-miss trigger", false, false, false, false},
        {"after clearing the crossing", true, true, false, false},
        {"an enemy already powered through", true, false, true, false},
    };
    for (const Case& c : cases) {
        // The first row crashes the car and stops the convoy, so both cars and the crossing are
        // reset before each row.
        for (Car* car : cars) {
            car->isCrashed = false;
            car->canMove = true;
        }
        crossing->crashRoad = false;
        cars[0]->passedStopEnd = c.passedStopEnd;
        enemy->isPoweredThrough = c.poweredThrough;
        cars[0]->OnCollisionEnter(HitBy(c.solid ? enemy->col.Get() : enemy->nearMissCol.Get()));
        EXPECT_EQ(cars[0]->isCrashed, c.crashes) << c.what;
        EXPECT_EQ(crossing->crashRoad, c.crashes) << c.what;
        // The whole convoy stops with a crash.
        EXPECT_EQ(cars[1]->canMove, !c.crashes) << c.what;
    }
}

TEST_F(CarContacts, NearMissCountsOncePerCrossingOnlyWhenItCan)
{
    struct Case {
        const char* what;
        bool moving;
        int stopIndex;
        bool already;
        bool trigger;     // the enemy's near-miss trigger, else its solid collider
        bool hiddenModel; // a mesh renderer that no camera sees
        bool counts;
    };
    const Case cases[] = {
        {"moving over a crossing", true, 1, false, true, false, true},
        {"standing", false, 1, false, true, false, false},
        {"before leaving the start", true, 0, false, true, false, false},
        {"after one on the same crossing", true, 1, true, true, false, false},
        {"the solid collider", true, 1, false, false, false, false},
        {"off screen", true, 1, false, true, true, false},
    };
    ReportingController();
    for (const Case& c : cases) {
        Car* car = cars[0];
        car->moving = c.moving;
        car->stopIndex = c.stopIndex;
        car->gotNearMiss = c.already;
        if (c.hiddenModel && !car->model->GetComponent<engine::MeshRenderer>())
            car->model->AddComponent<engine::MeshRenderer>();
        LogSink().Clear();
        car->OnTriggerEnter(c.trigger ? enemy->nearMissCol.Get() : enemy->col.Get());
        EXPECT_EQ(NearMissesReported(), c.counts ? 1 : 0) << c.what;
        EXPECT_EQ(car->gotNearMiss, c.already || c.counts) << c.what;
    }
}

// The traffic's trigger may be entered again on one crossing (a vehicle that brushes past twice, or
// the next one of a queue): the first counts, the rest wait for the next crossing.
TEST_F(CarContacts, ANearMissCountsOnceOnEachCrossing)
{
    ReportingController();
    Car* car = cars[0];
    car->moving = true;
    std::vector<int> reported;
    for (int crossing = 0; crossing < 2; ++crossing) {
        car->MoveNextStop();
        for (int pass = 0; pass < 3; ++pass) {
            car->OnTriggerEnter(enemy->nearMissCol.Get());
            reported.push_back(NearMissesReported());
        }
    }
    EXPECT_EQ(reported, (std::vector<int>{1, 1, 1, 2, 2, 2}));
}

TEST_F(CarContacts, ACoinDrivenOverIsEatenAndLeavesItsCrossing)
{
    engine::GameObject* coinObject = engine::GameObject::Create("Coin");
    auto* coin = coinObject->AddComponent<Coin>();
    // The trigger sits on a child, so the car has to find the coin from a collider that is not on
    // the coin's own object.
    auto* trigger = Child(coinObject, "Trigger")->GetGameObject()->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    coin->OnSpawned(crossing);
    crossing->obstacles.push_back(coin);
    cars[0]->OnTriggerEnter(trigger);
    EXPECT_FALSE(coin->IsAlive());
    EXPECT_TRUE(crossing->obstacles.empty());
}

TEST_F(CarContacts, RespawnedCarsStandOnThePathAndAreHitProofUntilSent)
{
    cars[0]->OnCollisionEnter(HitBy(enemy->col.Get()));
    ASSERT_TRUE(cars[0]->isCrashed);
    EXPECT_TRUE(cars[0]->rb->UseGravity());
    cars[0]->RespawnAtDistance(0, 9.5f);
    // With cars of length 1 and a gap of 0.25, the second stands 1.25 behind the first, just as in
    // a queue at the line.
    cars[1]->RespawnAtDistance(0, 8.25f);
    for (Car* car : cars) {
        EXPECT_FALSE(car->isCrashed);
        EXPECT_TRUE(car->canMove);
        // The same flag protects a car that has cleared a crossing, and it makes the waiting car
        // hit-proof until MoveNextStop sends it on.
        EXPECT_TRUE(car->passedStopEnd);
        EXPECT_FALSE(car->rb->UseGravity());
        EXPECT_FALSE(car->rb->IsKinematic());
        // The road runs straight along Z from 0, so the distance along it equals the body's Z.
        EXPECT_NEAR(car->GetTransform()->Position().z, car->roadDistance, 1e-4f);
        EXPECT_NEAR(car->GetTransform()->Up().y, 1.0f, 1e-4f);
    }
    cars[0]->OnCollisionEnter(HitBy(enemy->col.Get()));
    EXPECT_FALSE(cars[0]->isCrashed) << "hit-proof while waiting";
    cars[0]->MoveNextStop();
    cars[0]->OnCollisionEnter(HitBy(enemy->col.Get()));
    EXPECT_TRUE(cars[0]->isCrashed) << "sent on, it can crash again";
}

TEST_F(CarContacts, TheGuidedRunDrivesFasterThroughTrafficWithoutCrashOrNearMiss)
{
    // Disabled so it does not start a level of its own; it still answers as the current controller.
    engine::GameObject* controllerObject = engine::GameObject::Create("GameController");
    auto* controller = controllerObject->AddComponent<GameController>();
    controller->SetEnabled(false);
    ASSERT_EQ(GameController::Current(), controller);
    controller->powerupActive = true;
    Car* car = cars[0];
    Steps(200);
    ASSERT_TRUE(car->isAtStop);
    car->MoveNextStop();
    float before = car->roadDistance;
    Steps(1);
    // The two factors multiply: 5 * 1.5 * 1.25 * 0.02 is 0.1875 units in the step.
    EXPECT_NEAR(car->roadDistance - before, 5.0f * 1.5f * 1.25f * Step, 1e-4f) << "guided, with the entry boost";
    car->OnTriggerEnter(enemy->nearMissCol.Get());
    EXPECT_FALSE(car->gotNearMiss);
    car->OnCollisionEnter(HitBy(enemy->col.Get()));
    EXPECT_FALSE(car->isCrashed);
    // The hit marks the enemy instead of crashing the car, and a marked enemy no longer crashes
    // cars, as the table test shows.
    EXPECT_TRUE(enemy->isPoweredThrough);
    EXPECT_FALSE(crossing->crashRoad);
    while (!car->passedStopEnd) Steps(1);
    // Beyond the crossing only the guided factor is left, which gives 0.15 units a step.
    before = car->roadDistance;
    Steps(1);
    EXPECT_NEAR(car->roadDistance - before, 5.0f * 1.5f * Step, 1e-4f) << "guided, past the crossing";
}

// Under real physics: a stationary crossing car on the far side of the stop line.
TEST_F(CarDriving, ACrashKnocksTheCarOffTheRoad)
{
    // The crossing ends at 20, well beyond the enemy at 14, because a car that has cleared the end
    // can no longer crash.
    AddPiece(40.0f, 10.0f, 20.0f, 6.0f);
    Car* car = AddCar();
    Car* behind = AddCar();
    StartCars();
    // A floor, so a car that merely dropped under gravity would sit on it upright.
    auto* floor = engine::GameObject::Create("Floor")->AddComponent<engine::BoxCollider>();
    floor->SetSize({100.0f, 1.0f, 100.0f});
    // The box is one unit thick, so lowering its middle by half puts the top at height 0.
    floor->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
    EnemyCar* enemy = AddEnemy({0.0f, 0.0f, 14.0f});
    // Turned by 90 degrees, the enemy lies across the road and takes up 13.5 to 14.5 along it.
    enemy->GetTransform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine::GameObject* roadObject = engine::GameObject::Create("Crossing");
    auto* crossing = roadObject->AddComponent<EnemyRoadCar>();
    enemy->OnSpawned(crossing);
    Seconds(3.0);
    ASSERT_TRUE(car->isAtStop);
    car->MoveNextStop();
    // From the line the front has 3.5 units to the enemy, about half a second at 6 * 1.25 = 7.5
    // per second.
    Seconds(2.0);
    ASSERT_TRUE(car->isCrashed);
    EXPECT_FALSE(behind->canMove);
    EXPECT_TRUE(crossing->crashRoad);
    Seconds(1.0);
    const engine::Vector3 up = car->GetTransform()->Up();
    const engine::Vector3 at = car->GetTransform()->Position();
    // Tipped means leaning more than 30 degrees, where the height of the up vector falls below
    // about 0.87. Either this or being thrown half a unit sideways or upwards is enough, as the
    // way the body tumbles is left to physics.
    const bool tipped = up.y < std::cos(30.0f * engine::Mathf::Deg2Rad);
    const bool thrown = std::abs(at.x) > 0.5f || at.y > 0.5f;
    EXPECT_TRUE(tipped || thrown) << "up " << up.x << "," << up.y << "," << up.z << " at " << at.x << "," << at.y << ","
                                  << at.z;
}

} // namespace
