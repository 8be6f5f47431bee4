/*
 * Loads configuration assets, templates and scenes by name and keeps them in one process-wide
 * cache. A request looks in the cache first; otherwise a LoadingGuard records the name, AssetFiles
 * reads the JSON, and ReadConfig or Template::Read interprets it. Reading may request further
 * assets through AssetContext, so loads nest, and the guard bounds that nesting and undoes a
 * failed round. The AssetLoading functions hand errors back as text, while the Resources functions
 * for callers log them. The cache has no lock, so all of this belongs on one thread.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/resources/AssetFiles.h"
#include "engine/resources/AssetLoading.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"

namespace engine {
namespace {

/// Assets that load other assets nest at most this deep (a reference cycle fails sooner).
constexpr std::size_t MaxAssetNesting = 16;

// Shared by all loaders. The loading list is a stack that mirrors the nested calls, and the round
// lists are emptied whenever that stack becomes empty.
struct Cache {
    // Keyed by KeyOf, that is "<folder>|<name>"; LoadedAssets relies on the folder coming first.
    std::unordered_map<std::string, AssetValue> configs;
    // Keyed like configs, with "scene|" or "template|" in front.
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates;
    std::vector<std::string> loading; // names being loaded, outermost first
    // Entries cached since the outermost load began. An asset enters the cache as soon as its own
    // structure is known, so that others may refer back to it; when the outermost load fails, they
    // all leave again (some may refer to the failed one).
    std::vector<std::string> roundConfigs;
    std::vector<std::string> roundTemplates;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

/// The same name may stand for different files when the resources folder changes (tools, tests).
std::string KeyOf(const std::string& name) { return Application::ResourcesDirectory() + "|" + name; }

/// Marks an asset as loading for the guard's lifetime; refuses a cycle of nested templates or too
/// deep a nesting.
class LoadingGuard {
public:
    // With Scenes/Boot, A and B loading, a request for A reports "Scenes/Boot -> A -> B -> A".
    // Only names missing from the cache get here, so a reference back to an asset that has already
    // been cached is no cycle. The caller must check Entered, since a refusal is only reported
    // through it and the error text.
    LoadingGuard(const std::string& name, std::string& error) : cache(TheCache())
    {
        auto& loading = cache.loading;
        if (std::find(loading.begin(), loading.end(), name) != loading.end()) {
            error = "asset reference cycle: ";
            for (const std::string& n : loading) error += n + " -> ";
            error += name;
            return;
        }
        // Sixteen names may be loading at once; the seventeenth is refused.
        if (loading.size() >= MaxAssetNesting) {
            error = "assets nest deeper than " + std::to_string(MaxAssetNesting) + " levels at " + name;
            return;
        }
        loading.push_back(name);
        entered = true;
    }
    // Guards are destroyed in reverse order of creation, so the last name is this guard's own. An
    // inner guard only removes its name; the outermost one decides by its own outcome whether the
    // entries of the round stay.
    ~LoadingGuard()
    {
        if (!entered) return;
        cache.loading.pop_back();
        if (!cache.loading.empty()) return;
        if (!succeeded) {
            for (const std::string& key : cache.roundConfigs) cache.configs.erase(key);
            for (const std::string& key : cache.roundTemplates) cache.templates.erase(key);
        }
        cache.roundConfigs.clear();
        cache.roundTemplates.clear();
    }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
    bool Entered() const { return entered; }
    void Succeeded() { succeeded = true; }

private:
    Cache& cache;
    bool entered = false;
    bool succeeded = false;
};

/// Configuration assets hold values and other assets, never scene objects.
class ConfigContext : public AssetContext {
public:
    // Values are really stored here, whereas a template's context only checks them.
    bool Checking() const override { return false; }
    const TypeInfo* ResolveObject(const std::string&, const TypeInfo*, Object*&) override
    {
        Fail("object references {\"ref\": ...} belong in templates and scenes, not in configuration assets");
    }
};

/// Reads a configuration asset; `typed` sees it before its fields are read.
AssetValue ReadConfig(const std::string& name, const Json& json, const TypeInfo* wanted,
                      const std::function<void(const AssetValue&)>& typed)
{
    ConfigContext context;
    context.SetFile(name + ".json");
    if (!json.is_object()) context.Fail("expected {\"type\": ..., \"fields\": {...}}, got " + DescribeJson(json));
    // Unknown keys are errors, so a misspelt "fields" cannot pass as an asset that keeps its
    // defaults.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            context.Fail("unknown key '" + it.key() + "' in a configuration asset");
    auto typeEntry = json.find("type");
    if (typeEntry == json.end()) context.Fail("a configuration asset needs a \"type\"");
    std::string typeName;
    {
        LoadContext::Scope scope(context, "type");
        typeName = reflect_detail::ReadString(*typeEntry, context);
    }
    const TypeInfo* type = Registry::Instance().Find(typeName);
    // Scene object types are refused here too, since a configuration asset holds plain values.
    if (!type || type->IsObjectType() || type->IsEnum() || !type->CanCreate())
        context.Fail("unknown configuration asset type '" + typeName + "'");
    if (wanted && !type->IsA(wanted)) context.Fail("the asset is a " + typeName + ", not a " + wanted->Name());
    AssetValue asset{type, type->CreateInstance(), name};
    // The callback caches the instance while its fields are still unread. A field that leads back
    // to this asset then finds the same instance instead of starting a second load.
    typed(asset);
    context.SetFieldRoot(typeName);
    // Without "fields" the instance keeps what CreateInstance gave it. The const_cast is needed
    // because the asset is held as const, though this function has just created it and is still
    // filling it.
    if (auto fields = json.find("fields"); fields != json.end())
        reflect_detail::ReadStruct(const_cast<void*>(asset.asset.get()), type, *fields, context);
    return asset;
}

void LogFailure(const std::string& error, bool missing)
{
    if (missing)
        Log::Warning("Resources: " + error);
    else
        Log::Error("Resources: " + error);
}

} // namespace

namespace AssetLoading {

// Answers an empty AssetValue on failure, with the reason in error. The flag missing is cleared
// first and set only when the file does not exist, so callers can tell absence from a bad file.
AssetValue LoadConfig(const std::string& name, const TypeInfo* wanted, std::string& error, bool* missing)
{
    if (missing) *missing = false;
    Cache& cache = TheCache();
    std::string key = KeyOf(name);
    if (auto it = cache.configs.find(key); it != cache.configs.end()) {
        // The cached asset may have been loaded for another type. The mismatch fails this request
        // only, and the entry stays.
        if (wanted && !it->second.type->IsA(wanted)) {
            error = name + ".json: the asset is a " + it->second.type->Name() + ", not a " + wanted->Name();
            return {};
        }
        return it->second;
    }
    LoadingGuard guard(name, error);
    if (!guard.Entered()) return {};
    Json json;
    AssetFiles::ReadResult read = AssetFiles::Read(name, json, error);
    if (read != AssetFiles::ReadResult::Ok) {
        if (missing) *missing = read == AssetFiles::ReadResult::Missing;
        return {};
    }
    try {
        AssetValue asset = ReadConfig(name, json, wanted, [&](const AssetValue& typed) {
            // The key goes into the round list as well, so that the outermost guard can remove the
            // entry if the load fails.
            cache.configs[key] = typed;
            cache.roundConfigs.push_back(key);
        });
        // Reached only when ReadConfig did not throw; otherwise the guard treats the load as
        // failed.
        guard.Succeeded();
        return asset;
    } catch (const LoadError& e) {
        // A LoadError's text is passed on as it is; other exceptions get the file name put in
        // front.
        error = e.what();
    } catch (const std::exception& e) {
        error = name + ".json: " + e.what();
    }
    return {};
}

std::shared_ptr<const Template> LoadTemplate(const std::string& name, bool scene, std::string& error, bool* missing)
{
    if (missing) *missing = false;
    Cache& cache = TheCache();
    // A file read as a scene and as a template gives two entries (one of them fails).
    std::string key = (scene ? "scene|" : "template|") + KeyOf(name);
    if (auto it = cache.templates.find(key); it != cache.templates.end()) return it->second;
    LoadingGuard guard(name, error);
    if (!guard.Entered()) return nullptr;
    Json json;
    AssetFiles::ReadResult read = AssetFiles::Read(name, json, error);
    if (read != AssetFiles::ReadResult::Ok) {
        if (missing) *missing = read == AssetFiles::ReadResult::Missing;
        return nullptr;
    }
    try {
        // The callback runs between the structure and the value check, so the template is already
        // cached while its field values are checked.
        auto loaded = Template::Read(name, std::move(json), scene, [&](const std::shared_ptr<const Template>& read) {
            cache.templates[key] = read;
            cache.roundTemplates.push_back(key);
        });
        guard.Succeeded();
        return loaded;
    } catch (const LoadError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = name + ".json: " + e.what();
    }
    return nullptr;
}

} // namespace AssetLoading

// Nested failures are joined into one message, such as "asset 'Car' failed: Car.json: ...", and
// raised in the asset that asked.
AssetValue AssetContext::ResolveAsset(const std::string& name, const TypeInfo* wanted)
{
    std::string error;
    bool missing = false;
    AssetValue asset = AssetLoading::LoadConfig(name, wanted, error, &missing);
    if (!asset.asset) Fail(missing ? "asset '" + name + "' not found" : "asset '" + name + "' failed: " + error);
    return asset;
}

std::shared_ptr<const Template> AssetContext::ResolveTemplate(const std::string& name, const TypeInfo* rootComponent)
{
    std::string error;
    bool missing = false;
    auto found = AssetLoading::LoadTemplate(name, false, error, &missing);
    if (!found) Fail(missing ? "template '" + name + "' not found" : "template '" + name + "' failed: " + error);
    // RootHasComponent accepts a null type, so rootComponent is never null inside this branch.
    if (!found->RootHasComponent(rootComponent))
        Fail("template '" + name + "' has no " + rootComponent->Name() + " on its root");
    return found;
}

AssetValue Resources::LoadAsset(const std::string& name, const TypeInfo* wanted)
{
    std::string error;
    bool missing = false;
    AssetValue asset = AssetLoading::LoadConfig(name, wanted, error, &missing);
    if (!asset.asset) LogFailure(error, missing);
    return asset;
}

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& name)
{
    std::string error;
    bool missing = false;
    auto loaded = AssetLoading::LoadTemplate(name, false, error, &missing);
    if (!loaded) LogFailure(error, missing);
    return loaded;
}

std::shared_ptr<const Template> Resources::LoadSceneAsset(const std::string& name)
{
    std::string error;
    bool missing = false;
    auto loaded = AssetLoading::LoadTemplate(name, true, error, &missing);
    if (!loaded) LogFailure(error, missing);
    return loaded;
}

std::vector<AssetValue> Resources::LoadedAssets(const TypeInfo* type)
{
    // An empty name leaves "<folder>|". The bar keeps the folder "res" from also matching keys of
    // "res2".
    const std::string folder = KeyOf("");
    std::vector<AssetValue> out;
    for (const auto& [key, asset] : TheCache().configs)
        if (key.starts_with(folder) && (!type || asset.type->IsA(type))) out.push_back(asset);
    // The map has no defined order, so sorting by name makes the result repeatable.
    std::sort(out.begin(), out.end(), [](const AssetValue& a, const AssetValue& b) { return a.name < b.name; });
    return out;
}

// Only the maps' own shares are dropped; the loading stack and the round lists are left alone.
void Resources::ClearCache()
{
    TheCache().configs.clear();
    TheCache().templates.clear();
}

// Reports through error without logging, unlike LoadSceneAsset. The local pointer keeps the scene
// asset alive until its objects are built.
bool Resources::BuildScene(const std::string& sceneName, Scene& into, std::string& error)
{
    auto scene = AssetLoading::LoadTemplate(sceneName, true, error);
    return scene && InstantiateScene(*scene, into, error);
}

void Resources::InstallSceneBuilder(Engine& engine) { engine.Scenes().SetSceneBuilder(&Resources::BuildScene); }

} // namespace engine
