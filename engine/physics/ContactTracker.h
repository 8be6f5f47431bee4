#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

class Collider;
class Rigidbody;

/// Turns Bullet's contact manifolds into one entry per pair of colliders per step (Bullet reports a
/// pair once per manifold, and a compound pair has a manifold per pair of children), and the entries
/// of two steps into enter, stay and exit callbacks.
class ContactTracker {
public:
    /// Points farther apart than this do not count as touching (Bullet keeps points a little apart
    /// before they meet and after they part).
    static constexpr float ContactOffset = 0.01f;

    /// Gathers the pairs that touch after this step.
    void Collect(btDispatcher& dispatcher);
    /// Calls the components of both sides, and of the objects holding their bodies. Works from a
    /// snapshot and checks every handle before each call, so callbacks may disable, destroy or create
    /// colliders.
    void Deliver();

private:
    struct Side {
        Ref<Collider> collider;
        Ref<GameObject> object;     // the collider's game object
        Ref<Rigidbody> rigidbody;   // none for a static collider
        Ref<GameObject> bodyObject; // the rigidbody's game object
    };
    struct Point {
        Vector3 point;
        Vector3 normalOnA; // from b towards a
        float separation;
    };
    struct Pair {
        Side a, b; // a has the lower instance id
        bool trigger = false;
        std::vector<Point> points;
        Vector3 impulseOnA;
    };
    enum class Phase { Enter, Stay, Exit };
    using Key = std::pair<std::int64_t, std::int64_t>;

    static void Notify(const Pair& pair, bool sideA, Phase phase);
    /// Two kinematic bodies get no impulse from the solver; this gives the pair an estimate.
    static void EstimateKinematicImpulse(Pair& pair);

    std::map<Key, Pair> previous;
    std::map<Key, Pair> current;
};

} // namespace engine
