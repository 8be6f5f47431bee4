#pragma once
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

/// `component` as a T, or none. Looking for a component asks every component of the object and
/// most answers are no: the kinds already known not to be a T are skipped without the cast.
template <typename T> T* ComponentAs(Component* component)
{
    constexpr std::size_t Remembered = 64;
    thread_local std::array<const std::type_info*, Remembered> notT{};
    thread_local std::size_t known = 0;
    const std::type_info* kind = &typeid(*component);
    for (std::size_t i = 0; i < known; ++i)
        if (notT[i] == kind) return nullptr;
    T* t = dynamic_cast<T*>(component);
    if (!t && known < Remembered) notT[known++] = kind;
    return t;
}

/// A node of a scene: a name, a layer, an active flag, a transform and components. Created with
/// GameObject::Create and owned by the engine; destroyed with Object::Destroy.
class GameObject final : public Object {
public:
    /// A new active game object at the root of the active scene (or of `scene`).
    static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
    /// The first active game object with that name in the loaded scenes, or none.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    Transform* GetTransform() const { return transform; }
    Scene* GetScene() const { return scene; }
    int Layer() const { return layer; }
    void SetLayer(int value);
    const std::string& Tag() const { return tag; }
    void SetTag(const std::string& value) { tag = value; }
    bool CompareTag(const std::string& value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    template <typename T, typename... Args> T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto component = Component::MakeComponent<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AddComponentObject(std::move(component));
        return raw;
    }
    /// Adds a component made elsewhere (by the template loader); Awake and OnEnable run as usual.
    Component* AddComponentObject(std::unique_ptr<Component> component);

    template <typename T> T* GetComponent() const
    {
        for (auto& c : components)
            if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects only with `includeInactive`.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children())
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T> T* GetComponentInParent() const
    {
        for (const Transform* t = transform; t; t = t->Parent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    /// Whether a component of this object may hear OnBecameVisible / OnBecameInvisible (once one
    /// could, the object keeps the answer).
    bool HearsVisibility() const { return hearsVisibility; }
    /// Whether a canvas group was ever added to this object: a control asks every ancestor at
    /// every frame, and most ancestors never hold one.
    bool HadInputGroup() const { return hadInputGroup; }

protected:
    std::string* NameStorage() override { return &name; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Object;
    GameObject(std::string name, Scene* scene);

    template <typename T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform->Children()) child->GetGameObject()->CollectInChildren(out, includeInactive);
    }
    /// Recomputes activeInHierarchy from the parent and tells the components (and children).
    void RefreshActive();
    void MoveToScene(Scene* target);
    void RemoveComponent(Component* component);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool hearsVisibility = false;
    bool hadInputGroup = false;
    Scene* scene = nullptr;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::size_t registrySlot = 0; // index in the engine's object list
};

template <typename T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

} // namespace engine
