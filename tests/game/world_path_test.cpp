/*
 * Checks how straight road pieces join into one measured path and how a piece is placed against
 * another's road end. The combined path turns distances and stop indexes into a road and a place
 * on it, counted from the start of the first road. The placement tests move and turn one piece,
 * attach a second to a chosen end, and compare world positions and directions. The shared helpers
 * build the pieces, so the expected numbers follow from their lengths and point counts.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/math/Quaternion.h"
#include "game/world/CombinedPlayPath.h"
#include "tests/game/world_fixture.h"

namespace {

using engine::Vector3;

// Compares by component. Failures are reported at these lines, so the table tests add a
// SCOPED_TRACE to name the case.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CombinedPath : public testsupport::EngineTest {
protected:
    // Roads of 10 and 6 along +Z, 4 evenly spaced points each, stops at 1.5 and 2.5.
    std::vector<engine::Ref<MapPiece>> pieces = worldtest::MakeLevel({10.0f, 6.0f});
    // Built from pieces, so it has to stay declared after it: members are initialised in order of
    // declaration.
    CombinedPlayPath path{pieces};
};

// A stop is given as a fractional point index. Four points on the 10-long road lie 10 / 3 apart,
// so 1.5 is 5 and 2.5 is 25 / 3. On the 6-long road they lie 2 apart, giving 3 and 5, and the 10
// before it makes 13 and 15.
TEST_F(CombinedPath, StopsOfTwoRoadsCountFromTheStartOfTheFirst)
{
    EXPECT_FLOAT_EQ(path.totalLength, 16.0f);
    ASSERT_EQ(path.stopPoints.size(), 2u);
    const struct {
        float start, end;
    } expected[] = {{5.0f, 25.0f / 3.0f}, {13.0f, 15.0f}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const CombinedPlayPath::StopPoint& stop = path.stopPoints[static_cast<std::size_t>(i)];
        EXPECT_EQ(stop.index, i);
        EXPECT_EQ(stop.mapPiece, pieces[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(stop.startInterp.distance, expected[i].start, 1e-4f);
        EXPECT_NEAR(stop.endInterp.distance, expected[i].end, 1e-4f);
        EXPECT_EQ(stop.startInterp.road, pieces[static_cast<std::size_t>(i)]->road);
        // The second piece sits where the first ends, so world positions follow the combined axis.
        ExpectNear(stop.startInterp.Position(), {0.0f, 0.0f, expected[i].start});
        ExpectNear(stop.startInterp.Direction(), Vector3::Forward());
    }
}

// Distance 10 is both the end of the first road and the start of the second, and the first one
// wins. Out of range there is no answer unless clamped, which moves -1 to 0 and 20 to 16, the end
// of the second road at 6.
TEST_F(CombinedPath, InterpolateAnswersTheEarlierRoadAtASharedPointAndNoneOutOfRange)
{
    const struct {
        float distance;
        bool clamped;
        std::optional<int> road;
        float distanceInRoad;
    } cases[] = {
        {0.0f, false, 0, 0.0f},   {10.0f, false, 0, 10.0f}, {10.5f, false, 1, 0.5f}, {16.0f, false, 1, 6.0f},
        {-1.0f, false, {}, 0.0f}, {16.5f, false, {}, 0.0f}, {-1.0f, true, 0, 0.0f},  {20.0f, true, 1, 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        auto at = path.Interpolate(c.distance, c.clamped);
        ASSERT_EQ(at.has_value(), c.road.has_value());
        if (!at) continue;
        EXPECT_EQ(at->road, pieces[static_cast<std::size_t>(*c.road)]->road);
        EXPECT_NEAR(at->distanceInRoad, c.distanceInRoad, 1e-4f);
        // Compares pointers, so the result must refer to the path held by the combined path and
        // not to a copy.
        EXPECT_EQ(at->path, path.roads[static_cast<std::size_t>(*c.road)].path.get());
    }
}

// Clamping works at the low end alone: -3 becomes 0, but index 2, one past the last stop, gives
// null even when clamped. Callers therefore still have to test for null.
TEST_F(CombinedPath, GetStopPointLiftsNegativeIndexesOnlyWhenClamped)
{
    const struct {
        int index;
        bool clamped;
        std::optional<int> stop;
    } cases[] = {{-3, true, 0}, {0, false, 0}, {1, false, 1}, {2, true, {}}, {5, true, {}}, {-1, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << (c.clamped ? " clamped" : ""));
        const CombinedPlayPath::StopPoint* stop = path.GetStopPoint(c.index, c.clamped);
        ASSERT_EQ(stop != nullptr, c.stop.has_value());
        if (stop) {
            EXPECT_EQ(stop->index, *c.stop);
        }
    }
}

// Four points have indexes 0 to 3, so a stop at 7 is held at the last one, distance 6, while 1 is
// an ordinary 2.
TEST_F(CombinedPath, AStopPointPastTheRoadIsHeldAtItsEnd)
{
    MapPiece* piece = worldtest::MakeStraightPiece("Odd", 6.0f, 4, {1.0f, 7.0f});
    CombinedPlayPath single({engine::Ref<MapPiece>(piece)});
    ASSERT_EQ(single.stopPoints.size(), 1u);
    EXPECT_NEAR(single.stopPoints[0].startInterp.distance, 2.0f, 1e-4f);
    EXPECT_NEAR(single.stopPoints[0].endInterp.distance, 6.0f, 1e-4f);
}

class PiecePlacement : public testsupport::EngineTest {};

TEST_F(PiecePlacement, APieceMeetsTheRoadEndHeadToHeadKeepingOnlyItsYaw)
{
    MapPiece* first = worldtest::MakeStraightPiece("A", 10.0f, 3, {0.5f, 1.5f});
    first->GetTransform()->SetPosition({3.0f, 0.0f, 2.0f});
    first->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    // An extra end is a local position followed by a local direction. It gets index 0, next to the
    // negative indexes -1 for the main end and -2 for the main start.
    first->road->extraEnds.push_back({{1.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 0.0f}});

    const struct {
        const char* name;
        int end;
        Vector3 position;
        Vector3 forward;
    } cases[] = {
        // Turned 90°: local +Z is world +X, so the road ends at (13, 0, 2).
        {"main end", -1, {13.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f}},
        // Attached at the start, the piece leads away backwards.
        {"main start", -2, {3.0f, 0.0f, 2.0f}, {-1.0f, 0.0f, 0.0f}},
        // Local (1, 0, 5) pointing local +X: world (8, 0, 1) pointing world −Z.
        {"extra end", 0, {8.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapPiece* next = worldtest::MakeStraightPiece("B", 4.0f, 2, {0.0f, 1.0f});
        // The pitch, roll and height are there to be discarded; the piece must come out level
        // whatever its earlier pose.
        next->GetTransform()->SetEulerAngles({20.0f, 33.0f, -10.0f});
        next->GetTransform()->SetPosition({-7.0f, 4.0f, 9.0f});
        next->ExtraPositionAfter(first, c.end);

        Vector3 start, startDir;
        next->road->GetWorldMainStartPoint(start, startDir);
        ExpectNear(start, c.position);
        ExpectNear(next->GetTransform()->Forward(), c.forward);
        EXPECT_NEAR(next->GetTransform()->EulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(next->GetTransform()->EulerAngles().z, 0.0f, 1e-3f);
        // Takes the piece out at once, so that it is not still in the scene when the next case
        // attaches its own.
        engine::Object::DestroyImmediate(next->GetGameObject());
    }
}

TEST_F(PiecePlacement, RoadEndsWithoutPointsOrOutOfRangeAreZero)
{
    MapPiece* piece = worldtest::MakeStraightPiece("A", 10.0f, 3, {0.5f, 1.5f});
    piece->GetTransform()->SetPosition({1.0f, 2.0f, 3.0f});
    // Starting from 9 shows that both outputs are written even when the index has no end behind
    // it.
    Vector3 position{9, 9, 9}, direction{9, 9, 9};
    // The piece has no extra ends, so index 0 is out of range. The result is the world's zero, not
    // the piece's position of (1, 2, 3).
    piece->road->GetWorldEndPoint(0, position, direction);
    ExpectNear(position, {});
    ExpectNear(direction, {});
    // Both bounds are inclusive: without extra ends the range holds just the main start and the
    // main end.
    EXPECT_EQ(piece->road->GetEndPointIndexRange().a, -2);
    EXPECT_EQ(piece->road->GetEndPointIndexRange().b, -1);

    // With no path left the position falls back to zero, but the direction is stored apart from
    // the points and still answers.
    piece->road->pathGroup.paths.clear();
    piece->road->GetWorldMainEndPoint(position, direction);
    ExpectNear(position, {});
    ExpectNear(direction, Vector3::Forward());
}

} // namespace
