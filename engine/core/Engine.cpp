/*
 * Runs the frame loop and owns the game objects, prototypes and systems it works on. Tick advances
 * the clocks, runs as many fixed steps as game time calls for, then Update, LateUpdate, rendering
 * and the end of the frame. Pending Starts are flushed before each pass over the components, so
 * Start comes before the first per-frame callback. Destroy marks its target at once but leaves the
 * freeing to the destroy queue at the end of the frame, while DestroyImmediate does both in one
 * call. Update lists and the object list are cleared by slot and closed up later, so both may hold
 * nulls.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/log/Log.h"

namespace engine {

Engine* Engine::current = nullptr;

namespace {

/// Calls one hook of every system, in SystemOrder.
template <typename Hook> void EachSystem(const std::vector<EngineSystem*>& systems, const char* what, Hook hook)
{
    for (EngineSystem* system : systems) Guard::Run(what, *system, [&] { hook(*system); });
}

std::vector<SystemRegistry::Entry>& Registered()
{
    // Built on the first call, so Add also works while other globals are still being initialised.
    static std::vector<SystemRegistry::Entry> entries;
    return entries;
}

// A step may run a hair early so that float steps that add up to the frame time are not lost.
constexpr double FixedStepTolerance = 1e-3;

} // namespace

std::size_t SystemRegistry::Add(int order, Factory make)
{
    Registered().push_back({order, make});
    // The entry's index is also its system's index in Engine::systems, which is how System finds
    // it.
    return Registered().size() - 1;
}

const std::vector<SystemRegistry::Entry>& SystemRegistry::Entries() { return Registered(); }

Engine::Engine()
{
    // Two engines would share the process-wide window, clock sinks and Current(): a fault in any build.
    if (current) throw std::logic_error("an engine is already running: one engine at a time");
    static std::uint64_t lastId = 0;
    id = ++lastId;
    current = this;
    prototypeScene.loaded = false;
    // Made once the engine is current, in their order, so a system may read the engine as it starts.
    const auto& entries = SystemRegistry::Entries();
    std::vector<std::size_t> byOrder(entries.size());
    std::iota(byOrder.begin(), byOrder.end(), std::size_t{0});
    // Stable, so systems with the same order keep the order they were registered in.
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [&](std::size_t a, std::size_t b) { return entries[a].order < entries[b].order; });
    // Sized first, because systems are made by order but stored by registry index. With orders 20
    // and 10, entry 1 is made first and goes to systems[1], yet stands first in hookOrder. Until a
    // system is made, its slot is null.
    systems.resize(entries.size());
    for (std::size_t index : byOrder) {
        systems[index] = entries[index].make(*this);
        hookOrder.push_back(systems[index].get());
    }
}

Engine::~Engine()
{
    // Everything goes, with its callbacks, while this engine is still current.
    for (auto& go : objects)
        if (go && go->IsAlive() && !go->GetTransform()->Parent()) MarkDestroyed(go.get());
    // Takes in roots that were marked earlier and may be queued already. FreeGameObject erases the
    // queue's other entries for what it frees, so a root queued twice is freed once.
    for (auto& go : objects)
        if (go && !go->GetTransform()->Parent()) destroyQueue.push_back(go.get());
    ProcessDestroyQueue();
    objects.clear();
    // Freeing one prototype may free templates whose own prototypes are still listed.
    while (!prototypes.empty()) FreePrototype(prototypes.front()->GetTransform()->Root()->GetGameObject());
    // Systems last, in reverse order, while this engine is still current.
    for (auto it = hookOrder.rbegin(); it != hookOrder.rend(); ++it)
        std::find_if(systems.begin(), systems.end(), [&](const auto& s) { return s.get() == *it; })->reset();
    hookOrder.clear();
    current = nullptr;
}

Engine& Engine::Current()
{
    // Checked only in builds with asserts; code that may run without an engine must ask HasCurrent
    // first.
    assert(current && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

std::vector<GameObject*> Engine::AllGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (auto& go : objects)
        if (go && go->IsAlive()) out.push_back(go.get());
    return out;
}

GameObject* Engine::CreateGameObject(const std::string& name, Scene* scene)
{
    if (!scene) scene = scenes.ActiveScene();
    std::unique_ptr<GameObject> go(new GameObject(name, scene));
    // The object's index in the list, which lets FreeGameObject empty the slot without a search.
    // It must be rewritten whenever the list closes its gaps.
    go->registrySlot = objects.size();
    objects.push_back(std::move(go));
    return objects.back().get();
}

GameObject* Engine::CreatePrototypeObject(const std::string& name)
{
    prototypes.push_back(std::unique_ptr<GameObject>(new GameObject(name, &prototypeScene)));
    return prototypes.back().get();
}

bool Engine::IsPrototype(const Object* object) const
{
    // A component counts as a prototype through its game object. Other kinds of object, and
    // components not yet attached, leave this null and give false.
    const GameObject* go = dynamic_cast<const GameObject*>(object);
    if (auto* component = dynamic_cast<const Component*>(object)) go = component->GetGameObject();
    return IsPrototype(go);
}

bool Engine::IsPrototype(const GameObject* go) const { return go && go->scene == &prototypeScene; }

void Engine::FreePrototype(GameObject* root)
{
    if (!root || !IsPrototype(root)) return;
    MarkDestroyed(root);
    Transform* t = root->transform;
    std::erase(t->Parent() ? t->Parent()->children : prototypeScene.roots, t);
    t->parent = nullptr;
    // Out of the list first: the objects' fields may hold templates that free their own prototypes.
    // They go in the order of a walk down the tree; the list keeps its order and is walked once.
    std::unordered_map<const GameObject*, std::size_t> place;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        for (Transform* child : g->transform->Children()) stack.push_back(child->GetGameObject());
        place.emplace(g, place.size());
    }
    std::vector<std::unique_ptr<GameObject>> freed(place.size());
    // Closes the list up in place. With A, B, C, D listed and B and C freed, D moves from index 3
    // to 1 and kept ends at 2. An entry already in its place is not moved onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < prototypes.size(); ++i) {
        if (auto found = place.find(prototypes[i].get()); found != place.end())
            freed[found->second] = std::move(prototypes[i]);
        else if (kept++ != i)
            prototypes[kept - 1] = std::move(prototypes[i]);
    }
    prototypes.resize(kept);
}

// ---- update list -------------------------------------------------------------------------------

void Engine::RegisterUpdate(Component* component)
{
    // Joins all the lists, as a component is known to lack a callback only once the default has
    // been called. It must not be on them already, or its old slots would be lost; RunEnable sees
    // to that with onEnableCalled.
    for (std::size_t pass = 0; pass < PassCount; ++pass) {
        std::vector<Component*>& entries = updateLists[pass].entries;
        component->updateSlots[pass] = static_cast<int>(entries.size());
        entries.push_back(component);
    }
}

void Engine::UnregisterUpdate(Component* component)
{
    for (std::size_t pass = 0; pass < PassCount; ++pass) {
        int& slot = component->updateSlots[pass];
        if (slot < 0) continue;
        // Nulled rather than erased: a pass may be walking this list by index, and erasing would
        // shift the slots of the components behind it.
        updateLists[pass].entries[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        updateLists[pass].hasHoles = true;
    }
}

void Engine::CompactUpdateList(CallbackPass pass)
{
    UpdateList& list = updateLists[pass];
    if (!list.hasHoles) return;
    // Closing holes moves entries forward, so the slots are renumbered: in A, null, C, the slot of
    // C goes from 2 to 1.
    std::erase(list.entries, nullptr);
    for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i]->updateSlots[pass] = static_cast<int>(i);
    list.hasHoles = false;
}

void Engine::QueueStart(Component* component) { pendingStarts.push_back(component); }

void Engine::FlushStarts()
{
    while (!pendingStarts.empty()) {
        // Swapped out because a Start may enable components and so queue more; the outer loop
        // takes those in its next round.
        std::vector<Component*> batch;
        batch.swap(pendingStarts);
        for (Component* c : batch) {
            // Disabling does not take a component off the queue, so one disabled since is dropped
            // here and queued again when enabled. One that was disabled and enabled again is
            // queued twice, and the started flag stops the second call.
            if (!c->IsAlive() || !c->onEnableCalled || c->started) continue;
            c->started = true;
            Guard::Run("Start", c, [&] { c->Start(); });
        }
    }
}

template <typename Call> void Engine::ForEachUpdatable(CallbackPass pass, std::uint8_t skip, Call call)
{
    // Components enabled during the pass wait for the next one (and for their Start).
    // Components known to have the do-nothing default of this callback leave its list (enabled
    // again, they join every list again and leave this one at its next pass), so a pass walks
    // only what it calls.
    UpdateList& list = updateLists[pass];
    const std::size_t count = list.entries.size();
    // Walked by index because a callback that enables a component appends to this list, which may
    // move its storage.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.entries[i];
        if (!c) continue;
        // A component without an Update has the default called in its first pass, which sets
        // LacksUpdate; the next Update pass finds the bit and drops it. The slot becomes -1 so
        // that UnregisterUpdate skips this list.
        if (c->lacks & skip) {
            list.entries[i] = nullptr;
            c->updateSlots[pass] = -1;
            list.hasHoles = true;
            continue;
        }
        // A component destroyed earlier in the frame stays listed until it is freed, but gets no
        // more calls.
        if (c->started && c->IsAlive()) call(c);
    }
    CompactUpdateList(pass);
}

// ---- frame -------------------------------------------------------------------------------------

void Engine::RunFrames(int frames, double realSecondsPerFrame)
{
    for (int i = 0; i < frames; ++i) Tick(realSecondsPerFrame);
}

void Engine::RunFixedStep()
{
    time.fixedTime += time.fixedDeltaTime;
    ++time.fixedStepCount;
    time.inFixedStep = true;
    // Flushed in each step, so what one step enables has its Start before the next step of the
    // same frame.
    FlushStarts();
    ForEachUpdatable(FixedUpdatePass, Component::LacksFixedUpdate,
                     [](Component* c) { Guard::Run("FixedUpdate", c, [&] { c->FixedUpdate(); }); });
    EachSystem(hookOrder, "FixedUpdate", [](EngineSystem& s) { s.FixedUpdate(); });
    // A separate round, so the FixedUpdate of all systems is over before the first PhysicsStep.
    EachSystem(hookOrder, "PhysicsStep", [](EngineSystem& s) { s.PhysicsStep(); });
    routines.ResumeFixedStep();
    time.inFixedStep = false;
}

void Engine::Tick(double realSeconds)
{
    if (realSeconds < 0.0) realSeconds = 0.0;
    // Caps what one long frame adds to game time. With a maximum of 0.1 and a timeScale of 0.5, a
    // frame of 0.5 s adds 0.5 to realtime, 0.1 to unscaledTime and 0.05 to time.
    time.unscaledDeltaTime = static_cast<float>(std::min(realSeconds, static_cast<double>(time.maximumDeltaTime)));
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.realtime += realSeconds;
    time.unscaledTime += time.unscaledDeltaTime;
    time.time += time.deltaTime;
    ++time.frameCount;

    scenes.Tick(time.frameCount);
    EachSystem(hookOrder, "BeginFrame", [](EngineSystem& s) { s.BeginFrame(); });

    time.accumulator += time.deltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried over. The
    // tolerance lets a step run from 0.01998 on, which leaves the accumulator slightly below zero.
    // A step length of zero would never use up the accumulator, hence the first test.
    while (time.fixedDeltaTime > 0.0f &&
           time.accumulator + FixedStepTolerance * time.fixedDeltaTime >= time.fixedDeltaTime) {
        time.accumulator -= time.fixedDeltaTime;
        RunFixedStep();
    }
    // Game time stays ahead of the fixed clock, as the fixed steps have caught up with it.
    time.fixedTime = std::min(time.fixedTime, time.time);

    FlushStarts();
    ForEachUpdatable(UpdatePass, Component::LacksUpdate,
                     [](Component* c) { Guard::Run("Update", c, [&] { c->Update(); }); });
    routines.ResumeUpdate();
    EachSystem(hookOrder, "Update", [](EngineSystem& s) { s.Update(); });
    // Gives components enabled during Update, by routines or by systems their Start before this
    // frame's LateUpdate.
    FlushStarts();
    ForEachUpdatable(LateUpdatePass, Component::LacksLateUpdate,
                     [](Component* c) { Guard::Run("LateUpdate", c, [&] { c->LateUpdate(); }); });
    EachSystem(hookOrder, "LateUpdate", [](EngineSystem& s) { s.LateUpdate(); });
    EachSystem(hookOrder, "Render", [](EngineSystem& s) { s.Render(); });
    routines.ResumeEndOfFrame();
    EachSystem(hookOrder, "EndOfFrame", [](EngineSystem& s) { s.EndOfFrame(); });
    ProcessDestroyQueue();
    // Comes after the destroy queue, because freeing a root object still reads the root list of
    // its scene.
    scenes.ReleaseUnloaded();
}

void Engine::SendApplicationPause(bool paused)
{
    for (GameObject* go : AllGameObjects()) {
        if (!go->ActiveInHierarchy()) continue;
        // The size is read again on each turn, as a callback may add components to this object.
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c->IsAlive()) Guard::Run("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
        }
    }
}

void Engine::SendApplicationFocus(bool focused)
{
    for (GameObject* go : AllGameObjects()) {
        if (!go->ActiveInHierarchy()) continue;
        for (std::size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c->IsAlive()) Guard::Run("OnApplicationFocus", c, [&] { c->OnApplicationFocus(focused); });
        }
    }
}

// ---- destruction -------------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay)
{
    // An object already marked is passed over, so a second Destroy does not queue it again.
    if (!object || !object->IsAlive()) return;
    if (IsPrototype(object)) {
        Log::Error("\"" + object->Name() +
                   "\" belongs to a template prototype, which is read-only and never destroyed");
        return;
    }
    if (delay > 0.0f) {
        // Due in game time, so timeScale stretches the delay: destroyed at time 10 with a delay of
        // 2, the object goes at the end of the first frame whose time reaches 12.
        delayedDestroys.push_back({Ref<Object>(object), time.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkDestroyed(go);
        destroyQueue.push_back(go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("A Transform can't be destroyed on its own; destroy its game object instead (\"" +
                       component->Name() + "\")");
            return;
        }
        MarkDestroyed(component);
        destroyQueue.push_back(component);
    }
}

// Runs OnDisable and OnDestroy and frees the object before returning, so the caller's pointer is
// no longer valid afterwards.
void Engine::DestroyImmediate(Object* object)
{
    if (!object || !object->IsAlive()) return;
    if (IsPrototype(object)) {
        Destroy(object, 0.0f); // logs the refusal
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkDestroyed(go);
        FreeGameObject(go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Destroy(object, 0.0f); // logs the refusal
            return;
        }
        MarkDestroyed(component);
        FreeComponent(component);
    }
}

void Engine::MarkDestroyed(GameObject* go)
{
    go->lifeline->alive = false;
    for (auto& c : go->components) {
        c->lifeline->alive = false;
        // Called whether or not the component was marked before. One destroyed on its own and then
        // along with its object gets this twice, so overrides must bear a repeat.
        c->OnMarkedDestroyed();
    }
    // Descendants are marked but not queued; they are freed along with the root of the subtree.
    for (Transform* child : go->transform->Children()) MarkDestroyed(child->GetGameObject());
}

void Engine::MarkDestroyed(Component* component)
{
    component->lifeline->alive = false;
    component->OnMarkedDestroyed();
}

void Engine::ProcessDestroyQueue()
{
    if (!delayedDestroys.empty()) {
        // Gathered first and destroyed afterwards, so nothing that Destroy sets off can change
        // delayedDestroys during the walk. Targets that have gone in the meantime are simply
        // dropped.
        std::vector<Object*> due;
        std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
            if (!d.target) return true;
            if (d.at > time.time) return false;
            due.push_back(d.target.Get());
            return true;
        });
        for (Object* o : due) Destroy(o, 0.0f);
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!destroyQueue.empty()) {
        Object* next = destroyQueue.front();
        // Removed before the freeing, which itself erases from this queue and may append to it
        // through OnDestroy.
        destroyQueue.erase(destroyQueue.begin());
        if (auto* go = dynamic_cast<GameObject*>(next))
            FreeGameObject(go);
        else if (auto* c = dynamic_cast<Component*>(next))
            FreeComponent(c);
    }
}

void Engine::FreeComponent(Component* component)
{
    GameObject* go = component->gameObject;
    component->RunDisable();
    routines.StopAll(component);
    // A component that never woke gets no OnDestroy.
    if (component->awoken) Guard::Run("OnDestroy", component, [&] { component->OnDestroy(); });
    // The raw pointers in both queues must go before RemoveComponent, after which the component
    // may not be used.
    std::erase(pendingStarts, component);
    std::erase(destroyQueue, static_cast<Object*>(component));
    go->RemoveComponent(component);
}

void Engine::FreeGameObject(GameObject* go)
{
    // Callbacks first, for the whole subtree, while every object still exists.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (Transform* child : g->transform->Children()) stack.push_back(child->GetGameObject());
    }
    // Disables the whole subtree before the first OnDestroy, so no OnDestroy meets a component of
    // the subtree that is still enabled and running.
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->components.size(); ++i) g->components[i]->RunDisable();
    for (GameObject* g : subtree)
        for (std::size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            routines.StopAll(c);
            if (c->awoken && c != g->transform) Guard::Run("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    for (GameObject* g : subtree) {
        EachSystem(hookOrder, "OnGameObjectFreed", [g](EngineSystem& s) { s.OnGameObjectFreed(g); });
        for (auto& c : g->components) {
            std::erase(pendingStarts, c.get());
            // A component or child destroyed on its own earlier in the frame may still be queued;
            // left there, it would be freed a second time.
            std::erase(destroyQueue, static_cast<Object*>(c.get()));
        }
        std::erase(destroyQueue, static_cast<Object*>(g));
    }
    // Unhook the subtree's root; the rest goes with it.
    Transform* t = go->transform;
    // A root object is listed in its scene rather than under a parent, so it is unhooked from
    // there.
    auto& siblings = t->Parent() ? t->Parent()->children : go->scene->roots;
    std::erase(siblings, t);
    t->parent = nullptr;
    // The list keeps creation order (finding objects by type depends on it). Its readers pass over
    // gaps, which close once they are half the list: freeing traffic one car at a time does not
    // move the whole list each time.
    for (GameObject* g : subtree) objects[g->registrySlot].reset();
    objectGaps += subtree.size();
    // In a list of 10, five gaps stay open and the sixth closes them all.
    if (objectGaps * 2 > objects.size()) {
        std::erase(objects, nullptr);
        for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->registrySlot = i;
        objectGaps = 0;
    }
}

} // namespace engine
