#pragma once
#include <concepts>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/resources/TemplateRef.h"

namespace engine {

class Scene;

/// Creates a template's object tree under `parent` (at the root of the active scene without one),
/// keeping the template's local position, rotation and scale. Components get their field values
/// and references to the new objects before any of them wakes: Awake and OnEnable run once the
/// whole tree exists. Answers the new root, or none (logged) for a missing or bad template.
GameObject* Instantiate(const Template* source, Transform* parent = nullptr);
/// As above, then places the root at a world position and rotation.
GameObject* Instantiate(const Template* source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Loads the template by name first ("Templates/Car").
GameObject* Instantiate(const std::string& templateName, Transform* parent = nullptr);
/// The new root's T (its game object for TemplateRef<GameObject>).
template <typename T> T* Instantiate(const TemplateRef<T>& source, Transform* parent = nullptr)
{
    GameObject* root = Instantiate(source.Get(), parent);
    if constexpr (std::is_same_v<T, GameObject>)
        return root;
    else
        return root ? root->GetComponent<T>() : nullptr;
}

/// Clones a live object and its children: names, layers, tags, active flags, local transforms and
/// the registered fields of registered components (references into the cloned tree point to the
/// clones; others stay). Components of unregistered types are left out with a warning. Event slots
/// are copied with their listeners, which still call the original targets.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// Clones the component's game object; answers the clone's counterpart of `original`.
Component* InstantiateOwnerOf(const Component* original, Transform* parent);
template <typename T>
requires std::derived_from<T, Component> T* Instantiate(const T* original, Transform* parent = nullptr)
{
    return dynamic_cast<T*>(InstantiateOwnerOf(original, parent));
}

/// Builds a scene asset's root objects in `into`, then moves the persistent ones to the persistent scene.
bool InstantiateScene(const Template& scene, Scene& into, std::string& error);

} // namespace engine
