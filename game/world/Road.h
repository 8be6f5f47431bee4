#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "kit/math/RangeInteger.h"
#include "kit/path/PathGroup.h"

/// A piece's road: the centre line the convoy drives, in the road's local space, with its ends.
class Road : public engine::Component {
public:
    /// A further place where decorative pieces may attach.
    struct ExtraEnd {
        engine::Vector3 position;
        /// Points out of the road.
        engine::Vector3 direction;
    };

    const char* TypeName() const override { return "Road"; }

    /// The first path's first point is the main start, the group's last point the main end.
    Corvid::PathGroup pathGroup;
    /// Local direction at the main start, pointing out of the road.
    engine::Vector3 pathStartDir = engine::Vector3::Forward();
    /// Local direction at the main end, pointing out of the road.
    engine::Vector3 pathEndDir = engine::Vector3::Forward();
    /// Fractional point indexes into the processed path: x where a car stops before the crossing,
    /// y where the crossing zone ends.
    engine::Vector2 stopPathPoint;
    std::vector<ExtraEnd> extraEnds;

    void GetWorldMainStartPoint(engine::Vector3& position, engine::Vector3& direction) const;
    void GetWorldMainEndPoint(engine::Vector3& position, engine::Vector3& direction) const;
    /// −1: main end; −2: main start; 0 and up: an extra end; anything else: zero and zero.
    void GetWorldEndPoint(int index, engine::Vector3& position, engine::Vector3& direction) const;
    /// The end indexes an editor may offer.
    Corvid::RangeInteger GetEndPointIndexRange() const;
    /// Snaps every point onto this road's own surface just below it (authoring).
    void FixRoadPoints();
};
