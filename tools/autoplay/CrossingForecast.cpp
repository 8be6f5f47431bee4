#include "tools/autoplay/CrossingForecast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/EnemyRoadBase.h"
#include "game/vehicles/EnemyRoadTrain.h"
#include "game/vehicles/EnemyTrain.h"
#include "game/vehicles/EnemyVehicle.h"
#include "game/vehicles/TrainSiren.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/LevelRoot.h"
#include "game/world/MapPiece.h"
#include "kit/path/ProcessedPathGroup.h"

namespace {

constexpr double Forever = std::numeric_limits<double>::infinity();
/// Sampling step along both paths when the crossings are measured.
constexpr float SampleStep = 0.2f;
/// Half the width of the widest crossing vehicle (trains and buses).
constexpr float VehicleHalfWidth = 0.5f;
/// Room for error on every side.
constexpr float SpaceMargin = 0.08f;

float GroundDistanceSquared(engine::Vector3 a, engine::Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// The share along the segment from `a` to `b` of its point nearest to `p` (ground plane).
float SegmentShare(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p)
{
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    if (!(lengthSquared > 0.0f)) return 0.0f;
    return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSquared, 0.0f, 1.0f);
}

/// Where on a polyline (ground plane) a point is nearest: the segment, the share along it, and how
/// far (squared).
struct Nearest {
    std::size_t segment = 0;
    float t = 0.0f;
    float distanceSquared = std::numeric_limits<float>::max();
};

Nearest NearestOnLine(const std::vector<engine::Vector3>& line, engine::Vector3 p)
{
    Nearest best;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const float t = SegmentShare(line[i], line[i + 1], p);
        const float distance = GroundDistanceSquared(line[i] + (line[i + 1] - line[i]) * t, p);
        if (distance < best.distanceSquared) best = {i, t, distance};
    }
    return best;
}

/// A polyline on the ground that answers "is this point within so far of it?" as the distance to
/// its nearest segment would, without measuring the segments of runs whose bounds lie farther off.
class GroundLine {
public:
    explicit GroundLine(const std::vector<engine::Vector3>& line) : points(line)
    {
        for (std::size_t first = 0; first + 1 < points.size(); first += RunLength) {
            Run run{first, std::min(first + RunLength, points.size() - 1)};
            run.minX = run.maxX = points[first].x;
            run.minZ = run.maxZ = points[first].z;
            for (std::size_t i = first + 1; i <= run.end; ++i) {
                run.minX = std::min(run.minX, points[i].x);
                run.maxX = std::max(run.maxX, points[i].x);
                run.minZ = std::min(run.minZ, points[i].z);
                run.maxZ = std::max(run.maxZ, points[i].z);
            }
            runs.push_back(run);
        }
    }

    bool Within(engine::Vector3 p, float limit) const
    {
        // A run's bounds hold its segments, so none of them is nearer than the bounds; the slack
        // covers the rounding of the measured points, so a run skipped has no segment within reach.
        const float reach = limit + BoundsSlack;
        float best = std::numeric_limits<float>::max();
        for (const Run& run : runs) {
            const float dx = std::max({run.minX - p.x, 0.0f, p.x - run.maxX});
            const float dz = std::max({run.minZ - p.z, 0.0f, p.z - run.maxZ});
            if (dx * dx + dz * dz > reach * reach) continue;
            for (std::size_t i = run.first; i < run.end; ++i) best = std::min(best, SegmentDistanceSquared(i, p));
        }
        return std::sqrt(best) <= limit;
    }

private:
    static constexpr std::size_t RunLength = 8;
    static constexpr float BoundsSlack = 0.01f;
    struct Run {
        std::size_t first = 0;
        std::size_t end = 0; // the last point of the run's last segment
        float minX = 0.0f, maxX = 0.0f, minZ = 0.0f, maxZ = 0.0f;
    };

    /// As NearestOnLine measures segment `i`.
    float SegmentDistanceSquared(std::size_t i, engine::Vector3 p) const
    {
        const engine::Vector3 a = points[i];
        const engine::Vector3 b = points[i + 1];
        return GroundDistanceSquared(a + (b - a) * SegmentShare(a, b, p), p);
    }

    const std::vector<engine::Vector3>& points;
    std::vector<Run> runs;
};

