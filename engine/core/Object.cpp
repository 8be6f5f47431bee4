/*
 * Gives each object a unique id and a lifeline flag shared with its weak handles, and passes
 * destruction and scene persistence on to the current engine. The static calls do nothing for a
 * null object or when no engine is current.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {
namespace {
std::atomic<std::int64_t> lastObjectId{0};
} // namespace

Object::Object() : instanceId(++lastObjectId), lifeline(std::make_shared<ObjectLifeline>()) {}

// Handles co-own the lifeline and may outlive the object, so they read as none even after a delete
// that bypassed Destroy.
Object::~Object() { lifeline->alive = false; }

const std::string& Object::Name() const { return *const_cast<Object*>(this)->NameStorage(); }

void Object::SetName(const std::string& name) { *NameStorage() = name; }

void Object::Destroy(Object* object, float delay)
{
    if (object && Engine::HasCurrent()) Engine::Current().Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object)
{
    if (object && Engine::HasCurrent()) Engine::Current().DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object)
{
    if (!object || !object->IsAlive() || !Engine::HasCurrent()) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go)
        if (auto* component = dynamic_cast<Component*>(object)) go = component->GetGameObject();
    if (!go) return;
    // Scenes list only root objects, so the whole hierarchy has to move.
    GameObject* root = go->GetTransform()->Root()->GetGameObject();
    root->MoveToScene(Engine::Current().Scenes().PersistentScene());
}

} // namespace engine
