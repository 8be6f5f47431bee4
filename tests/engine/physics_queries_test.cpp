/*
 * Casts rays at boxes in known places and lets boxes fall onto a floor, to check that queries
 * respect distance, layer mask and triggers and that the layer matrix decides which bodies touch.
 * The casts read the scene as it stands, with no step needed after a move, whereas contacts appear
 * only as Steps advances the simulation. Layer names and ignored pairs come from a JSON asset in
 * the resource directory, which the last test swaps for a partly invalid one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics_test_support.h"

using namespace physicstest;

namespace {

using PhysicsQueries = PhysicsTest;

TEST_F(PhysicsQueries, RaycastFindsTheClosestColliderWithinMaskAndDistance)
{
    const int obstacles = Physics::NameToLayer("Obstacles");
    ASSERT_GE(obstacles, 0);
    GameObject* zone = MakeBox("zone", {0, 0, 2}, Vector3::One(), Body::None, true);
    GameObject* near = MakeBox("near", {0, 0, 5});
    GameObject* far = MakeBox("far", {0, 0, 10}, Vector3::One(), Body::Kinematic);
    far->SetLayer(obstacles);

    struct Case {
        const char* name;
        float maxDistance;
        int mask;
        bool triggers;
        GameObject* expected; // none: no hit
        float distance;
    };
    const int defaultOnly = Physics::GetMask({"Default"});
    const Case cases[] = {
        {"everything", Mathf::Infinity, Physics::AllLayers, false, near, 4.5f},
        {"triggers too", Mathf::Infinity, Physics::AllLayers, true, zone, 1.5f},
        {"obstacles only", Mathf::Infinity, 1 << obstacles, false, far, 9.5f},
        {"default only", 100.0f, defaultOnly, false, near, 4.5f},
        {"short of the first", 4.4f, Physics::AllLayers, false, nullptr, 0},
        {"short of the obstacle", 9.4f, 1 << obstacles, false, nullptr, 0},
        {"just reaching it", 9.6f, 1 << obstacles, false, far, 9.5f},
        {"no layer", Mathf::Infinity, 0, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 3, yet the distances are expected in world units, so the length
        // of the direction must not matter. Each box has side 1 and its near face lies half a unit
        // before its centre: 4.5 for the one at z = 5.
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!c.triggers) {
            // This overload is called without a trigger flag, so it can be compared only in the
            // cases that leave triggers out.
            EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), found);
        }
        if (!found) continue;
        EXPECT_EQ(hit.collider, c.expected->GetComponent<BoxCollider>());
        EXPECT_EQ(hit.rigidbody, c.expected->GetComponent<Rigidbody>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        ExpectNear(hit.point, {0, 0, c.distance}, 1e-3f);
        ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    }

    // The scene as it stands: a collider moved this frame is met where it is now.
    near->GetTransform()->SetPosition({0, 0, 3});
    RaycastHit hit;
    // No step or frame runs between the move and the cast. The near face is now at 2.5, and the
    // trigger at z = 2 is passed over because it was not asked for.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far->GetComponent<BoxCollider>());
}

TEST_F(PhysicsQueries, ACastAlongAPolylineStopsAtTheFirstLegWhoseHitIsTaken)
{
    // A bent line: along z, then along x. A box on each leg, and a trigger on the first.
    GameObject* zone = MakeBox("zone", {0, 0, 2}, Vector3::One(), Body::None, true);
    GameObject* first = MakeBox("first", {0, 0, 6});
    GameObject* second = MakeBox("second", {5, 0, 10}, Vector3::One(), Body::Kinematic);
    // The repeated point makes a leg of zero length, which has no direction and must not end the
    // walk. The box "first" lies on the leg from z = 4 to z = 10, "second" on the one along x.
    const std::vector<Vector3> line = {{0, 0, 0}, {0, 0, 4}, {0, 0, 4}, {0, 0, 10}, {10, 0, 10}};

    struct Case {
        const char* name;
        GameObject* taken; // the only collider accepted; none: every hit is
        bool triggers;
        bool found;
        std::vector<GameObject*> seen; // the hits offered, in order
    };
    const Case cases[] = {
        {"the first hit", nullptr, false, true, {first}},
        {"a later leg", second, false, true, {first, second}},
        {"triggers too", first, true, true, {zone, first}},
        {"none taken", zone, false, false, {first, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> seen;
        const bool found = Physics::RaycastAlong(
            line, Physics::AllLayers,
            [&](const RaycastHit& hit) {
                seen.push_back(hit.collider->GetGameObject());
                // Returning false refuses the hit and sends the cast onward. The hit is noted
                // before the decision, so refused ones are in the list too.
                return !c.taken || hit.collider->GetGameObject() == c.taken;
            },
            c.triggers);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(seen, c.seen);
    }

    // Each leg sees what a ray from its start to its end sees, a collider moved just before included.
    first->GetTransform()->SetPosition({0, 0, 11});
    RaycastHit along;
    ASSERT_TRUE(Physics::RaycastAlong(line, Physics::AllLayers, [&](const RaycastHit& hit) {
        along = hit;
        return true;
    }));
    RaycastHit single;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {1, 0, 0}, single, 10.0f));
    EXPECT_EQ(along.collider, second->GetComponent<BoxCollider>());
    EXPECT_EQ(along.collider, single.collider);
    EXPECT_EQ(along.distance, single.distance);
    ExpectNear(along.point, single.point, 0.0f);
    EXPECT_FALSE(Physics::RaycastAlong({{0, 0, 0}}, Physics::AllLayers, [](const RaycastHit&) { return true; }));

    // Several lines: the first along which a hit is taken, the lines after it not cast.
    const std::vector<Vector3> clear = {{-5, 0, 0}, {-5, 0, 10}};
    const std::vector<Vector3> toSecond = {{0, 0, 10}, {10, 0, 10}};
    int offered = 0;
    auto count = [&](const RaycastHit&) { return ++offered > 0; };
    // The result is the index of the line whose hit was taken, or the number of lines if there was
    // none. Nothing lies on clear, so toSecond wins with index 1. For an empty list the result is
    // 0, so a caller must compare it with the size of the list before using it as an index.
    EXPECT_EQ(Physics::RaycastAlongEach({clear, toSecond, line}, Physics::AllLayers, count), 1u);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Physics::RaycastAlongEach({clear, clear}, Physics::AllLayers, count), 2u);
    EXPECT_EQ(Physics::RaycastAlongEach({}, Physics::AllLayers, count), 0u);
}

TEST_F(PhysicsQueries, LayersComeFromTheAssetAndTheMatrixDecidesWhoTouches)
{
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    EXPECT_EQ(Physics::NameToLayer("Obstacles"), 8);
    EXPECT_EQ(Physics::LayerToName(8), "Obstacles");
    EXPECT_EQ(Physics::NameToLayer("Nothing such"), -1);
    EXPECT_EQ(Physics::LayerToName(3), "");
    EXPECT_EQ(Physics::LayerToName(32), "");
    EXPECT_EQ(Physics::GetMask({"Default", "Obstacles", "Nothing such"}), (1 << 0) | (1 << 8));

    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        Physics::IgnoreLayerCollision(0, 8, ignored);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 0), ignored);
        GameObject* floor = MakeBox("floor", {0, 0, 0}, {10, 1, 10});
        floor->SetLayer(8);
        GameObject* box = MakeBox("box", {0, 2, 0}, Vector3::One(), Body::Dynamic);
        Calls& calls = *box->AddComponent<Recorder>()->calls;
        // The top of the floor is at y = 0.5, so a box of side 1 comes to rest with its centre at
        // 1.0. With the pair ignored it gets no contact and falls through.
        Steps(60);
        EXPECT_EQ(calls.enter, ignored ? 0 : 1);
        if (ignored) {
            EXPECT_LT(box->GetTransform()->Position().y, -1.0f);
        } else {
            EXPECT_NEAR(box->GetTransform()->Position().y, 1.0f, 0.02f);
        }

        // A body already resting lets go once its layer stops colliding with the floor's.
        if (!ignored) {
            // Both boxes are now on layer 8 and the 8-8 pair is ignored, so the resting contact
            // must end with one exit call and the box must sink. The pair is set back afterwards,
            // so that the next pass differs only in the 0-8 pair.
            box->SetLayer(Physics::NameToLayer("Obstacles"));
            Physics::IgnoreLayerCollision(8, 8);
            Steps(30);
            EXPECT_EQ(calls.exit, 1);
            EXPECT_LT(box->GetTransform()->Position().y, 0.5f);
            Physics::IgnoreLayerCollision(8, 8, false);
        }
        // Immediate, so that the next pass does not build its boxes on top of these.
        Object::DestroyImmediate(floor);
        Object::DestroyImmediate(box);
    }
}

TEST_F(PhysicsQueries, ABadLayerAssetIsReportedAndLeavesTheDefaults)
{
    // The destructor puts the shared resource directory back before deleting the temporary one,
    // and does so however the test body is left, including by an exception.
    struct RestoreResources {
        std::string saved = Application::ResourcesDirectory();
        std::string dir = testsupport::MakeTempDir("lanedash-layers");
        ~RestoreResources()
        {
            Application::SetResourcesDirectory(saved);
            std::filesystem::remove_all(dir);
        }
    } restore;
    const std::string& dir = restore.dir;
    std::filesystem::create_directories(dir + "/Physics");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the directory is switched. Only layers[1] is valid: layers[0] has an index out of
    // range and layers[2] has no name. Of the pairs, the first names an unknown layer and the
    // second is good.
    std::ofstream(dir + "/Physics/Layers.json")
        << R"({"layers": [{"index": 40, "name": "Far"}, {"index": 3, "name": "Water"}, {"index": 4}],
              "ignoredPairs": [["Water", "Lava"], ["Water", "Default"]]})";
    Application::SetResourcesDirectory(dir);

    EXPECT_EQ(Physics::NameToLayer("Water"), 3); // the good entries are kept
    EXPECT_EQ(Physics::NameToLayer("Far"), -1);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 0));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "layers[0]: index 40 is outside 0-31"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "layers[2]"));
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "ignoredPairs[0]: unknown layer name"));
}

} // namespace
