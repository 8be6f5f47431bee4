#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

class Engine;
class Scene;
class Template;

/// JSON assets under Application::ResourcesDirectory(), loaded by name ("GlobalConfig",
/// "Templates/Car", "Scenes/Boot" for <resources>/<name>.json) and cached for the process.
/// A missing asset answers none with a warning; a bad one answers none with an error naming the
/// file, the object inside it and the field. See resources/README.md for the formats.
/// Main thread only.
class Resources {
public:
    /// A configuration asset ({"type": "GlobalConfig", "fields": {...}}) of type T or derived from
    /// it. Shared by every caller; treat it as read-only unless the game defines a run-time switch.
    template <typename T> static std::shared_ptr<T> Load(const std::string& name)
    {
        static_assert(!std::is_base_of_v<Object, T>, "scene objects come from templates (Instantiate)");
        return As<T>(LoadAsset(name, TypeOf<T>()));
    }
    /// The same without a C++ type: any configuration asset whose type is `wanted` (none: any).
    static AssetValue LoadAsset(const std::string& name, const TypeInfo* wanted = nullptr);
    /// Every configuration asset of type T (or derived from it) loaded so far from the resources
    /// folder, in the order of their names; what is cached, not what the folder holds.
    template <typename T> static std::vector<std::shared_ptr<T>> LoadedAssets()
    {
        std::vector<std::shared_ptr<T>> out;
        for (const AssetValue& asset : LoadedAssets(TypeOf<T>())) out.push_back(As<T>(asset));
        return out;
    }
    /// The same without a C++ type (none: every type); each names its asset.
    static std::vector<AssetValue> LoadedAssets(const TypeInfo* type);
    /// A template ({"root": {...}}), checked when it loads; instantiate it with Instantiate.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& name);
    /// A scene asset ({"objects": [...]}).
    static std::shared_ptr<const Template> LoadSceneAsset(const std::string& name);
    /// Forgets every cached asset (holders keep theirs); the next load reads the files again.
    static void ClearCache();

    /// The scene builder for SceneManager: builds "Scenes/Boot" from <resources>/Scenes/Boot.json.
    static bool BuildScene(const std::string& sceneName, Scene& into, std::string& error);
    /// Lets engine.Scenes().LoadScene / LoadSceneAsync build scenes from scene assets.
    static void InstallSceneBuilder(Engine& engine);

private:
    template <typename T> static std::shared_ptr<T> As(const AssetValue& asset)
    {
        if (!asset.asset) return nullptr;
        void* target = Instance{const_cast<void*>(asset.asset.get()), asset.type}.As(TypeOf<T>());
        return std::shared_ptr<T>(std::const_pointer_cast<void>(asset.asset), static_cast<T*>(target));
    }
};

} // namespace engine
