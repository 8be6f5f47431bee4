/*
 * Flattens a path group once into a list of points with directions and running distances, then
 * answers where a distance or fractional index falls on it. Process fills the list in the
 * constructor; the distance lookups find the last point at or before the distance and hand it to
 * Between, which builds an Interpolation. That result holds pointers into points, so it must not
 * outlive the object it came from. Distances run on across path boundaries, gaps included.
 */
#include "kit/path/ProcessedPathGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "kit/math/MathUtils.h"

namespace Corvid {

using engine::Vector3;

// --- Interpolation ---

ProcessedPathGroup::Interpolation::Interpolation(const Point* p1, const Point* p2, float r)
    : index1(p1 ? p1->index : 0), index2(p2 ? p2->index : 0), ratio(r), point1(p1), point2(p2)
{
    // An exact end collapses both pointers onto one point, so Blend reads it without arithmetic.
    // index1 and index2 were set before this and still name the original pair.
    if (ratio == 0.0f)
        point2 = point1;
    else if (ratio == 1.0f)
        point1 = point2;
}

// Serves the getters, with field as a pointer to the member to read. A ratio of exactly 0 or 1
// needs just one point; otherwise both must exist or the fallback is returned. totalDist 10 and 14
// at ratio 0.25 give 11.
template <typename Value, typename Field>
Value ProcessedPathGroup::Interpolation::Blend(Field field, Value fallback) const
{
    if (ratio == 0.0f && point1) return point1->*field;
    if (ratio == 1.0f && point2) return point2->*field;
    if (!point1 || !point2) return fallback;
    float t = engine::Mathf::Clamp01(ratio);
    return point1->*field + (point2->*field - point1->*field) * t;
}

Vector3 ProcessedPathGroup::Interpolation::Position() const { return Blend(&Point::pos, Vector3::Zero()); }

Vector3 ProcessedPathGroup::Interpolation::Direction() const { return Blend(&Point::dir, Vector3::Zero()); }

Vector3 ProcessedPathGroup::Interpolation::Up() const { return Blend(&Point::up, Vector3::Up()); }

float ProcessedPathGroup::Interpolation::TotalDist() const { return Blend(&Point::totalDist, 0.0f); }

Vector3 ProcessedPathGroup::Interpolation::SmoothPosition() const
{
    // The curve needs a neighbour on each side, so the first and last segments fall back to the
    // straight line.
    if (point1 && point1->prev && point2 && point2->next)
        return MathUtils::GetCatmullRomPosition(ratio, point1->prev->pos, point1->pos, point2->pos, point2->next->pos);
    return Position();
}

// --- ProcessedPathGroup ---

ProcessedPathGroup::ProcessedPathGroup(PathGroup source)
    : points(Process(&source)), pathCount(static_cast<int>(source.paths.size())),
      length(points.empty() ? 0.0f : points.back().totalDist), group(std::move(source))
{
}

std::vector<ProcessedPathGroup::Point> ProcessedPathGroup::Process(const PathGroup* source)
{
    std::vector<Point> list;
    if (!source) return list;
    std::vector<PathGroup::PointDetail> details = source->ExplodeGroup();
    list.reserve(details.size());
    for (std::size_t i = 0; i < details.size(); ++i) {
        const Vector3 p = details[i].position;
        Point point;
        // Numbered from 1, which leaves 0 for a missing point in the Interpolation constructor.
        point.index = static_cast<int>(i) + 1;
        point.pathIndex = details[i].pathIndex;
        point.pointIndex = details[i].pointIndex;
        point.pos = p;
        // A point looks towards its successor, even into the next path; the last one takes the
        // direction of the segment that reaches it.
        if (i + 1 < details.size())
            point.dir = (details[i + 1].position - p).Normalized();
        else if (i > 0)
            point.dir = (p - details[i - 1].position).Normalized();
        if (i > 0) {
            const Point& previous = list.back();
            point.deltaDist = Vector3::Distance(p, previous.pos);
            point.totalDist = previous.totalDist + point.deltaDist;
            point.pathDist = point.deltaDist + (previous.pathIndex == point.pathIndex ? previous.pathDist : 0.0f);
        }
        list.push_back(std::move(point));
    }
    // The links are addresses of list elements, so they are set after the last push_back.
    // Returning the vector by move or elision keeps its buffer, and so the links.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].UpdateLinked(i > 0 ? &list[i - 1] : nullptr, i + 1 < list.size() ? &list[i + 1] : nullptr);
    return list;
}

std::optional<ProcessedPathGroup::Interpolation> ProcessedPathGroup::Between(const Point& point1, float dist) const
{
    // An exact hit is answered first, so the last point, which has no next, is still found when
    // dist equals length.
    if (dist == point1.totalDist) return Interpolation(&point1, &point1, 0.0f);
    const Point* point2 = point1.next;
    if (!point2 || dist > point2->totalDist) return std::nullopt;
    // Callers pass the last point at or before dist, so dist now lies past point1 and the divisor
    // is above zero. With totalDist 10 and 14, dist 11 gives 0.25.
    float ratio = engine::Mathf::Clamp01((dist - point1.totalDist) / (point2->totalDist - point1.totalDist));
    return Interpolation(&point1, point2, ratio);
}

std::optional<ProcessedPathGroup::Interpolation> ProcessedPathGroup::Interpolate(float dist, bool clamped) const
{
    if (clamped) dist = engine::Mathf::Clamp(dist, 0.0f, length);
    // totalDist never decreases along the list, so the last point at or before dist is the one
    // before the first point past it; of points with equal totalDist the last one wins.
    auto past =
        std::upper_bound(points.begin(), points.end(), dist, [](float d, const Point& p) { return d < p.totalDist; });
    if (past == points.begin()) return std::nullopt;
    return Between(*(past - 1), dist);
}

std::optional<ProcessedPathGroup::Interpolation> ProcessedPathGroup::Interpolate(float dist, bool clamped,
                                                                                 std::size_t& hint) const
{
    if (clamped) dist = engine::Mathf::Clamp(dist, 0.0f, length);
    // A few points forward of the last place cover a step of driving; further jumps search.
    constexpr std::size_t MaxWalk = 4;
    const std::size_t n = points.size();
    if (hint < n && points[hint].totalDist <= dist) {
        std::size_t i = hint;
        for (std::size_t walked = 0; walked < MaxWalk && i + 1 < n && points[i + 1].totalDist <= dist; ++walked) ++i;
        // Tells a walk that arrived from one that ran out of steps. With points 1 apart and a hint
        // of 10, dist 12.5 arrives at 12, while dist 20 stops at 14 and goes on to the search.
        if (i + 1 == n || points[i + 1].totalDist > dist) {
            hint = i;
            return Between(points[i], dist);
        }
    }
    auto found = Interpolate(dist, false);
    if (found) hint = static_cast<std::size_t>(found->point1 - points.data());
    return found;
}

std::optional<ProcessedPathGroup::Interpolation> ProcessedPathGroup::InterpolateLinear(float dist, bool clamped) const
{
    if (clamped) dist = engine::Mathf::Clamp(dist, 0.0f, length);
    const Point* point1 = nullptr;
    for (const Point& p : points) {
        if (p.totalDist > dist) break;
        point1 = &p;
    }
    if (!point1) return std::nullopt;
    return Between(*point1, dist);
}

std::optional<ProcessedPathGroup::Interpolation> ProcessedPathGroup::InterpolatePosition(float index,
                                                                                         bool clamped) const
{
    const int n = static_cast<int>(points.size());
    if ((index < 0.0f && !clamped) || index > static_cast<float>(n) || n == 0) return std::nullopt;
    if (n == 1) return Interpolation(&points[0]);
    if (index < 0.0f) return Interpolation(&points[0], &points[1], 0.0f);
    const int last = n - 1;
    // The end is passed as the last pair with ratio 1, which makes both pointers the last point:
    // with 5 points, index 4 passes points 3 and 4 and ends with 4 twice.
    if (index >= static_cast<float>(last))
        return Interpolation(&points[static_cast<std::size_t>(n - 2)], &points[static_cast<std::size_t>(last)], 1.0f);
    float k = std::floor(index);
    auto i = static_cast<std::size_t>(k);
    return Interpolation(&points[i], &points[i + 1], index - k);
}

std::optional<ProcessedPathGroup::Interpolation>
ProcessedPathGroup::InterpolateFromPoint(int pointIndex, float distance, bool clamped) const
{
    // pointIndex counts from 0 over the whole list, unlike Point::pointIndex, which counts within
    // a path.
    if (pointIndex < 0 || pointIndex >= static_cast<int>(points.size())) return std::nullopt;
    return Interpolate(points[static_cast<std::size_t>(pointIndex)].totalDist + distance, clamped);
}

std::optional<ProcessedPathGroup::Interpolation> ProcessedPathGroup::InterpolateFromPath(int pathIndex, float distance,
                                                                                         bool clamped) const
{
    if (pathIndex < 0 || pathIndex >= pathCount) return std::nullopt;
    // Points run path by path, so the path's first point is found by its path index.
    auto first = std::lower_bound(points.begin(), points.end(), pathIndex,
                                  [](const Point& p, int path) { return p.pathIndex < path; });
    // A path without points has no entry: with paths of 3, 0 and 2 points, asking for path 1 lands
    // on the first point of path 2 and gives none.
    if (first == points.end() || first->pathIndex != pathIndex) return std::nullopt;
    return Interpolate(first->totalDist + distance, clamped);
}

} // namespace Corvid