bool SirenSounds(const EnemyRoadTrain& road)
{
    for (const auto& siren : road.sirens)
        if (siren)
            for (const auto& light : siren->lights)
                if (light && light->GetGameObject()->ActiveSelf()) return true;
    return false;
}

/// The vehicle's middle as the player sees it: its solid body, else its transform.
engine::Vector3 VehicleCentre(const EnemyVehicle& vehicle)
{
    if (vehicle.col) return vehicle.col->Bounds().center;
    return vehicle.GetTransform()->Position();
}

bool Visible(const EnemyVehicle& vehicle)
{
    return vehicle.GetGameObject()->ActiveInHierarchy() && !vehicle.isPoweredThrough;
}

} // namespace

bool CrossingForecast::HasTrainCrossing() const
{
    return std::any_of(watches.begin(), watches.end(), [](const Watch& w) { return w.train; });
}

void CrossingForecast::Observe(const LevelRoot& root, double time)
{
    now = time;
    // What was learnt in another level stays there, so a run goes the same whatever came before it.
    if (builtFor != &root) longestVehicle = FirstGuessLength;
    if (builtFor != &root || root.currentStopIndex != builtStop) Rebuild(root);
    for (Watch& watch : watches) {
        EnemyRoadBase* road = watch.road.Get();
        if (!road) continue;
        // The watch knows its road's kind from when it was made.
        auto* trainRoad = watch.train ? static_cast<EnemyRoadTrain*>(road) : nullptr;
        if (!trainRoad) {
            // The longest crossing car seen sets the gap a car needs (a train has its own watch).
            for (const auto& obstacle : road->obstacles) {
                EnemyVehicle* vehicle = obstacle ? obstacle->AsVehicle() : nullptr;
                if (vehicle && Visible(*vehicle)) longestVehicle = std::max(longestVehicle, vehicle->ActualLength());
            }
            continue;
        }
        if (SirenSounds(*trainRoad)) {
            // Sounding already when first seen: the train may be due at once.
            if (watch.sirenOnAt < 0.0) watch.sirenOnAt = watch.watched ? now : now - SirenLead;
        } else {
            watch.sirenOnAt = -1.0;
        }
        EnemyVehicle* train = trainRoad->train.Get();
        if (train && Visible(*train)) {
            const float at = Project(watch, VehicleCentre(*train));
            if (watch.lastSeen >= 0.0 && now > watch.lastSeen && at > watch.lastTrainAt) {
                const float speed = static_cast<float>((at - watch.lastTrainAt) / (now - watch.lastSeen));
                watch.trainSpeed = std::max(watch.trainSpeed, speed);
            }
            watch.lastTrainAt = at;
            watch.lastSeen = now;
        } else {
            watch.lastSeen = -1.0;
        }
        watch.watched = true;
    }
}

