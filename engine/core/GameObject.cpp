/*
 * Builds scene nodes, attaches their components and keeps each node's active state in step with
 * its ancestors. A component added to an active object is awoken and enabled at once; otherwise
 * that waits until RefreshActive finds the object active. SetActive and Transform::SetParent both
 * end in RefreshActive, which passes a change of state down to the children.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name_, Scene* scene_) : name(std::move(name_)), scene(scene_)
{
    // The transform cannot go through AddComponentObject, which itself reads `transform`. It is
    // marked awoken by hand because RunAwake is not called for it.
    auto t = std::make_unique<Transform>();
    transform = t.get();
    t->Attach(this);
    components.push_back(std::move(t));
    transform->awoken = true;
    scene->roots.push_back(transform);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Scene* scene)
{
    return Engine::Current().CreateGameObject(name, scene);
}

GameObject* GameObject::Find(const std::string& name)
{
    std::size_t slash = name.find('/');
    std::string first = name.substr(0, slash);
    // For "A/B/C", any active object named "A", root or not, is tried and "B/C" is looked up below
    // it. If that fails or ends at an inactive object, the next "A" is tried.
    for (GameObject* go : Engine::Current().AllGameObjects()) {
        if (!go->ActiveInHierarchy() || go->Name() != first) continue;
        if (slash == std::string::npos) return go;
        if (Transform* t = go->GetTransform()->Find(name.substr(slash + 1));
            t && t->GetGameObject()->ActiveInHierarchy())
            return t->GetGameObject();
    }
    return nullptr;
}

Component* GameObject::AddComponentObject(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    raw->Attach(this);
    components.push_back(std::move(component));
    if (raw->laysOut) {
        transform->inLayout = true;
        Transform::NoteLayoutChange();
    }
    if (raw->groupsInput) hadInputGroup = true;
    if (!raw->deafToVisibility && !hearsVisibility) {
        hearsVisibility = true;
        for (Transform::Watcher* watcher : transform->watchers) watcher->OnVisibilityHeard();
    }
    if (activeInHierarchy && IsAlive()) {
        raw->RunAwake();
        // Awake may destroy or disable the component, so both are checked after it.
        if (raw->IsAlive() && raw->enabled) raw->RunEnable();
    }
    return raw;
}

void GameObject::SetLayer(int value)
{
    if (layer == value) return;
    layer = value;
    transform->TellWatchers(); // what a camera shows depends on the layer
}

void GameObject::SetActive(bool value)
{
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActive();
}

void GameObject::RefreshActive()
{
    Transform* parent = transform->Parent();
    bool nowActive = activeSelf && (!parent || parent->GetGameObject()->activeInHierarchy);
    // Children depend on this flag alone from above, so an unchanged value ends the walk here.
    if (nowActive == activeInHierarchy) return;
    activeInHierarchy = nowActive;
    if (transform->inLayout) Transform::NoteLayoutChange();
    // Indexes, not iterators: callbacks may add components or children.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive() || c == transform) continue;
        if (nowActive) {
            if (!activeInHierarchy) break; // a callback deactivated us again
            c->RunAwake();
            if (c->IsAlive() && c->enabled && activeInHierarchy) c->RunEnable();
        } else {
            c->RunDisable();
        }
    }
    // A copy, since callbacks may reparent children; each child reads the parent it has by then.
    auto children = transform->Children();
    for (Transform* child : children)
        if (child->IsAlive()) child->GetGameObject()->RefreshActive();
}

void GameObject::MoveToScene(Scene* target)
{
    if (scene == target) return;
    // Only roots are listed by a scene. SetParent sets the new parent before calling this, so then
    // only the scene pointers of the subtree change.
    if (!transform->Parent()) {
        auto& roots = scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), transform), roots.end());
        target->roots.push_back(transform);
    }
    scene = target;
    for (Transform* child : transform->Children()) child->GetGameObject()->MoveToScene(target);
}

void GameObject::RemoveComponent(Component* component)
{
    // Only this one: others may be dead too because the whole object is on its way out, and the
    // object's own teardown still needs them.
    std::erase_if(components, [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

} // namespace engine
