#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/vehicles/SpawnConfig.h"
#include "kit/path/PathGroup.h"
#include "kit/path/ProcessedPathGroup.h"

class Car;
class LevelRoot;
class Obstacle;

/// A crossing: it runs its obstacles (traffic, coins, a train) along its own path while the convoy
/// is near, and freezes when one of them hits a player car.
class EnemyRoadBase : public engine::Component {
public:
    const char* TypeName() const override { return "EnemyRoadBase"; }

    /// Scales the gaps between cars.
    float distanceMult = 1.0f;
    /// In the road's local space.
    Corvid::PathGroup pathGroup;
    std::vector<engine::Ref<Obstacle>> obstacles;
    engine::Ref<LevelRoot> currentRoot;
    /// Built from `pathGroup` when play starts.
    std::unique_ptr<Corvid::ProcessedPathGroup> processedPath;
    /// Distance units per second of everything on the road.
    float speed = 0.0f;
    SpawnConfig::SpawnDistance distanceRange;
    /// Near the convoy and running.
    bool active = false;
    bool spawning = false;
    bool moving = false;
    /// Hit a player car; frozen until a second chance.
    bool crashRoad = false;

    void StartPlaying(LevelRoot* root, float spd, const SpawnConfig::SpawnDistance& dr);
    void StopPlaying() {}
    void Activate(bool a);
    void OnSecondChanceReceived();

    virtual void OnStart() {}
    virtual void OnActiveChanged() {}
    virtual void OnCrashed();
    virtual void OnObstaclePoweredThrough(Obstacle* /*vehicle*/, Car* /*car*/) {}
    virtual void ActiveUpdate(float /*dt*/) {}
    virtual void SpawnUpdate(float /*dt*/) {}
    virtual void MoveUpdate(float /*dt*/) {}

    void Update() override;
    void FixedUpdate() override;

protected:
    /// Puts the obstacle on the path at its distance, facing along it, in world space; with `sweep`
    /// a kinematic body is moved there in the next physics step instead.
    void PlaceOnPath(Obstacle* obstacle, bool sweep);
    /// The world position at `dist` along the path (clamped); the road's position without a path.
    engine::Vector3 WorldPositionAt(float dist) const;
    /// Forgets the lookup hints of obstacles that left the list.
    void PruneHints();

private:
    /// Where on the path each obstacle was found last, so the next lookup starts there.
    std::unordered_map<const Obstacle*, std::size_t> pathHints;
};