void CrossingForecast::Rebuild(const LevelRoot& root)
{
    builtFor = const_cast<LevelRoot*>(&root);
    builtStop = root.currentStopIndex;
    watches.clear();
    const CombinedPlayPath* path = root.combinedPlayPath.get();
    const CombinedPlayPath::StopPoint* stop = path ? path->GetStopPoint(root.currentStopIndex, false) : nullptr;
    if (!stop) return;
    const CombinedPlayPath::StopPoint* next = path->GetStopPoint(root.currentStopIndex + 1, false);
    const float playFrom = std::max(0.0f, stop->startInterp.distance - 3.0f);
    const float playTo = next ? next->startInterp.distance : path->totalLength;
    std::vector<std::pair<float, engine::Vector3>> way;
    for (float d = playFrom; d <= playTo + SampleStep * 0.5f; d += SampleStep)
        if (auto at = path->Interpolate(std::min(d, playTo), true)) way.emplace_back(at->distance, at->Position());

    float carHalfWidth = 0.0f;
    for (const auto& car : root.cars)
        if (car && car->bc) carHalfWidth = std::max(carHalfWidth, car->bc->Size().x * 0.5f);
    if (carHalfWidth <= 0.0f) carHalfWidth = 0.4f;
    std::vector<engine::Vector3> wayPoints;
    for (const auto& sample : way) wayPoints.push_back(sample.second);
    const GroundLine convoyWay(wayPoints);

    for (int stop = root.currentStopIndex; stop <= root.currentStopIndex + 1; ++stop) {
        const MapPiece* piece = root.PieceAtStop(stop);
        if (!piece) continue;
        for (const auto& roadRef : piece->enemyRoads) {
            EnemyRoadBase* road = roadRef.Get();
            if (!road || !road->processedPath || road->processedPath->points.size() < 2) continue;
            Watch watch;
            watch.road = road;
            watch.train = dynamic_cast<EnemyRoadTrain*>(road) != nullptr;
            for (const auto& point : road->processedPath->points) {
                watch.points.push_back(road->GetTransform()->TransformPoint(point.pos));
                watch.distances.push_back(point.totalDist);
            }
            // Along the convoy's way: where a vehicle's side would touch the car's body; along the
            // road: where the car's side would touch a vehicle's body. Both lengths are in the
            // intervals the bodies cover.
            watch.playFrom = watch.roadFrom = std::numeric_limits<float>::max();
            watch.playTo = watch.roadTo = std::numeric_limits<float>::lowest();
            const GroundLine roadLine(watch.points);
            for (const auto& [d, p] : way)
                if (roadLine.Within(p, VehicleHalfWidth + SpaceMargin)) {
                    watch.playFrom = std::min(watch.playFrom, d);
                    watch.playTo = std::max(watch.playTo, d);
                }
            for (std::size_t i = 0; i + 1 < watch.points.size(); ++i) {
                const float segment = watch.distances[i + 1] - watch.distances[i];
                const int steps = std::max(1, static_cast<int>(std::ceil(segment / SampleStep)));
                for (int k = 0; k <= steps; ++k) {
                    const float t = static_cast<float>(k) / static_cast<float>(steps);
                    const engine::Vector3 q = watch.points[i] + (watch.points[i + 1] - watch.points[i]) * t;
                    if (!convoyWay.Within(q, carHalfWidth + SpaceMargin)) continue;
                    const float at = watch.distances[i] + segment * t;
                    watch.roadFrom = std::min(watch.roadFrom, at);
                    watch.roadTo = std::max(watch.roadTo, at);
                }
            }
            const bool crosses = watch.playFrom <= watch.playTo && watch.roadFrom <= watch.roadTo;
            if (crosses) {
                // Samples fall up to a step apart: widen by half a step on each side.
                watch.playFrom -= SampleStep * 0.5f;
                watch.playTo += SampleStep * 0.5f;
                watch.roadFrom -= SampleStep * 0.5f;
                watch.roadTo += SampleStep * 0.5f;
            }
            if (crosses) watches.push_back(std::move(watch));
        }
    }
}

float CrossingForecast::Project(const Watch& watch, engine::Vector3 position)
{
    if (watch.points.size() < 2) return 0.0f;
    const Nearest at = NearestOnLine(watch.points, position);
    const std::size_t segment = at.segment;
    float t = at.t;
    // Before the first point or past the last one, read on along the end segment: a train shows
    // with its middle still short of the rails, and a clamped position would read as standing
    // still there, then as slow once the middle comes onto them.
    const bool beforeStart = segment == 0 && t <= 0.0f;
    const bool pastEnd = segment + 2 == watch.points.size() && t >= 1.0f;
    if (beforeStart || pastEnd) {
        const engine::Vector3 a = watch.points[segment];
        const engine::Vector3 b = watch.points[segment + 1];
        const float dx = b.x - a.x;
        const float dz = b.z - a.z;
        const float lengthSquared = dx * dx + dz * dz;
        if (lengthSquared > 0.0f) t = ((position.x - a.x) * dx + (position.z - a.z) * dz) / lengthSquared;
    }
    const float from = watch.distances[segment];
    return from + (watch.distances[segment + 1] - from) * t;
}

