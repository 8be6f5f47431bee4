#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// A set of root game objects loaded together.
class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    const std::string& Name() const { return name; }
    bool IsLoaded() const { return loaded; }
    /// Root objects in order, inactive ones included, destroyed ones left out.
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    std::string name;
    bool loaded = true;
    std::vector<Transform*> roots;
};

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene load. Activation waits while `AllowSceneActivation` is false:
/// the scene is prepared (progress 0.9) and its objects are created only once activation is allowed.
class AsyncOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool value) { allowActivation = value; }
    /// Set when the scene could not be loaded; IsDone is true then as well.
    const std::string& Error() const { return error; }
    Scene* LoadedScene() const { return scene; }
    /// Called once when done (success or failure).
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    float progress = 0.0f;
    bool done = false;
    bool prepared = false;
    bool allowActivation = true;
    std::string error;
    Scene* scene = nullptr;
    int startFrame = 0;
};

/// Loaded scenes, the active one, and the persistent scene of objects that survive scene loads.
class SceneManager {
public:
    /// Builds a scene's objects from its asset; answers false with a message when it cannot.
    using SceneBuilder = std::function<bool(const std::string& sceneName, Scene& into, std::string& error)>;

    SceneManager();
    ~SceneManager();

    /// The scene loader (set by the resources layer). Without one, only empty scenes can be made.
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder = std::move(builder); }

    /// The active scene; an empty "Untitled" one is made when none is loaded.
    Scene* ActiveScene();
    void SetActiveScene(Scene* scene);
    Scene* PersistentScene() const { return persistent.get(); }
    /// Loaded scenes in load order, the persistent one excluded.
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByName(const std::string& name) const;
    /// A new empty scene, loaded; made active when there is no active scene.
    Scene* CreateScene(const std::string& name);

    /// Loads now. Single mode unloads every other scene first (the persistent one stays).
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over the coming frames; see AsyncOperation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Destroys the scene's objects (with their callbacks) and forgets the scene.
    void UnloadScene(Scene* scene);

    /// Advances pending asynchronous loads; called by the engine once a frame.
    void Tick(int frameCount);
    /// Frees scenes unloaded during the frame, once their objects are gone.
    void ReleaseUnloaded();

private:
    Scene* BuildScene(const std::string& name, LoadSceneMode mode, std::string& error);
    void Finish(AsyncOperation& op);

    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<std::unique_ptr<Scene>> unloaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    SceneBuilder sceneBuilder;
    std::vector<std::shared_ptr<AsyncOperation>> pending;
};

} // namespace engine
