#pragma once
#include <optional>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Component;
}

namespace Corvid {

/// One or more polylines of points in the local space of the component that owns them: the
/// editable form of a road, rail or crossing.
class PathGroup {
public:
    struct Path {
        std::vector<engine::Vector3> points;

        int Count() const { return static_cast<int>(points.size()); }
        /// Bounds-checked: throws std::out_of_range.
        engine::Vector3& operator[](int i) { return points.at(static_cast<std::size_t>(i)); }
        const engine::Vector3& operator[](int i) const { return points.at(static_cast<std::size_t>(i)); }
    };

    /// One point seen through the whole group.
    struct PointDetail {
        engine::Vector3 position;
        int pathIndex = 0;
        int pointIndex = 0;
    };

    std::vector<Path> paths;

    /// Points of all paths together: the length of the flat sequence of details.
    int DetailsCount() const;
    /// The detail at a flat index; a negative index counts from the end (-1 is the last). None
    /// when still out of range.
    std::optional<PointDetail> GetDetail(int index) const;
    std::optional<PointDetail> FirstDetail() const { return GetDetail(0); }
    std::optional<PointDetail> LastDetail() const { return GetDetail(-1); }
    /// The position at a fractional flat index, held at the first and last details. Zero for a
    /// group without points.
    engine::Vector3 GetPosition(float index) const;
    /// Points in the paths before `pathIndex`; throws std::out_of_range past the last path.
    int GetPointsUntilPath(int pathIndex) const;
    /// Appends every detail, in flat order, to `cachedList` (not cleared first) and returns it.
    std::vector<PointDetail>& ExplodeGroup(std::vector<PointDetail>& cachedList) const;
    std::vector<PointDetail> ExplodeGroup() const;

    /// Local to world through the target's transform; unchanged without a target.
    static engine::Vector3 WorldPos(engine::Vector3 position, const engine::Component* target);
    /// World to local through the target's transform; unchanged without a target.
    static engine::Vector3 LocalPos(engine::Vector3 position, const engine::Component* target);
};

} // namespace Corvid
