#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "kit/path/ProcessedPathGroup.h"

class MapPiece;
class Road;

/// The base pieces' roads joined into one distance axis, with one stop per piece.
class CombinedPlayPath {
public:
    /// A place on the combined path.
    class Interpolation {
    public:
        engine::Ref<Road> road;
        const Corvid::ProcessedPathGroup* path = nullptr;
        /// In the road's local space.
        Corvid::ProcessedPathGroup::Interpolation interp{nullptr, nullptr, 0.0f};
        /// Along the combined path.
        float distance = 0.0f;
        /// Along this road.
        float distanceInRoad = 0.0f;

        engine::Vector3 Position() const;
        engine::Vector3 SmoothPosition() const;
        engine::Vector3 Direction() const;
    };

    /// Where a car waits before piece `index`'s crossing, and where it has crossed.
    class StopPoint {
    public:
        /// The piece's position in the level, the same number as a car's `stopIndex`.
        int index = 0;
        engine::Ref<MapPiece> mapPiece;
        /// A copy of the road's `stopPathPoint`.
        engine::Vector2 stopIndex;
        Interpolation startInterp;
        Interpolation endInterp;
    };

    /// One base piece's road with its processed path. The path sits behind a pointer so the
    /// interpolations that point at it stay valid.
    struct RoadPath {
        engine::Ref<Road> road;
        std::unique_ptr<Corvid::ProcessedPathGroup> path;
    };

    explicit CombinedPlayPath(const std::vector<engine::Ref<MapPiece>>& pieces);

    /// Tells this path from any other made in this process, even one at the same address.
    const std::uint64_t serial;

    /// In piece order.
    std::vector<RoadPath> roads;
    float totalLength = 0.0f;
    std::vector<StopPoint> stopPoints;

    std::vector<StopPoint> CalculateStopPoints(const std::vector<engine::Ref<MapPiece>>& pieces) const;
    /// Where a lookup found its place last time: a car sampling the path every step starts there.
    struct Hint {
        std::size_t road = 0;
        std::size_t point = 0;
    };

    /// The place at `distance`; at a point two roads share the earlier road answers. None only
    /// unclamped and out of range.
    std::optional<Interpolation> Interpolate(float distance, bool clamped) const;
    /// The same answer, starting from `hint` and updating it.
    std::optional<Interpolation> Interpolate(float distance, bool clamped, Hint& hint) const;
    /// With `clamped` a negative index reads as 0. None past the last stop.
    const StopPoint* GetStopPoint(int index, bool clamped) const;
};
