#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Component;

/// Shared between an object and every weak handle to it; `alive` turns false once the object is
/// destroyed (at the call to Destroy, even though the memory lives until the end of the frame).
struct ObjectLifeline {
    bool alive = true;
};

/// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::int64_t InstanceId() const { return instanceId; }
    const std::string& Name() const;
    void SetName(const std::string& name);
    /// False from the moment Destroy (or DestroyImmediate) is called on it.
    bool IsAlive() const { return lifeline->alive; }
    const std::shared_ptr<ObjectLifeline>& Lifeline() const { return lifeline; }

    /// Destroys at the end of the frame (or after `delay` seconds of game time). Handles read as
    /// none at once; a game object takes its children and components with it.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Destroys now, with the same callbacks as Destroy.
    static void DestroyImmediate(Object* object);
    /// Moves a root game object (or the root of the given one) to the persistent scene.
    static void DontDestroyOnLoad(Object* object);

protected:
    /// Game objects hold their own name; components answer their game object's.
    virtual std::string* NameStorage() = 0;

private:
    friend class Engine;
    std::int64_t instanceId;
    std::shared_ptr<ObjectLifeline> lifeline;
};

/// A weak handle: reads as none once the target is destroyed. Compare with nullptr or test in `if`.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : object(target), life(target ? static_cast<const Object*>(target)->Lifeline() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other)
        : Ref(other.Get())
    {
    }

    T* Get() const { return life && life->alive ? object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* object = nullptr;
    std::shared_ptr<ObjectLifeline> life;
};

} // namespace engine
