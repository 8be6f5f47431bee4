/*
 * Lays the roads of the map pieces end to end and answers which place lies at a given distance
 * along them. The constructor processes each road's path group, adds up the lengths, and then
 * converts each road's stop points into places on the joined axis. Lookups walk the same lengths
 * to find the road, then ask that road's path for a place in local space; the Interpolation
 * getters bring it into world space when they are called.
 */
#include "game/world/CombinedPlayPath.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "game/world/MapPiece.h"
#include "game/world/Road.h"

namespace {

Road* RoadOf(const engine::Ref<MapPiece>& piece) { return piece ? piece->road.Get() : nullptr; }

} // namespace

engine::Vector3 CombinedPlayPath::Interpolation::Position() const
{
    engine::Vector3 local = interp.Position();
    return road ? road->GetTransform()->TransformPoint(local) : local;
}

engine::Vector3 CombinedPlayPath::Interpolation::SmoothPosition() const
{
    engine::Vector3 local = interp.SmoothPosition();
    return road ? road->GetTransform()->TransformPoint(local) : local;
}

engine::Vector3 CombinedPlayPath::Interpolation::Direction() const
{
    engine::Vector3 local = interp.Direction();
    // A direction is turned with the road but must not pick up the road's position, hence the
    // different transform from the two getters above.
    return road ? road->GetTransform()->TransformDirection(local) : local;
}

namespace {
std::uint64_t NextSerial()
{
    static std::uint64_t made = 0;
    // Counts from 1, so 0 is never the serial of a path.
    return ++made;
}
} // namespace

CombinedPlayPath::CombinedPlayPath(const std::vector<engine::Ref<MapPiece>>& pieces) : serial(NextSerial())
{
    for (const auto& piece : pieces) {
        Road* road = RoadOf(piece);
        if (!road) {
            // A stop per piece keeps the numbering only if every piece has its road: say so loudly.
            engine::Log::Error("Map piece '" + (piece ? piece->mpID : std::string("?")) +
                               "' has no road; it is left out of the play path");
            continue;
        }
        roads.push_back({road, std::make_unique<Corvid::ProcessedPathGroup>(road->pathGroup)});
        // The same running sum Interpolate walks, so the clamped end lands inside the last road.
        totalLength += roads.back().path->length;
    }
    // Has to come last: the stops are looked up through Interpolate, which needs the filled
    // `roads` and clamps to the finished `totalLength`.
    stopPoints = CalculateStopPoints(pieces);
}

std::vector<CombinedPlayPath::StopPoint>
CombinedPlayPath::CalculateStopPoints(const std::vector<engine::Ref<MapPiece>>& pieces) const
{
    std::vector<StopPoint> stops;
    float offset = 0.0f;
    for (const auto& piece : pieces) {
        Road* road = RoadOf(piece);
        if (!road) continue;
        auto found = std::find_if(roads.begin(), roads.end(), [&](const RoadPath& r) { return r.road == road; });
        if (found == roads.end()) continue;
        const Corvid::ProcessedPathGroup& path = *found->path;
        // Converts a point index on this road, fractions included, into a distance from the road's
        // start.
        auto distanceAt = [&](float index) {
            const float last = static_cast<float>(std::max(0, static_cast<int>(path.points.size()) - 1));
            if (index < 0.0f || index > last)
                engine::Log::Error("Map piece '" + piece->mpID + "': stop point " + std::to_string(index) +
                                   " lies outside its road's points; held at the nearest end");
            auto at = path.InterpolatePosition(engine::Mathf::Clamp(index, 0.0f, last), true);
            return at ? at->TotalDist() : 0.0f;
        };
        StopPoint stop;
        stop.index = static_cast<int>(stops.size());
        stop.mapPiece = piece;
        stop.stopIndex = road->stopPathPoint;
        // `offset` is the length of the roads already passed: after a road 10 long, a stop 4 into
        // the next one lies at 14.
        if (auto start = Interpolate(offset + distanceAt(road->stopPathPoint.x), true)) stop.startInterp = *start;
        if (auto end = Interpolate(offset + distanceAt(road->stopPathPoint.y), true)) stop.endInterp = *end;
        stops.push_back(std::move(stop));
        offset += path.length;
    }
    return stops;
}

std::optional<CombinedPlayPath::Interpolation> CombinedPlayPath::Interpolate(float distance, bool clamped) const
{
    Hint hint;
    return Interpolate(distance, clamped, hint);
}

// The hint only shortens the search and never changes which road answers. With roads 10 and 20
// long and the hint on the second, distance 15 starts there; distance 10 is not past that road's
// start, so the search begins at the first road, which owns the shared point.
std::optional<CombinedPlayPath::Interpolation> CombinedPlayPath::Interpolate(float distance, bool clamped,
                                                                             Hint& hint) const
{
    if (clamped) distance = engine::Mathf::Clamp(distance, 0.0f, totalLength);
    // Roads before the hinted one are skipped only while the distance lies at or past its start,
    // so the earlier road still answers at a shared point.
    std::size_t first = 0;
    float start = 0.0f;
    if (hint.road < roads.size()) {
        float hintStart = 0.0f;
        for (std::size_t i = 0; i < hint.road; ++i) hintStart += roads[i].path->length;
        if (hintStart < distance || hint.road == 0) {
            first = hint.road;
            start = hintStart;
        }
    }
    for (std::size_t i = first; i < roads.size(); ++i) {
        const RoadPath& entry = roads[i];
        const float end = start + entry.path->length;
        if (start <= distance && distance <= end) {
            // The remembered point index belongs to the previous road's path and means nothing on
            // this one.
            if (i != hint.road) hint.point = 0;
            hint.road = i;
            auto at = entry.path->Interpolate(distance - start, true, hint.point);
            if (!at) return std::nullopt;
            Interpolation result;
            result.road = entry.road;
            result.path = entry.path.get();
            result.interp = *at;
            result.distance = distance;
            result.distanceInRoad = distance - start;
            return result;
        }
        start = end;
    }
    return std::nullopt;
}

const CombinedPlayPath::StopPoint* CombinedPlayPath::GetStopPoint(int index, bool clamped) const
{
    const int count = static_cast<int>(stopPoints.size());
    // The upper bound is the count, not the last index: with three stops, -1 gives stop 0, while 5
    // becomes 3 and returns null.
    if (clamped) index = engine::Mathf::Clamp(index, 0, count);
    if (index < 0 || index >= count) return nullptr;
    return &stopPoints[static_cast<std::size_t>(index)];
}
