#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/vehicles/EnemyRoadTrain.h"

class Car;
class LevelRoot;

/// What a careful player reads from the scene at a stop, and the forecast made from it: where each
/// crossing vehicle is (its transform, placed on its road), how fast it goes (its road's speed, or
/// for a train what two frames of watching show), whether a train's sirens sound, and from that
/// whether the front waiting car, sent now, would be clear of every crossing before anything
/// reaches it. Vehicles not yet in sight are assumed to come right behind the last one seen.
class CrossingForecast {
public:
    /// Called once a frame while a level plays: rebuilds the crossings when the convoy moved on to
    /// another stop, and watches trains and sirens over time (game seconds).
    void Observe(const LevelRoot& root, double now);
    /// True when `car`, sent from where it stands now, would cross every crossing on its way to the
    /// next stop without anything coming within a safety margin of it.
    bool SafeToSend(const LevelRoot& root, const Car& car) const;
    /// How badly `car`, sent now, would meet the traffic: the seconds its time in the crossings
    /// overlaps a vehicle's, margins included, summed over the crossings; 0 when it is safe to send,
    /// infinite when it would stand in a crossing behind a queue or nothing was watched yet.
    double Risk(const LevelRoot& root, const Car& car) const;
    /// Crossing roads between the current stop and the next one.
    int CrossingCount() const { return static_cast<int>(watches.size()); }
    bool HasTrainCrossing() const;

    /// Seconds added on both sides of every occupied interval.
    static constexpr double TimeMargin = 0.06;
    /// Assumed until a train has been seen moving: faster than any train, so arrivals come early.
    static constexpr float UnseenTrainSpeed = 60.0f;
    /// A siren sounds this long before its train enters the rails (the crossing's rule).
    static constexpr double SirenLead = EnemyRoadTrain::SirenLead;

private:
    /// One crossing road where it meets the convoy's way: the stretch of the play path and of the
    /// road's own path (its distance units) where a vehicle would touch a car.
    struct Watch {
        engine::Ref<EnemyRoadBase> road;
        bool train = false;
        float playFrom = 0.0f;
        float playTo = 0.0f;
        float roadFrom = 0.0f;
        float roadTo = 0.0f;
        /// The road's path in world space, with each point's distance along the road.
        std::vector<engine::Vector3> points;
        std::vector<float> distances;
        // Watching the train.
        bool watched = false;
        double sirenOnAt = -1.0;
        float trainSpeed = 0.0f;
        float lastTrainAt = 0.0f;
        double lastSeen = -1.0;
    };
    /// An interval of time (from now) during which something stands in a crossing.
    struct Span {
        double from;
        double to;
    };

    void Rebuild(const LevelRoot& root);
    /// Distance along the road's path of the point nearest to `position` (ground plane).
    static float Project(const Watch& watch, engine::Vector3 position);
    /// When the car's body is inside the crossing's stretch of the play path, from now.
    static bool CarSpan(const LevelRoot& root, const Car& car, const Watch& watch, Span& span);
    /// Every interval during which some vehicle of the road, seen or still to come, is in the way.
    std::vector<Span> TrafficSpans(const Watch& watch) const;

    /// A weak handle: a new level may take the old one's address.
    engine::Ref<LevelRoot> builtFor;
    int builtStop = -1;
    std::vector<Watch> watches;
    double now = 0.0;
    /// Longest crossing vehicle seen so far in this level; what may come unseen is assumed this long.
    static constexpr float FirstGuessLength = 3.0f;
    float longestVehicle = FirstGuessLength;
};
