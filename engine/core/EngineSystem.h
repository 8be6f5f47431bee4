#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// A subsystem hooked into the frame (tweens, physics, input, rendering). The engine calls the hooks
/// in the frame order: BeginFrame (events and input); per fixed step FixedUpdate (after the
/// components' FixedUpdate) and PhysicsStep (simulation and contact callbacks); Update (after the
/// routines); LateUpdate (after the components' LateUpdate); Render; EndOfFrame.
///
/// The engine owns its systems: every engine makes one of each registered system as it starts (in
/// SystemOrder) and frees them after its objects, in reverse. `Engine::System<T>()` finds one.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedUpdate() {}
    virtual void PhysicsStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    /// A game object is about to be freed (its components' OnDestroy has run).
    virtual void OnGameObjectFreed(GameObject*) {}
};

/// Where each system sits in every hook, lowest first. BeginFrame: the window's events are pumped,
/// then the screen size is compared, then input is applied. Update: the UI routes fingers before
/// the tweens advance, so a tween that a click starts moves in that frame. Render draws last.
/// Systems of the layers above the engine come after the engine's own.
struct SystemOrder {
    static constexpr int Render = 10;
    static constexpr int Resolution = 20;
    static constexpr int Input = 30;
    static constexpr int Ui = 40;
    static constexpr int Physics = 50;
    static constexpr int Tween = 60;
    static constexpr int Audio = 70;
    static constexpr int Services = 100;
};

/// The systems every engine makes. A system registers itself once, in its own .cpp:
/// `[[maybe_unused]] const bool registered = SystemRegistry::Register<TweenSystem>();`, with its
/// place in a static `Order` member. Its constructor takes the engine, or nothing.
class SystemRegistry {
public:
    using Factory = std::unique_ptr<EngineSystem> (*)(Engine&);
    struct Entry {
        int order;
        Factory make;
    };
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    template <typename T> static bool Register()
    {
        static_assert(std::is_base_of_v<EngineSystem, T>);
        if (Slot<T>::index != None) return false;
        Slot<T>::index = Add(T::Order, [](Engine& engine) -> std::unique_ptr<EngineSystem> {
            if constexpr (std::is_constructible_v<T, Engine&>)
                return std::make_unique<T>(engine);
            else
                return std::make_unique<T>();
        });
        return true;
    }
    /// T's place in every engine's list of systems; None when T is not registered.
    template <typename T> static std::size_t IndexOf() { return Slot<T>::index; }
    /// In registration order (an engine's list of systems is indexed alike).
    static const std::vector<Entry>& Entries();

private:
    template <typename T> struct Slot {
        static inline std::size_t index = None;
    };
    static std::size_t Add(int order, Factory make);
};

} // namespace engine
