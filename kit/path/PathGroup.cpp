/*
 * Treats several point lists as one flat sequence, path after path. GetDetail turns a flat index
 * into a path and point, GetPosition interpolates between neighbouring details, and ExplodeGroup
 * writes the sequence out in the same order. Counts are summed afresh on each call, so edits to
 * paths show at once.
 */
#include "kit/path/PathGroup.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Corvid {

int PathGroup::DetailsCount() const
{
    int count = 0;
    for (const Path& path : paths) count += path.Count();
    return count;
}

std::optional<PathGroup::PointDetail> PathGroup::GetDetail(int index) const
{
    int count = DetailsCount();
    if (count < 1) return std::nullopt;
    // With paths of 3 and 2 points, -1 becomes 4; the loop passes the first path, leaving first at
    // 3, and returns path 1, point 1.
    if (index < 0) index += count;
    if (index < 0 || index >= count) return std::nullopt;
    int first = 0;
    for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
        const Path& path = paths[static_cast<std::size_t>(p)];
        // A path without points can never match here, so it is passed over.
        if (index < first + path.Count()) return PointDetail{path[index - first], p, index - first};
        first += path.Count();
    }
    return std::nullopt;
}

engine::Vector3 PathGroup::GetPosition(float index) const
{
    int count = DetailsCount();
    if (count == 0) return engine::Vector3::Zero();
    if (index < 0.0f || count == 1) return GetDetail(0)->position;
    // Stopping here keeps i + 1 below in range. Over paths of 3 and 2 points, index 2.5 lies
    // halfway between the last point of one path and the first of the next.
    if (index >= static_cast<float>(count - 1)) return GetDetail(count - 1)->position;
    float k = std::floor(index);
    int i = static_cast<int>(k);
    return engine::Vector3::LerpUnclamped(GetDetail(i)->position, GetDetail(i + 1)->position, index - k);
}

int PathGroup::GetPointsUntilPath(int pathIndex) const
{
    int count = 0;
    // A pathIndex equal to the number of paths is still allowed and gives the total.
    for (int p = 0; p < pathIndex; ++p) count += paths.at(static_cast<std::size_t>(p)).Count();
    return count;
}

std::vector<PathGroup::PointDetail>& PathGroup::ExplodeGroup(std::vector<PointDetail>& cachedList) const
{
    for (int p = 0; p < static_cast<int>(paths.size()); ++p) {
        const Path& path = paths[static_cast<std::size_t>(p)];
        for (int i = 0; i < path.Count(); ++i) cachedList.push_back({path[i], p, i});
    }
    return cachedList;
}

std::vector<PathGroup::PointDetail> PathGroup::ExplodeGroup() const
{
    std::vector<PointDetail> list;
    list.reserve(static_cast<std::size_t>(DetailsCount()));
    ExplodeGroup(list);
    return list;
}

engine::Vector3 PathGroup::WorldPos(engine::Vector3 position, const engine::Component* target)
{
    const engine::Transform* transform = target ? target->GetTransform() : nullptr;
    return transform ? transform->TransformPoint(position) : position;
}

engine::Vector3 PathGroup::LocalPos(engine::Vector3 position, const engine::Component* target)
{
    const engine::Transform* transform = target ? target->GetTransform() : nullptr;
    return transform ? transform->InverseTransformPoint(position) : position;
}

} // namespace Corvid
