#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

/// The physics of the running engine: gravity, layers, the collision matrix and ray casts.
class Physics {
public:
    static constexpr int AllLayers = ~0;

    static Vector3 Gravity();
    static void SetGravity(Vector3 value);

    /// The layer with that name, or −1.
    static int NameToLayer(const std::string& name);
    /// The layer's name, empty for an unnamed one.
    static std::string LayerToName(int layer);
    /// A layer mask with the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);

    /// The closest collider on the ray from `origin` along `direction` within `maxDistance` whose
    /// layer is in `layerMask`. Triggers are passed through unless `hitTriggers`.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers, bool hitTriggers = false);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = AllLayers);
    /// Casts along each leg of the polyline `points` in turn, as `Raycast` from the leg's start to its
    /// end would (legs of no length are skipped), and stops at the first leg whose closest hit
    /// `accept` takes: true then. Cheaper than a ray per leg, as the scene is brought up once.
    static bool RaycastAlong(const std::vector<Vector3>& points, int layerMask,
                             const std::function<bool(const RaycastHit&)>& accept, bool hitTriggers = false);
    /// RaycastAlong on each polyline in turn, the scene brought up once for all: the index of the
    /// first along which `accept` takes a hit (the rest are not cast), or `lines.size()`.
    static std::size_t RaycastAlongEach(const std::vector<std::vector<Vector3>>& lines, int layerMask,
                                        const std::function<bool(const RaycastHit&)>& accept, bool hitTriggers = false);
};

} // namespace engine
