/*
 * Checks PathGroup, a list of point lists, and ProcessedPathGroup, which flattens one into a
 * single linked run of points with distances. Its lookups turn a distance, index or ratio into an
 * Interpolation: two points and a ratio between them, from which position, direction and distance
 * are read. A lookup with no answer returns an empty optional. InterpolateLinear serves as the
 * reference for the plain and the hinted search on random paths. Interpolations point into the
 * processed group's points, so they depend on that storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kit/math/MathUtils.h"
#include "kit/path/PathGroup.h"
#include "kit/path/ProcessedPathGroup.h"

using engine::Vector3;
using namespace Corvid;
using Interp = ProcessedPathGroup::Interpolation;

namespace {

PathGroup Group(std::vector<std::vector<Vector3>> paths)
{
    PathGroup group;
    for (auto& points : paths) group.paths.push_back({std::move(points)});
    return group;
}

// (0,0,0) -> (0,0,3) -> (4,0,3): segments of 3 and 4.
ProcessedPathGroup Corner() { return ProcessedPathGroup(Group({{{0, 0, 0}, {0, 0, 3}, {4, 0, 3}}})); }

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

/// index1, index2 (1-based ordinals), ratio, and the ordinals of point1 and point2 (0 for none).
struct Place {
    int index1, index2;
    float ratio;
    int point1, point2;
};

// Compares whether there is a place at all before the fields are read. ASSERT leaves only this
// helper, so a caller's loop goes on with its next case.
void ExpectPlace(const std::optional<Interp>& actual, const std::optional<Place>& expected, const std::string& what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (!expected) return;
    EXPECT_EQ(actual->index1, expected->index1) << what;
    EXPECT_EQ(actual->index2, expected->index2) << what;
    EXPECT_FLOAT_EQ(actual->ratio, expected->ratio) << what;
    EXPECT_EQ(actual->point1 ? actual->point1->index : 0, expected->point1) << what;
    EXPECT_EQ(actual->point2 ? actual->point2->index : 0, expected->point2) << what;
}

TEST(ProcessedPathGroup, ProcessesPoints)
{
    ProcessedPathGroup path = Corner();
    ASSERT_EQ(path.points.size(), 3u);
    EXPECT_EQ(path.length, 7.0f);
    EXPECT_EQ(path.pathCount, 1);
    const auto& p = path.points;
    // With a single path totalDist and pathDist are the same. deltaDist is the length of the
    // segment leading to the point, so the first point has 0.
    const float total[] = {0, 3, 7}, delta[] = {0, 3, 4};
    const Vector3 dir[] = {{0, 0, 1}, {1, 0, 0}, {1, 0, 0}}; // the last point keeps the last segment's way
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[i].index, i + 1);
        EXPECT_EQ(p[i].pointIndex, i);
        EXPECT_FLOAT_EQ(p[i].totalDist, total[i]);
        EXPECT_FLOAT_EQ(p[i].pathDist, total[i]);
        EXPECT_FLOAT_EQ(p[i].deltaDist, delta[i]);
        ExpectNear(p[i].dir, dir[i]);
        EXPECT_EQ(p[i].up, Vector3::Up());
        EXPECT_EQ(p[i].prev, i > 0 ? &p[i - 1] : nullptr);
        EXPECT_EQ(p[i].next, i < 2 ? &p[i + 1] : nullptr);
    }
}

TEST(ProcessedPathGroup, SecondPathCarriesTheJump)
{
    ProcessedPathGroup path(Group({{{0, 0, 0}, {0, 0, 2}}, {{0, 0, 12}, {3, 0, 12}}, {{9, 9, 9}}}));
    const auto& p = path.points;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(path.pathCount, 3);
    EXPECT_EQ(p[2].pathIndex, 1);
    EXPECT_EQ(p[2].pointIndex, 0);
    // The gap between two paths counts as a segment: from z = 2 to z = 12 is 10. pathDist starts
    // anew with each path but already contains that gap, so the next point has 10 + 3 = 13,
    // against a totalDist of 12 + 3 = 15.
    EXPECT_FLOAT_EQ(p[2].deltaDist, 10.0f);
    EXPECT_FLOAT_EQ(p[2].pathDist, 10.0f);
    EXPECT_FLOAT_EQ(p[2].totalDist, 12.0f);
    EXPECT_FLOAT_EQ(p[3].pathDist, 13.0f);
    EXPECT_FLOAT_EQ(p[3].totalDist, 15.0f);
    EXPECT_EQ(p[2].prev, &p[1]) << "links run across paths";

    ProcessedPathGroup single(Group({{{1, 2, 3}}}));
    EXPECT_EQ(single.points[0].dir, Vector3::Zero());
    EXPECT_EQ(single.length, 0.0f);
    EXPECT_TRUE(ProcessedPathGroup::Process(nullptr).empty());
}

TEST(ProcessedPathGroup, InterpolateByDistance)
{
    ProcessedPathGroup path = Corner();
    struct Case {
        float dist;
        bool clamped;
        std::optional<Place> expected;
    };
    // Distance 5 lies 2 into the segment from 3 to 7, so its ratio is 2 / 4 = 0.5. A distance
    // exactly on a point, such as 3, names that point twice with ratio 0. Beyond the ends a
    // clamped lookup moves to the nearest end, and an unclamped one finds nothing.
    const Case cases[] = {
        {5, true, Place{2, 3, 0.5f, 2, 3}}, {1.5f, false, Place{1, 2, 0.5f, 1, 2}},
        {3, false, Place{2, 2, 0, 2, 2}},   {0, false, Place{1, 1, 0, 1, 1}},
        {7, false, Place{3, 3, 0, 3, 3}},   {9, true, Place{3, 3, 0, 3, 3}},
        {9, false, std::nullopt},           {-1, false, std::nullopt},
        {-1, true, Place{1, 1, 0, 1, 1}},   {7.0001f, false, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string what = "dist " + std::to_string(c.dist) + (c.clamped ? " clamped" : "");
        ExpectPlace(path.Interpolate(c.dist, c.clamped), c.expected, what);
        ExpectPlace(path.InterpolateLinear(c.dist, c.clamped), c.expected, what + " (linear)");
    }

    auto at5 = path.Interpolate(5, true);
    ExpectNear(at5->Position(), {2, 0, 3});
    ExpectNear(at5->Direction(), {1, 0, 0});
    EXPECT_FLOAT_EQ(at5->TotalDist(), 5.0f);
    // Directions blend without re-normalising.
    ExpectNear(path.Interpolate(1.5f, false)->Direction(), {0.5f, 0, 0.5f});

    EXPECT_FALSE(ProcessedPathGroup(PathGroup()).Interpolate(0, true).has_value());
}

TEST(ProcessedPathGroup, InterpolateByFractionalIndex)
{
    ProcessedPathGroup path = Corner();
    struct Case {
        float index;
        bool clamped;
        std::optional<Place> expected;
    };
    // The fractional index counts from 0 but index1 and index2 count from 1, so 1.5 is halfway
    // between ordinals 2 and 3. At ratio 0 or 1 both point fields name the same point, while the
    // indexes still name the segment. Index 3, equal to the number of points, still lands on the
    // last one; 3.5 finds nothing even when clamped, though a clamped -1 goes to the first.
    const Case cases[] = {
        {1.5f, true, Place{2, 3, 0.5f, 2, 3}},
        {0.25f, false, Place{1, 2, 0.25f, 1, 2}},
        {0, false, Place{1, 2, 0, 1, 1}},
        {2, true, Place{2, 3, 1, 3, 3}},
        {2.7f, true, Place{2, 3, 1, 3, 3}},
        {3, false, Place{2, 3, 1, 3, 3}},
        {3.5f, true, std::nullopt},
        {-1, true, Place{1, 2, 0, 1, 1}},
        {-1, false, std::nullopt},
    };
    for (const Case& c : cases)
        ExpectPlace(path.InterpolatePosition(c.index, c.clamped), c.expected,
                    "index " + std::to_string(c.index) + (c.clamped ? " clamped" : ""));

    ProcessedPathGroup single(Group({{{1, 2, 3}}}));
    ExpectPlace(single.InterpolatePosition(0.5f, true), Place{1, 1, 0, 1, 1}, "single point");
    EXPECT_FALSE(ProcessedPathGroup(PathGroup()).InterpolatePosition(0, true).has_value());
}

TEST(ProcessedPathGroup, InterpolateFromPointPathAndRatio)
{
    // Three paths, the middle one empty.
    ProcessedPathGroup path(Group({{{0, 0, 0}, {0, 0, 2}}, {}, {{0, 0, 4}, {0, 0, 10}}}));
    // The points lie at total distances 0, 2, 4 and 10. Point index 1 is at 2, and 1 further on is
    // 3, halfway to the point at 4.
    ExpectPlace(path.InterpolateFromPoint(1, 1, false), Place{2, 3, 0.5f, 2, 3}, "from point 1");
    // Clamping applies to the distance only, so a start point that does not exist still gives
    // nothing.
    EXPECT_FALSE(path.InterpolateFromPoint(4, 0, true).has_value());
    EXPECT_FALSE(path.InterpolateFromPoint(-1, 0, true).has_value());
    // Path indexes count the empty path too, so 2 is the third path, which starts at distance 4; 4
    // + 3 = 7 is halfway between 4 and 10.
    ExpectPlace(path.InterpolateFromPath(2, 3, false), Place{3, 4, 0.5f, 3, 4}, "from path 2");
    EXPECT_FALSE(path.InterpolateFromPath(1, 0, true).has_value()) << "a path without points";
    EXPECT_FALSE(path.InterpolateFromPath(3, 0, true).has_value());
    EXPECT_FALSE(path.InterpolateFromPath(-1, 0, true).has_value());
    ExpectPlace(path.InterpolateNormalized(0.7f, false), Place{3, 4, 0.5f, 3, 4}, "at 7 of 10");
    ExpectPlace(path.InterpolateNormalized(2, true), Place{4, 4, 0, 4, 4}, "clamped ratio");
}

TEST(ProcessedPathGroup, InterpolationValues)
{
    ProcessedPathGroup path = Corner();
    const auto* p1 = &path.points[0];
    const auto* p2 = &path.points[1];

    Interp onEnd(p1, p2, 1.0f);
    EXPECT_EQ(onEnd.point1, p2) << "ratio 1 sits on point2";
    EXPECT_EQ(onEnd.index1, 1) << "indexes keep the points given";

    Interp missing(nullptr, p2, 0.5f);
    // With one point missing the values fall back to neutral ones and are not taken from the point
    // that is there.
    EXPECT_EQ(missing.Position(), Vector3::Zero());
    EXPECT_EQ(missing.Up(), Vector3::Up());
    EXPECT_EQ(missing.TotalDist(), 0.0f);

    Interp outOfRange(p1, p2, 1.5f);
    ExpectNear(outOfRange.Position(), p2->pos, "ratio held at 1");

    Interp single(p2);
    EXPECT_EQ(single.point1, p2);
    EXPECT_EQ(single.point2, p2);

    Interp reset(p1, p2, 0.5f);
    // ResetPoints replaces the points but keeps the ratio and the indexes from construction, so 1
    // and 2 no longer match the ordinals of the points, which are now 2 and 3.
    reset.ResetPoints(p2, &path.points[2]);
    EXPECT_EQ(reset.index1, 1);
    EXPECT_EQ(reset.index2, 2);
    ExpectNear(reset.Position(), {2, 0, 3});
}

TEST(ProcessedPathGroup, SmoothPositionFollowsTheCurveWhereNeighboursExist)
{
    ProcessedPathGroup path(Group({{{0, 0, 0}, {0, 0, 3}, {4, 0, 3}, {4, 0, 8}}}));
    const auto& p = path.points;
    // The curve needs a neighbour before point1 and another after point2. Only the middle segment
    // has both, so the first and the last fall back to the straight position.
    Interp middle(&p[1], &p[2], 0.3f);
    ExpectNear(middle.SmoothPosition(), MathUtils::GetCatmullRomPosition(0.3f, p[0].pos, p[1].pos, p[2].pos, p[3].pos));
    // Both inner points have z = 3, so the straight position stays there, while the curve reaches
    // about 3.06. This shows that the curve was really used.
    EXPECT_GT(std::fabs(middle.SmoothPosition().z - middle.Position().z), 0.01f);
    Interp first(&p[0], &p[1], 0.3f);
    EXPECT_EQ(first.SmoothPosition(), first.Position());
    Interp last(&p[2], &p[3], 0.3f);
    EXPECT_EQ(last.SmoothPosition(), last.Position());
}

TEST(ProcessedPathGroup, MovingKeepsPointsAndLinks)
{
    ProcessedPathGroup path = Corner();
    // The place holds pointers into path's points. They stay valid after the move because the
    // points keep their addresses and only change owner.
    auto place = path.Interpolate(5, true);
    ProcessedPathGroup moved = std::move(path);
    EXPECT_EQ(place->point1, &moved.points[1]);
    EXPECT_EQ(moved.points[1].next, &moved.points[2]);
    ExpectNear(place->Position(), {2, 0, 3});
}

TEST(ProcessedPathGroup, BinaryAndHintedSearchesAgreeWithTheLinearScan)
{
    // The fixed seed repeats the same paths on each run, so the trial number in a failure message
    // is enough to find the case again.
    std::mt19937 rng(20240601);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    // Zero points are allowed, so empty paths and even groups with no points can come up. coin
    // gives 0 to 3, so about one point in four repeats the one before.
    std::uniform_int_distribution<int> pathCount(1, 4), pointCount(0, 12), coin(0, 3);
    for (int trial = 0; trial < 300; ++trial) {
        PathGroup group;
        std::optional<Vector3> last;
        for (int p = pathCount(rng); p > 0; --p) {
            PathGroup::Path path;
            for (int n = pointCount(rng); n > 0; --n) {
                // Repeated points (also across a path change) give runs of equal totalDist.
                Vector3 point = last && coin(rng) == 0 ? *last : Vector3(coord(rng), 0.0f, coord(rng));
                path.points.push_back(point);
                last = point;
            }
            group.paths.push_back(path);
        }
        ProcessedPathGroup processed(group);
        std::vector<float> dists = {-1.0f, 0.0f, processed.length, processed.length + 1.0f};
        // Distances copied from the points hit them exactly, which random values would hardly ever
        // do.
        for (const auto& point : processed.points) dists.push_back(point.totalDist);
        std::uniform_real_distribution<float> along(-2.0f, processed.length + 2.0f);
        for (int n = 0; n < 50; ++n) dists.push_back(along(rng));

        // Hinted lookups carry their hint from one distance to the next: jumps both ways in the list
        // as it is, steps forward once sorted, and a hint left by another path or out of range.
        std::vector<float> sorted = dists;
        std::sort(sorted.begin(), sorted.end());
        dists.insert(dists.end(), sorted.begin(), sorted.end());
        // There is one hint per clamping mode, so neither sequence disturbs the other. The
        // unclamped one starts 3 past the number of points, the clamped one at 0.
        std::size_t hints[2] = {processed.points.size() + 3, 0};

        for (float dist : dists) {
            for (bool clamped : {false, true}) {
                auto fast = processed.Interpolate(dist, clamped);
                auto slow = processed.InterpolateLinear(dist, clamped);
                // Held by reference, because the search writes back the place it found and the
                // next distance starts from there.
                std::size_t& hint = hints[clamped ? 1 : 0];
                auto hinted = processed.Interpolate(dist, clamped, hint);
                ASSERT_EQ(hinted.has_value(), slow.has_value()) << "trial " << trial << " dist " << dist;
                if (hinted) {
                    ASSERT_EQ(hinted->point1, slow->point1) << "hinted, trial " << trial << " dist " << dist;
                    ASSERT_EQ(hinted->point2, slow->point2);
                    // There is no tolerance here, so the searches must compute the ratio from the
                    // same two points with the same arithmetic.
                    ASSERT_EQ(hinted->ratio, slow->ratio);
                    ASSERT_EQ(&processed.points[hint], hinted->point1) << "the hint names the place found";
                }
                ASSERT_EQ(fast.has_value(), slow.has_value()) << "trial " << trial << " dist " << dist;
                if (!fast) continue;
                ASSERT_EQ(fast->point1, slow->point1) << "trial " << trial << " dist " << dist;
                ASSERT_EQ(fast->point2, slow->point2);
                ASSERT_EQ(fast->index1, slow->index1);
                ASSERT_EQ(fast->index2, slow->index2);
                ASSERT_EQ(fast->ratio, slow->ratio);
                // Of a run of points at the same distance, the place is on the run's last one.
                float d = clamped ? std::clamp(dist, 0.0f, processed.length) : dist;
                if (fast->point1->next) {
                    ASSERT_GT(fast->point1->next->totalDist, d);
                }
            }
        }
    }
}

TEST(PathGroup, Details)
{
    PathGroup group = Group({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{5, 0, 0}, {6, 0, 0}}});
    EXPECT_EQ(group.DetailsCount(), 5);
    struct Case {
        int index;
        std::optional<std::pair<int, int>> expected; // path, point
    };
    // Indexes run on across paths, so 3 is the first point of the second path. Negative ones count
    // from the end as index + 5, which makes -1 the last point and -5 the first; 5 and -6 fall
    // outside.
    const Case cases[] = {
        {0, {{0, 0}}},  {2, {{0, 2}}},     {3, {{1, 0}}},      {-1, {{1, 1}}},
        {-5, {{0, 0}}}, {5, std::nullopt}, {-6, std::nullopt},
    };
    for (const Case& c : cases) {
        auto detail = group.GetDetail(c.index);
        ASSERT_EQ(detail.has_value(), c.expected.has_value()) << c.index;
        if (!detail) continue;
        EXPECT_EQ(detail->pathIndex, c.expected->first) << c.index;
        EXPECT_EQ(detail->pointIndex, c.expected->second) << c.index;
        EXPECT_EQ(detail->position, group.paths[c.expected->first][c.expected->second]);
    }
    EXPECT_EQ(group.FirstDetail()->position, Vector3(0, 0, 0));
    EXPECT_EQ(group.LastDetail()->position, Vector3(6, 0, 0));
    EXPECT_FALSE(PathGroup().GetDetail(0).has_value());
    EXPECT_FALSE(PathGroup().LastDetail().has_value());

    EXPECT_EQ(group.GetPointsUntilPath(0), 0);
    EXPECT_EQ(group.GetPointsUntilPath(1), 3);
    // The number of paths is itself accepted and gives the total of all points; one more throws.
    EXPECT_EQ(group.GetPointsUntilPath(2), 5);
    EXPECT_THROW(group.GetPointsUntilPath(3), std::out_of_range);
    EXPECT_THROW(group.paths[0][3], std::out_of_range);

    // ExplodeGroup appends to the caller's list and returns that same list: the 2 entries already
    // there stay, and the 5 points follow from index 2.
    std::vector<PathGroup::PointDetail> cached(2);
    auto& returned = group.ExplodeGroup(cached);
    EXPECT_EQ(&returned, &cached);
    ASSERT_EQ(cached.size(), 7u);
    EXPECT_EQ(cached[2].position, Vector3(0, 0, 0));
    EXPECT_EQ(cached[6].pathIndex, 1);
    EXPECT_EQ(cached[6].pointIndex, 1);
    EXPECT_EQ(group.ExplodeGroup().size(), 5u);
}

TEST(PathGroup, PositionAtFractionalIndex)
{
    PathGroup group = Group({{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{5, 0, 0}, {6, 0, 0}}});
    // Index 2.5 is halfway across the jump between the two paths: (2 + 5) / 2 = 3.5. Indexes
    // outside the group are held at the first or last point.
    const std::pair<float, Vector3> cases[] = {
        {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {1.5f, {1.5f, 0, 0}}, {2.5f, {3.5f, 0, 0}}, {4, {6, 0, 0}}, {9, {6, 0, 0}},
    };
    for (auto [index, expected] : cases) ExpectNear(group.GetPosition(index), expected, std::to_string(index));
    EXPECT_EQ(PathGroup().GetPosition(1), Vector3::Zero());
    EXPECT_EQ(Group({{{4, 4, 4}}}).GetPosition(0.5f), Vector3(4, 4, 4));
    EXPECT_EQ(PathGroup::WorldPos({1, 2, 3}, nullptr), Vector3(1, 2, 3));
    EXPECT_EQ(PathGroup::LocalPos({1, 2, 3}, nullptr), Vector3(1, 2, 3));
}

} // namespace
