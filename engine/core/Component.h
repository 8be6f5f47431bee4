#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class RenderTexture;

/// A piece of behaviour or data on a game object. Override the callbacks you need; the engine calls
/// them in this order: Awake (at creation, once the object is active), OnEnable, Start (before the
/// first FixedUpdate or Update), FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject; }
    /// The object's transform (none before the component joins an object).
    Transform* GetTransform() const { return transform; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and its game object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Timed routines: they run on this component and stop when it is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // FixedUpdate, Update and LateUpdate: see below.
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    // Rendering.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // OnRenderImage: see below.
    // Application.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    /// The type name used by the reflection registry and in messages ("Transform", "Executor").
    virtual const char* TypeName() const { return "Component"; }

    /// Whether a T can hear OnBecameVisible or OnBecameInvisible: it overrides one of them.
    template <typename T> static constexpr bool HearsVisibility()
    {
        return !std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
               !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
    }
    /// A new T that knows whether it can hear visibility (one made otherwise is taken to hear it).
    template <typename T, typename... Args> static std::unique_ptr<T> MakeComponent(Args&&... args)
    {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component*>(made.get())->deafToVisibility = !HearsVisibility<T>();
        return made;
    }

protected:
    Component() = default;
    std::string* NameStorage() override;
    /// Set by a component whose object a layout places: its transform then counts the changes a
    /// layout reads (Transform::InLayout).
    bool laysOut = false;
    /// Set by a component that can stop the controls below its object from reacting (a canvas
    /// group): its object then remembers holding one (GameObject::HadInputGroup).
    bool groupsInput = false;

private:
    friend class GameObject;
    friend class Engine;
    friend class RenderSystem;
    // The per-frame callbacks. These defaults do nothing and, once called, leave the component out
    // of that pass from then on; private so that no override can call them and be left out too.
    enum : std::uint8_t { LacksFixedUpdate = 1, LacksUpdate = 2, LacksLateUpdate = 4, LacksRenderImage = 8 };
    virtual void FixedUpdate() { lacks |= LacksFixedUpdate; }
    virtual void Update() { lacks |= LacksUpdate; }
    virtual void LateUpdate() { lacks |= LacksLateUpdate; }
    // Takes the camera's image after it renders (the camera then draws into a spare image first);
    // left out once known to be this default.
    virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) { lacks |= LacksRenderImage; }
    // Called as Destroy marks the component, before its OnDisable at the end of the frame: for
    // parts a system must drop at once (a destroyed collider collides no more in this frame).
    virtual void OnMarkedDestroyed() {}
    void Attach(GameObject* owner);
    void RunAwake();
    void RunEnable();
    void RunDisable();

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr; // the object's, which it keeps for life
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnableCalled = false;       // between OnEnable and OnDisable
    int updateSlots[3] = {-1, -1, -1}; // indexes in the engine's update lists (one per callback)
    std::uint8_t lacks = 0;            // the per-frame callbacks known to be the do-nothing defaults
    bool deafToVisibility = false;     // known not to override the visibility callbacks
};

} // namespace engine
