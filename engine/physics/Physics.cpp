/*
 * Static front door to the physics simulation: each call looks up the current PhysicsWorld and
 * forwards to it or to its layer table. Nothing is cached here, so calls follow whichever world is
 * current. Without a world, queries return a fallback and setters do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::Gravity()
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->Gravity() : Vector3{0.0f, PhysicsWorld::DefaultGravityY, 0.0f};
}

void Physics::SetGravity(Vector3 value)
{
    // Without a world the value is dropped, not remembered for a later one.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(value);
}

int Physics::NameToLayer(const std::string& name)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // -1 also stands for no world, so check the result before shifting by it.
    return world ? world->Layers().NameToLayer(name) : -1;
}

std::string Physics::LayerToName(int layer)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->Layers().LayerToName(layer) : std::string();
}

int Physics::GetMask(std::initializer_list<std::string> names)
{
    // Each known name sets one bit: layers 3 and 5 give 8 | 32 = 40. Unknown names are skipped, so
    // a list of them alone yields 0.
    unsigned mask = 0;
    for (const std::string& name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // Validity is checked before the table is read; an invalid layer reports false, meaning not
    // ignored.
    return world && PhysicsLayers::IsValid(layer1) && PhysicsLayers::IsValid(layer2) &&
           !world->Layers().Collide(layer1, layer2);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    // The table stores which layers collide, the opposite of ignore, hence the negation.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Layers().SetCollide(layer1, layer2, !ignore);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      bool hitTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask)
{
    RaycastHit hit;
    // Only the yes or no survives; the hit details are discarded, and hitTriggers takes its
    // declared default.
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::RaycastAlong(const std::vector<Vector3>& points, int layerMask,
                           const std::function<bool(const RaycastHit&)>& accept, bool hitTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->RaycastAlong(points, layerMask, hitTriggers, accept);
}

std::size_t Physics::RaycastAlongEach(const std::vector<std::vector<Vector3>>& lines, int layerMask,
                                      const std::function<bool(const RaycastHit&)>& accept, bool hitTriggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    // With no world the answer is the number of lines, not 0.
    return world ? world->RaycastAlongEach(lines, layerMask, hitTriggers, accept) : lines.size();
}

} // namespace engine
