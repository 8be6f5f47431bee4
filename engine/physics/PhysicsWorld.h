#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class PhysicsObject;
class Rigidbody;
struct ColliderEntry;

/// The physics of one engine: a Bullet world with every enabled collider and rigidbody in it.
/// Each fixed step it copies moved transforms and body commands into the simulation, simulates
/// exactly one fixed step, writes the bodies' poses back to their transforms and then calls the
/// contact and trigger callbacks.
///
/// One per engine like the tween system: a new engine starts with an empty world. The layers are
/// read from their asset when first needed.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float DefaultGravityY = -9.81f;
    static constexpr int Order = SystemOrder::Physics;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world; none (with an error) without an engine.
    static PhysicsWorld* Current();
    /// The nearest enabled Rigidbody on the collider's object or a parent.
    static Rigidbody* OwnerOf(const Collider* collider);

    PhysicsLayers& Layers();
    Vector3 Gravity() const { return gravity; }
    void SetGravity(Vector3 value);

    /// The closest collider the ray meets within `maxDistance` whose layer is in `layerMask`;
    /// triggers only with `hitTriggers`. Sees the scene as it stands (moved transforms included).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 bool hitTriggers);
    /// Casts along each leg of the polyline `points` in turn (legs of no length are skipped), the
    /// scene synced once for all of them, and stops at the first leg whose closest hit `accept` takes;
    /// true then. Each leg sees what `Raycast` from its start to its end would.
    bool RaycastAlong(const std::vector<Vector3>& points, int layerMask, bool hitTriggers,
                      const std::function<bool(const RaycastHit&)>& accept);
    /// RaycastAlong on each polyline in turn, the scene synced once for all of them: the index of
    /// the first along which a hit is taken (the rest are not cast), or `lines.size()`.
    std::size_t RaycastAlongEach(const std::vector<std::vector<Vector3>>& lines, int layerMask, bool hitTriggers,
                                 const std::function<bool(const RaycastHit&)>& accept);

    /// Simulates one step of `seconds` and delivers the callbacks.
    void Step(float seconds);
    void PhysicsStep() override;
    /// Sets the drawn pose of every interpolated body for this frame.
    void LateUpdate() override;
    void OnGameObjectFreed(GameObject* go) override;

    // Called by Collider and Rigidbody as they are enabled, disabled and changed.
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    /// Its shape or trigger flag changed.
    void ColliderChanged(Collider* collider);
    /// Destroy marked it: it leaves at the next sync, though its OnDisable comes at the frame's end.
    void ColliderDestroyed(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    /// Applies the body's settings (type, mass, gravity, constraints) to the simulation.
    void ConfigureBody(Rigidbody* body);
    /// A pose, shape, activation or object of the simulation changed: a query brings Bullet's
    /// bounds up to date again.
    void SimulationChanged() { ++simulationRevision; }

private:
    friend struct ColliderEntry;
    struct BodyEntry;

    /// Brings the simulation's objects and bounds up to the scene, for queries.
    void SyncForQueries();
    /// RaycastAlong's casts; syncs first unless `synced`, and then sets it.
    bool CastAlong(const std::vector<Vector3>& points, int layerMask, bool hitTriggers,
                   const std::function<bool(const RaycastHit&)>& accept, bool& synced);
    /// A ray cast against the simulation as it stands (`SyncForQueries` first).
    bool CastSynced(Vector3 origin, Vector3 dir, RaycastHit& hit, float maxDistance, int layerMask,
                    bool hitTriggers) const;
    BodyEntry* Find(const Rigidbody* body);
    /// Puts a collider where it belongs now: into its body, or into an object of its own.
    void Place(ColliderEntry& entry, Rigidbody* owner, bool trigger);
    /// The collider's transform (or an ancestor) moved, or its layer changed.
    void ColliderMoved(ColliderEntry& entry);
    /// Looked at in the next sync.
    void Queue(ColliderEntry& entry);
    /// One registered part fewer on the object.
    void Unhold(const GameObject* go);
    void Detach(ColliderEntry& entry);
    void AddToWorld(PhysicsObject& object, int layer);
    void RemoveFromWorld(PhysicsObject& object);
    int LayerOf(const PhysicsObject& object) const;

    /// Scene to simulation: destroyed parts leave, colliders go to their owners, moved transforms
    /// teleport, changed shapes rebuild, changed layers refilter.
    void SyncScene();
    /// Body commands for a step of `seconds`: kinematic moves, velocity limits and damping.
    void PrepareStep(float seconds);
    void PlaceRiders();
    /// Simulation to scene: the transforms of the bodies that moved.
    void WriteBack();
    /// The stepped poses interpolated bodies are drawn between: `before` the step or after it.
    void RecordPoses(bool before);

    PhysicsLayers layers;
    bool layersLoaded = false;
    Vector3 gravity{0.0f, DefaultGravityY, 0.0f};

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders; // in the order they were enabled
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<ColliderEntry*> riders; // the colliders with objects of their own riding on a body
    ContactTracker contacts;
    // What the next sync looks at: colliders that moved, changed or may have a new owner, and
    // colliders destroyed since. The rest stand as they were.
    std::vector<ColliderEntry*> changed;
    std::vector<ColliderEntry*> destroyed;
    std::vector<ColliderEntry*> carried;                // moved along with their bodies by the write-back
    std::vector<std::pair<int, BodyEntry*>> writeOrder; // the bodies by depth, for the write-back
    // How many registered colliders and bodies each object holds, so a freed object that holds
    // none costs one look-up.
    std::unordered_map<const GameObject*, int> holders;
    std::uint64_t enabledColliders = 0; // numbers colliders in the order they were enabled
    bool writingBack = false;           // moves heard now are the bodies' own steps
    std::uint64_t seenLayerRevision = 0;
    std::uint64_t simulationRevision = 0;
    std::uint64_t boundsRevision = ~0ull; // the simulation's revision when a query last updated the bounds
};

} // namespace engine
