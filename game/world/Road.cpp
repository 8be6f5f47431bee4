/*
 * Turns a road's locally stored ends into world positions and directions, and moves path points
 * onto the road surface. GetWorldEndPoint is the indexed entry: it forwards to the two main-end
 * methods or reads extraEnds, and GetEndPointIndexRange gives the indexes it understands.
 * Directions go through TransformDirection, so they do not pick up the road's position as points
 * do.
 */
#include "game/world/Road.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"

REFLECT_VALUE_TYPE(Road::ExtraEnd)
{
    type.Field("position", &Road::ExtraEnd::position).Field("direction", &Road::ExtraEnd::direction);
}

REFLECT_TYPE(Road, engine::Component)
{
    type.Field("pathGroup", &Road::pathGroup)
        .Field("pathStartDir", &Road::pathStartDir)
        .Field("pathEndDir", &Road::pathEndDir)
        .Field("stopPathPoint", &Road::stopPathPoint)
        .Field("extraEnds", &Road::extraEnds)
        .Method("FixRoadPoints", &Road::FixRoadPoints);
}

void Road::GetWorldMainStartPoint(engine::Vector3& position, engine::Vector3& direction) const
{
    const engine::Transform* t = GetTransform();
    direction = t->TransformDirection(pathStartDir);
    auto first = pathGroup.FirstDetail();
    // An empty path group gives the world origin, not the road's own position, while the direction
    // is still set.
    position = first ? t->TransformPoint(first->position) : engine::Vector3{};
}

void Road::GetWorldMainEndPoint(engine::Vector3& position, engine::Vector3& direction) const
{
    const engine::Transform* t = GetTransform();
    direction = t->TransformDirection(pathEndDir);
    auto last = pathGroup.LastDetail();
    position = last ? t->TransformPoint(last->position) : engine::Vector3{};
}

void Road::GetWorldEndPoint(int index, engine::Vector3& position, engine::Vector3& direction) const
{
    if (index == -1) return GetWorldMainEndPoint(position, direction);
    if (index == -2) return GetWorldMainStartPoint(position, direction);
    if (index >= 0 && index < static_cast<int>(extraEnds.size())) {
        const ExtraEnd& end = extraEnds[static_cast<std::size_t>(index)];
        position = GetTransform()->TransformPoint(end.position);
        direction = GetTransform()->TransformDirection(end.direction);
        return;
    }
    position = {};
    direction = {};
}

// The cast precedes the subtraction, so a road without extra ends gives -2 to -1 instead of an
// unsigned wrap; two extra ends give -2 to 1.
Corvid::RangeInteger Road::GetEndPointIndexRange() const { return {-2, static_cast<int>(extraEnds.size()) - 1}; }

void Road::FixRoadPoints()
{
    engine::Transform* t = GetTransform();
    for (auto& path : pathGroup.paths)
        for (auto& point : path.points) {
            engine::RaycastHit hit;
            // The ray starts at the point itself and reaches one unit down; a point with nothing
            // in that span stays where it is.
            if (!engine::Physics::Raycast(t->TransformPoint(point), engine::Vector3::Down(), hit, 1.0f)) continue;
            engine::Transform* hitTransform = hit.collider->GetTransform();
            // A hit on another object's collider leaves the point alone, while surfaces on the
            // road's sub-objects count as its own. The hit is in world space and must be converted
            // back before it is stored.
            if (hitTransform == t || hitTransform->IsChildOf(t)) point = t->InverseTransformPoint(hit.point);
        }
}
