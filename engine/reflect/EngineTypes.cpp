/*
 * Describes the four scene types to the reflection registry through TypeBuilder chains. These run
 * inside an ordinary function, so nothing is registered until it is called. Each chain claims an
 * entry, links it to its base entry and appends properties and methods, so a derived type lists
 * only what it adds. A refused claim, such as a duplicate, turns the rest of its chain into calls
 * that do nothing.
 */
#include "engine/reflect/EngineTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void RegisterEngineTypes()
{
    // Begin<void> makes Object the root, with no base entry and no upcast. InstanceId has no
    // setter, so reflection can read it but not write it.
    TypeBuilder<Object>::Begin<void>("Object", false)
        .Property("Name", &Object::Name, &Object::SetName)
        .Property("InstanceId", &Object::InstanceId);

    TypeBuilder<Component>::Begin<Object>("Component", false)
        .Property("Enabled", &Component::Enabled, &Component::SetEnabled)
        .Property("IsActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Property("GameObject", &Component::GetGameObject)
        .Property("Transform", &Component::GetTransform);

    // SetActive is registered twice: as the setter behind ActiveSelf and as a method that can be
    // invoked by name.
    TypeBuilder<GameObject>::Begin<Object>("GameObject", false)
        .Property("Layer", &GameObject::Layer, &GameObject::SetLayer)
        .Property("Tag", &GameObject::Tag, &GameObject::SetTag)
        .Property("ActiveSelf", &GameObject::ActiveSelf, &GameObject::SetActive)
        .Property("ActiveInHierarchy", &GameObject::ActiveInHierarchy)
        .Property("Transform", &GameObject::GetTransform)
        .Method("SetActive", &GameObject::SetActive);

    // Component is the base here, so Begin also marks the entry as a component. Parent is given
    // only a getter and cannot be changed through its property.
    TypeBuilder<Transform>::Begin<Component>("Transform", false)
        .Property("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("LocalRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("Position", &Transform::Position, &Transform::SetPosition)
        .Property("Rotation", &Transform::Rotation, &Transform::SetRotation)
        .Property("EulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Property("LossyScale", &Transform::LossyScale)
        .Property("Parent", &Transform::Parent)
        .Property("ChildCount", &Transform::ChildCount)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling);
}

} // namespace engine
