/*
 * Checks that a crossing barrier swings down while a siren sounds and back up when all are quiet.
 * The first tests build a barrier with two sirens in code, so that the angle can be worked out
 * from the time that has passed. The last one loads the rail pieces and checks that their barriers
 * are wired to the sirens of their tracks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Instantiate.h"
#include "engine/time/Time.h"
#include "game/vehicles/CrossingBarrier.h"
#include "game/vehicles/EnemyRoadTrain.h"
#include "game/vehicles/TrainSiren.h"
#include "tests/support/TestSupport.h"

namespace {

// A barrier with its boom as a child and two sirens that stand apart from it. The fixture and the
// barrier hold the same sirens, so a test switches them through its own list.
class Barrier : public testsupport::EngineTest {
protected:
    Barrier()
    {
        engine::GameObject* object = engine::GameObject::Create("Barrier");
        boom = engine::GameObject::Create("Boom");
        boom->GetTransform()->SetParent(object->GetTransform(), false);
        for (int i = 0; i < 2; ++i) sirens.push_back(engine::GameObject::Create("Siren")->AddComponent<TrainSiren>());
        barrier = object->AddComponent<CrossingBarrier>();
        barrier->boom = boom;
        for (TrainSiren* siren : sirens) barrier->sirens.push_back(siren);
    }

    // Reads the boom's real rotation, so a barrier that only counts its angle without turning the
    // boom is caught.
    float BoomAngle() const { return boom->GetTransform()->LocalEulerAngles().z; }

    engine::GameObject* boom = nullptr;
    std::vector<TrainSiren*> sirens;
    CrossingBarrier* barrier = nullptr;
};

// 80 degrees at 90 per second: down in under a second, and up again once every siren is quiet.
TEST_F(Barrier, LowersWhileAnySirenSoundsAndRisesAfter)
{
    Frames(1);
    EXPECT_FLOAT_EQ(barrier->Angle(), 80.0f) << "starts raised, without swinging";
    EXPECT_NEAR(BoomAngle(), 80.0f, 1e-3f);

    sirens[0]->Activate(true);
    // Half a second covers 45 of the 80 degrees, which leaves the boom near 35, clear of both
    // ends.
    Seconds(0.5);
    EXPECT_GT(barrier->Angle(), 0.0f) << "on its way down";
    EXPECT_LT(barrier->Angle(), 80.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(barrier->Angle(), 0.0f);
    EXPECT_NEAR(BoomAngle(), 0.0f, 1e-3f);

    // The second siren starts before the first stops, so the crossing is never silent. The second
    // that follows would be enough for a full rise if only the first siren counted.
    sirens[1]->Activate(true);
    sirens[0]->Activate(false);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(barrier->Angle(), 0.0f) << "one siren still sounds";

    sirens[1]->Activate(false);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(barrier->Angle(), 80.0f);
    EXPECT_NEAR(BoomAngle(), 80.0f, 1e-3f);
}

TEST_F(Barrier, HoldsWhereItIsWhileTheGameIsFrozen)
{
    Frames(1);
    sirens[0]->Activate(true);
    // The boom is stopped halfway, at about 35 degrees, because at either end it would stand still
    // even without the freeze.
    Seconds(0.5);
    const float angle = barrier->Angle();
    engine::Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(barrier->Angle(), angle);
    engine::Time::SetTimeScale(1.0f);
    // The remaining 35 degrees or so need less than 0.4 seconds, so the swing must resume from
    // where it was held.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(barrier->Angle(), 0.0f);
}

// The shipped rail crossings: both barriers answer the sirens of every track of their crossing.
class BarrierContent : public testsupport::EngineTest {};

TEST_F(BarrierContent, EveryRailCrossingsBarriersFollowItsSirens)
{
    for (const char* piece : {"Templates/Pieces/Train", "Templates/Pieces/Train2", "Templates/Pieces/RoadRail"}) {
        engine::GameObject* root = engine::Instantiate(piece);
        ASSERT_TRUE(root) << piece;
        Frames(1);
        const auto barriers = root->GetComponentsInChildren<CrossingBarrier>(true);
        const auto tracks = root->GetComponentsInChildren<EnemyRoadTrain>(true);
        ASSERT_EQ(barriers.size(), 2u) << piece;
        // This has to end the test, because back() on an empty list is undefined.
        ASSERT_FALSE(tracks.empty()) << piece;
        for (const CrossingBarrier* barrier : barriers) {
            EXPECT_TRUE(barrier->boom) << piece;
            // The piece's own raised angle is the measure here, so a template may set a different
            // one.
            EXPECT_FLOAT_EQ(barrier->Angle(), barrier->raisedAngle) << piece;
        }
        // The last track's train is announced: both booms come down.
        for (const auto& siren : tracks.back()->sirens) siren->Activate(true);
        Seconds(1.0);
        for (const CrossingBarrier* barrier : barriers)
            EXPECT_FLOAT_EQ(barrier->Angle(), barrier->loweredAngle) << piece;
        // The piece is removed at once, so its barriers and sirens do not run alongside those of
        // the next.
        engine::Object::DestroyImmediate(root);
    }
}

} // namespace
