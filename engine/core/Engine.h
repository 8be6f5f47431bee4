#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

/// The running engine: time, scenes, objects, routines and the frame loop. One exists at a time
/// (the app makes it; tests make one per test) and is reached through Engine::Current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    /// Distinct for every engine made in the process (state kept per engine compares it).
    std::uint64_t Id() const { return id; }

    /// Runs one frame that took `realSeconds` of clock time.
    void Tick(double realSeconds);
    /// Runs `frames` frames of 1/60 s each (the headless virtual clock).
    void RunFrames(int frames, double realSecondsPerFrame = 1.0 / 60.0);

    TimeState& TimeData() { return time; }
    SceneManager& Scenes() { return scenes; }
    RoutineScheduler& Routines() { return routines; }

    /// Systems are called in the order they were added; the engine does not own them.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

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
    template <typename Call> void ForEachUpdatable(Call call);
    void CompactUpdateList();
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
    std::vector<EngineSystem*> systems;
    std::vector<std::unique_ptr<GameObject>> objects;
    Scene prototypeScene{"Prototypes"};
    std::vector<std::unique_ptr<GameObject>> prototypes;
    std::vector<Component*> updateList;
    bool updateListHasHoles = false;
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
