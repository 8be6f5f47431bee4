#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "kit/path/PathGroup.h"

namespace Corvid {

/// A path group indexed by distance, for vehicles that ask every physics step where they are.
/// Positions and directions stay in the owner's local space.
///
/// Points link to their neighbours and interpolations point at points, so a processed group is
/// move-only: moving keeps every point where it is, copying would not.
class ProcessedPathGroup {
public:
    class Point {
    public:
        /// Ordinal counted from 1.
        int index = 0;
        int pathIndex = 0;
        int pointIndex = 0;
        engine::Vector3 pos;
        /// Unit direction of travel, or zero for an isolated point.
        engine::Vector3 dir;
        engine::Vector3 up = engine::Vector3::Up();
        /// From the first point of the group along the polyline.
        float totalDist = 0.0f;
        /// From the first point of this point's path; a path's first point carries the jump from
        /// the previous path.
        float pathDist = 0.0f;
        /// From the previous point.
        float deltaDist = 0.0f;
        const Point* prev = nullptr;
        const Point* next = nullptr;

        Point() = default;
        Point(Point&&) = default;
        Point& operator=(Point&&) = default;

        void UpdateLinked(const Point* previous, const Point* following)
        {
            prev = previous;
            next = following;
        }
    };

    /// A place between two consecutive points. One that sits on a point refers to it twice.
    class Interpolation {
    public:
        int index1 = 0;
        int index2 = 0;
        /// In [0, 1], from point1 to point2.
        float ratio = 0.0f;
        const Point* point1 = nullptr;
        const Point* point2 = nullptr;

        Interpolation(const Point* p1, const Point* p2, float r);
        explicit Interpolation(const Point* point) : Interpolation(point, point, 0.0f) {}

        engine::Vector3 Position() const;
        /// Blended, not re-normalised.
        engine::Vector3 Direction() const;
        engine::Vector3 Up() const;
        float TotalDist() const;
        /// On the Catmull-Rom curve through the neighbours when both ends have one.
        engine::Vector3 SmoothPosition() const;
        /// Replaces the two points only; indexes and ratio stay.
        void ResetPoints(const Point* p1, const Point* p2)
        {
            point1 = p1;
            point2 = p2;
        }

    private:
        template <typename Value, typename Field> Value Blend(Field field, Value fallback) const;
    };

    /// One per detail of the group, same order. Not to be resized: the points link to each other.
    std::vector<Point> points;
    int pathCount = 0;
    /// totalDist of the last point, 0 without points.
    float length = 0.0f;
    /// The source group as it was processed.
    PathGroup group;

    explicit ProcessedPathGroup(PathGroup source);
    ProcessedPathGroup(ProcessedPathGroup&&) = default;
    ProcessedPathGroup& operator=(ProcessedPathGroup&&) = default;

    /// The place at `dist` from the start (held within [0, length] when clamped). None before the
    /// start or past the end unclamped, and for a group without points. Finds the segment by
    /// binary search over totalDist.
    std::optional<Interpolation> Interpolate(float dist, bool clamped) const;
    /// The same answer, starting from `hint`, the index of the segment's first point found last time
    /// (updated to the one found now): a caller that moves a little each step finds its place in
    /// constant time; any other hint falls back to the search.
    std::optional<Interpolation> Interpolate(float dist, bool clamped, std::size_t& hint) const;
    /// The same answers by scanning the points in order: the reference for Interpolate.
    std::optional<Interpolation> InterpolateLinear(float dist, bool clamped) const;
    /// The place at a fractional point index (2.5: halfway between points[2] and points[3]), held
    /// at the last point above the last index. None below 0 unclamped, above the point count, or
    /// without points; a single point answers itself.
    std::optional<Interpolation> InterpolatePosition(float index, bool clamped) const;
    /// Interpolate from a point's totalDist; none for an index outside the list.
    std::optional<Interpolation> InterpolateFromPoint(int pointIndex, float distance, bool clamped) const;
    /// Interpolate from the first point of a path; none for a path outside the group or without points.
    std::optional<Interpolation> InterpolateFromPath(int pathIndex, float distance, bool clamped) const;
    std::optional<Interpolation> InterpolateNormalized(float ratio, bool clamped) const
    {
        return Interpolate(length * ratio, clamped);
    }

    /// The linked point list of a group; empty without one.
    static std::vector<Point> Process(const PathGroup* source);

private:
    std::optional<Interpolation> Between(const Point& point1, float dist) const;
};

} // namespace Corvid
