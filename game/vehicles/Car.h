#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/vehicles/EmojiType.h"
#include "game/world/CombinedPlayPath.h"
#include "game/world/IReskinTarget.h"
#include <cstdint>

class CarParticles;
class EmojiBubble;
class EnemyVehicle;
class LevelRoot;

namespace engine {
class BoxCollider;
class Rigidbody;
} // namespace engine

/// One car of the player's convoy. It drives itself along the level's play path by distance, one
/// stop at a time, keeps its gap to the car ahead, and reports crashes, near misses, coins and
/// cleared crossings.
class Car : public engine::Component, public IReskinTarget {
public:
    const char* TypeName() const override { return "Car"; }

    /// Room a car keeps between its front and the rear of the car ahead; a convoy queued back at a
    /// stop stands this far apart too.
    static constexpr float ConvoyGap = 0.25f;
    /// Speed factor of a car crossing from the stop it left until it reaches the crossing's end.
    static constexpr float SpeedyEntryFactor = 1.25f;

    /// Moved by position and rotation commands each physics step.
    engine::Ref<engine::Rigidbody> rb;
    /// Along the model's local forward axis, in model units.
    float baseLength = 1.0f;
    /// Hidden from StartPlaying until the car first advances.
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::BoxCollider> bc;
    /// Leaves the template out of random car choice.
    bool tempDisable = false;

    engine::Ref<LevelRoot> levelRoot;
    engine::Ref<CarParticles> carParticles;
    /// 0 is the front car.
    int carIndex = 0;
    /// World length, taken once at spawn.
    float cachedLength = 0.0f;
    /// Physics time since StartPlaying.
    float life = 0.0f;
    /// The stop the car heads for or waits at.
    int stopIndex = 0;
    /// Advanced in the last physics step.
    bool moving = false;
    /// The front has reached the line of stop `stopIndex`.
    bool isAtStop = false;
    /// Of the car's centre along the play path.
    float roadDistance = 0.0f;
    float speed = 0.0f;
    bool canMove = false;
    bool isCrashed = false;
    /// Crossing at the entry boost.
    bool speedyEntry = false;
    /// Cleared the crossing it last left from.
    bool passedStopEnd = false;
    /// A near miss was counted on this crossing.
    bool gotNearMiss = false;
    /// No longer part of a chain of consecutive cars.
    bool disconnectedFromChain = false;
    /// Body pose at the start of the latest physics step, before the move.
    engine::Vector3 lastRbPosition;
    engine::Quaternion lastRbRotation;
    engine::Ref<EmojiBubble> currentEmoji;

    engine::Vector3 CarLocalForward() const { return engine::Vector3::Forward(); }
    /// `baseLength` through the model's scale: the world length.
    float CarLength() const;
    /// Standing at the line of its stop: only such a car goes on a hold (a tap also sends one still
    /// rolling up to the line).
    bool StandsAtLine() const { return isAtStop && !moving; }

    void SetCarIndex(int value) { carIndex = value; }
    void OnSpawnedInRoot(LevelRoot* root);
    void StartPlaying();
    void StopPlaying() {}
    void MoveNextStop();
    void SwitchStopIndex(int i);
    void UpdateSpeedToMatchLastStop();
    void OnDisconnectedFromChain() { disconnectedFromChain = true; }
    void OnACarCrashed();
    void RespawnAtDistance(int stopIdx, float dist);
    void OnPreviousCarsRespawned();
    void SpawnEmoji(EmojiType emojiType);
    void RefreshSkin();
    void OnReskin(const ReskinObject& obj) override;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void UpdateEffects(bool powerup);
    void Drive(float dt, bool powerup);
    void Flip(EnemyVehicle* enemy, const engine::Collision& collision);
    void OnNearMiss();
    void OnPassStopEnd();
    /// The path's pose at `dist` with the roll removed.
    bool PathPose(float dist, engine::Vector3& position, engine::Quaternion& rotation);
    /// Hands the body to the physics (crash) or takes it back for driving.
    void SetFreeBody(bool gravity);
    const Car* CarAhead() const;

    /// Where on the play path the car was found last, so the next lookup starts there.
    CombinedPlayPath::Hint pathHint;
    /// The last pose PathPose worked out: a car waiting at a stop asks for the same one at every
    /// step. It holds while the path, the distance (bit for bit) and its road's transform are the same.
    struct KeptPose {
        std::uint64_t pathSerial = 0; // none kept
        std::uint32_t distBits = 0;
        engine::Ref<Road> road;
        bool onRoad = false;
        std::uint64_t roadVersion = 0;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    KeptPose keptPose;
};
