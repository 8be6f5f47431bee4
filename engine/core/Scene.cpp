/*
 * Owns the loaded scenes, the persistent one and the queue of asynchronous loads. Immediate and
 * queued loads both end in BuildScene, which unloads the old scenes in Single mode, creates the
 * new one and has the installed builder fill it. Unloading destroys the root objects and parks the
 * scene in a second list, from which ReleaseUnloaded frees it once its root list is empty. Queued
 * loads advance only through Tick.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (Transform* t : roots)
        if (t->IsAlive()) out.push_back(t->GetGameObject());
    return out;
}

SceneManager::SceneManager() : persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

SceneManager::~SceneManager() = default;

Scene* SceneManager::ActiveScene()
{
    if (!active) active = CreateScene("Untitled");
    return active;
}

void SceneManager::SetActiveScene(Scene* scene)
{
    if (scene && scene != persistent.get() && scene->loaded) active = scene;
}

std::vector<Scene*> SceneManager::LoadedScenes() const
{
    std::vector<Scene*> out;
    for (auto& s : scenes) out.push_back(s.get());
    return out;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const
{
    for (auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

Scene* SceneManager::CreateScene(const std::string& name)
{
    scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = scenes.back().get();
    if (!active) active = scene;
    return scene;
}

void SceneManager::UnloadScene(Scene* scene)
{
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes.end()) return;
    // Objects go at the end of the frame like any destroyed object; the scene is kept until then.
    for (GameObject* root : scene->GetRootGameObjects()) Object::Destroy(root);
    scene->loaded = false;
    // Ownership moves to the parked list before the erase; otherwise the erase would free the
    // scene while its roots are still listed in it.
    unloaded.push_back(std::move(*it));
    scenes.erase(it);
    // The oldest remaining scene takes over. With none left, ActiveScene makes a new one on
    // demand.
    if (active == scene) active = scenes.empty() ? nullptr : scenes.front().get();
}

void SceneManager::ReleaseUnloaded()
{
    std::erase_if(unloaded, [](const std::unique_ptr<Scene>& s) { return s->roots.empty(); });
}

Scene* SceneManager::BuildScene(const std::string& name, LoadSceneMode mode, std::string& error)
{
    if (!sceneBuilder) {
        error = "no scene loader is installed";
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Works on a copy, because UnloadScene erases from the list being walked.
        auto loaded = LoadedScenes();
        for (Scene* s : loaded) UnloadScene(s);
    }
    Scene* scene = CreateScene(name);
    if (mode == LoadSceneMode::Single || !active) active = scene;
    if (!sceneBuilder(name, *scene, error)) {
        // Objects the builder made before failing go with the scene.
        UnloadScene(scene);
        return nullptr;
    }
    return scene;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode)
{
    std::string error;
    Scene* scene = BuildScene(name, mode, error);
    if (!scene) Log::Error("Scene '" + name + "' couldn't be loaded: " + error);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode)
{
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    op->startFrame = Engine::HasCurrent() ? Time::FrameCount() : 0;
    pending.push_back(op);
    return op;
}

void SceneManager::Finish(AsyncOperation& op)
{
    op.done = true;
    op.progress = 1.0f;
    if (op.completed) op.completed(op);
}

void SceneManager::Tick(int frameCount)
{
    // One load at a time, in request order; a held-back load holds back the ones behind it.
    while (!pending.empty()) {
        auto op = pending.front();
        if (!op->prepared) {
            // A load waits for a frame after the one it was requested in: requested in frame 10,
            // it is held at Tick(10), and Tick(11) prepares it and, if activation is allowed,
            // builds it in the same call.
            if (frameCount <= op->startFrame) return;
            op->prepared = true;
            op->progress = 0.9f;
        }
        if (!op->allowActivation) return;
        // Leaves the queue before any outside code runs, since the builder or the completed
        // callback may queue further loads; the local pointer keeps the operation alive.
        pending.erase(pending.begin());
        op->scene = BuildScene(op->sceneName, op->mode, op->error);
        if (!op->scene) Log::Error("Scene '" + op->sceneName + "' couldn't be loaded: " + op->error);
        Finish(*op);
    }
}

} // namespace engine