bool CrossingForecast::CarSpan(const LevelRoot& root, const Car& car, const Watch& watch, Span& span)
{
    const CombinedPlayPath::StopPoint* stop =
        root.combinedPlayPath ? root.combinedPlayPath->GetStopPoint(root.currentStopIndex, true) : nullptr;
    if (!stop || !stop->mapPiece) return false;
    const float speed = stop->mapPiece->speed;
    const float length = car.cachedLength;
    const float front = car.roadDistance + length * 0.5f;
    const float rear = front - length;
    if (rear >= watch.playTo) return false; // already past this crossing
    // The car ahead on the same way: it may hold this one back inside the crossing.
    const Car* ahead = nullptr;
    if (car.carIndex >= 1 && car.carIndex <= static_cast<int>(root.cars.size()))
        ahead = root.cars[static_cast<std::size_t>(car.carIndex - 1)].Get();
    bool free = true;
    if (ahead && ahead->GetGameObject()->ActiveInHierarchy() && ahead->stopIndex == root.currentStopIndex + 1) {
        const float aheadRear = ahead->roadDistance - ahead->cachedLength * 0.5f;
        if (ahead->isAtStop && !ahead->moving && aheadRear - Car::ConvoyGap - length < watch.playTo) {
            span = {0.0, Forever}; // it would stand in the crossing behind a queue
            return true;
        }
        free = aheadRear - Car::ConvoyGap > watch.playTo + length;
    }
    if (speed <= 0.0f) {
        span = {0.0, Forever};
        return true;
    }
    const float boosted = speed * Car::SpeedyEntryFactor;
    span.from = std::max(0.0f, watch.playFrom - front) / boosted;
    span.to = (watch.playTo - rear) / (free ? boosted : speed);
    return true;
}

std::vector<CrossingForecast::Span> CrossingForecast::TrafficSpans(const Watch& watch) const
{
    std::vector<Span> spans;
    EnemyRoadBase* road = watch.road.Get();
    if (!road) return spans;
    const float a = watch.roadFrom;
    const float b = watch.roadTo;
    if (auto* trainRoad = watch.train ? static_cast<EnemyRoadTrain*>(road) : nullptr) {
        const float fast = watch.trainSpeed > 0.0f ? watch.trainSpeed : UnseenTrainSpeed;
        const float slow = watch.trainSpeed > 0.0f ? watch.trainSpeed : fast / 6.0f;
        EnemyVehicle* train = trainRoad->train.Get();
        const float pathLength = road->processedPath ? road->processedPath->length : 0.0f;
        if (train && Visible(*train)) {
            const float half = train->ActualLength() * 0.5f;
            const float at = Project(watch, VehicleCentre(*train));
            const double leaves = (b - (at - half)) / slow;
            if (leaves >= 0.0) spans.push_back({(a - (at + half)) / fast, leaves});
            // The next one comes after the rails are clear and its own sirens have sounded.
            spans.push_back({(pathLength - (at - half)) / slow + SirenLead + a / fast, Forever});
        } else {
            const double appears =
                watch.sirenOnAt >= 0.0 ? std::max(0.0, watch.sirenOnAt + SirenLead - now) : SirenLead;
            spans.push_back({appears + a / fast, Forever});
        }
        return spans;
    }
    const float speed = road->moving ? road->speed : 0.0f;
    float lastRear = std::numeric_limits<float>::max();
    for (const auto& obstacle : road->obstacles) {
        EnemyVehicle* vehicle = obstacle ? obstacle->AsVehicle() : nullptr;
        if (!vehicle || !Visible(*vehicle)) continue;
        const float half = vehicle->ActualLength() * 0.5f;
        const float at = Project(watch, VehicleCentre(*vehicle));
        lastRear = std::min(lastRear, at - half);
        if (speed <= 0.0f) {
            if (at + half >= a && at - half <= b) spans.push_back({0.0, Forever});
            continue;
        }
        const double leaves = (b - (at - half)) / speed;
        if (leaves >= 0.0) spans.push_back({(a - (at + half)) / speed, leaves});
    }
    if (speed > 0.0f) {
        // The next car comes in at the start of the road, no earlier than right behind the last one.
        const float front = std::min(longestVehicle * 0.5f, lastRear);
        spans.push_back({(a - front) / speed, Forever});
    }
    return spans;
}

bool CrossingForecast::SafeToSend(const LevelRoot& root, const Car& car) const { return Risk(root, car) <= 0.0; }

double CrossingForecast::Risk(const LevelRoot& root, const Car& car) const
{
    if (builtFor != &root || root.currentStopIndex != builtStop) return Forever; // not watched yet
    double risk = 0.0;
    for (const Watch& watch : watches) {
        Span mine{};
        if (!CarSpan(root, car, watch, mine)) continue;
        if (mine.to == Forever) return Forever;
        for (const Span& theirs : TrafficSpans(watch)) {
            const double overlap =
                std::min(mine.to + TimeMargin, theirs.to) - std::max(mine.from - TimeMargin, theirs.from);
            if (overlap > 0.0) risk += overlap;
        }
    }
    return risk;
}
