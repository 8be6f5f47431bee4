#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

/// The running engine: time, scenes, objects, routines, its systems and the frame loop. One exists
/// at a time (the app makes it; tests make one per test) and is reached through Engine::Current();
/// making a second while one runs throws std::logic_error.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    /// Distinct for every engine made in the process (handles that must not outlive their engine keep it).
    std::uint64_t Id() const { return id; }

    /// Runs one frame that took `realSeconds` of clock time.
    void Tick(double realSeconds);
    /// Runs `frames` frames of 1/60 s each (the headless virtual clock).
    void RunFrames(int frames, double realSecondsPerFrame = 1.0 / 60.0);

    TimeState& TimeData() { return time; }
    SceneManager& Scenes() { return scenes; }
    RoutineScheduler& Routines() { return routines; }

    /// This engine's system of type T, made with the engine; none when T is not linked in.
    template <typename T> T* System() const
    {
        const std::size_t index = SystemRegistry::IndexOf<T>();
        return index < systems.size() ? static_cast<T*>(systems[index].get()) : nullptr;
    }

    /// Every live game object in creation order (all scenes, the persistent one included).
    std::vector<GameObject*> AllGameObjects() const;
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (const auto& go : objects)
            if (go && go->IsAlive() && (includeInactive || go->ActiveInHierarchy()))
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const auto& go : objects)
            if (go && go->IsAlive() && (includeInactive || go->ActiveInHierarchy()))
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }

    /// Sends pause or focus to every component of every live object.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    /// Asks the app loop to stop after this frame.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    /// Template prototypes (built by the resources layer): game objects in a scene of their own,
    /// never loaded, and outside the object list, so no lookup, frame, system or scene load reaches
    /// them; their components never wake and Destroy refuses them. Freed with FreePrototype (the
    /// whole tree under a root) or with the engine.
    GameObject* CreatePrototypeObject(const std::string& name);
    void FreePrototype(GameObject* root);
    bool IsPrototype(const Object* object) const;
    bool IsPrototype(const GameObject* go) const;

    // Used by GameObject, Component and Object.
    GameObject* CreateGameObject(const std::string& name, Scene* scene);
    void Destroy(Object* object, float delay);
    void DestroyImmediate(Object* object);
    void RegisterUpdate(Component* component);
    void UnregisterUpdate(Component* component);
    void QueueStart(Component* component);
    std::int64_t NextInstanceId() { return ++lastInstanceId; }

private:
    void FlushStarts();
    /// One list per per-frame callback (fixed update, update, late update), each in the order the
    /// components were enabled.
    enum CallbackPass : std::size_t { FixedUpdatePass, UpdatePass, LateUpdatePass, PassCount };
    /// Calls every started component on the pass's list; those whose callback is known to be the
    /// empty default (`skip`) leave that list.
    template <typename Call> void ForEachUpdatable(CallbackPass pass, std::uint8_t skip, Call call);
    void CompactUpdateList(CallbackPass pass);
    void ProcessDestroyQueue();
    void MarkDestroyed(GameObject* go);
    void MarkDestroyed(Component* component);
    void FreeGameObject(GameObject* go);
    void FreeComponent(Component* component);
    void RunFixedStep();

    static Engine* current;
    std::uint64_t id;

    TimeState time;
    SceneManager scenes;
    RoutineScheduler routines;
    // Indexed like the registry; the hooks go through `hookOrder` (by SystemOrder).
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<EngineSystem*> hookOrder;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::size_t objectGaps = 0; // freed objects' slots in `objects`, not yet closed
    Scene prototypeScene{"Prototypes"};
    std::vector<std::unique_ptr<GameObject>> prototypes;
    struct UpdateList {
        std::vector<Component*> entries;
        bool hasHoles = false;
    };
    std::array<UpdateList, PassCount> updateLists;
    std::vector<Component*> pendingStarts;
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Object*> destroyQueue; // marked, freed at the end of the frame
    std::int64_t lastInstanceId = 0;
    bool quitRequested = false;
};

} // namespace engine
