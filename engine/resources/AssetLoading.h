#pragma once
#include <memory>
#include <string>

#include "engine/reflect/LoadContext.h"

namespace engine {

class Template;

/// The cached loaders behind Resources. They report faults in `error` instead of the log, so that
/// an asset loaded for another one's field fails that asset with the whole story.
namespace AssetLoading {

/// A configuration asset whose type is `wanted` (or derives from it; none: any type).
AssetValue LoadConfig(const std::string& name, const TypeInfo* wanted, std::string& error, bool* missing = nullptr);
/// A template ({"root": ...}) or, with `scene`, a scene ({"objects": [...]}).
std::shared_ptr<const Template> LoadTemplate(const std::string& name, bool scene, std::string& error,
                                             bool* missing = nullptr);

} // namespace AssetLoading

/// A load context that reaches other assets through the cached loaders.
class AssetContext : public LoadContext {
public:
    AssetValue ResolveAsset(const std::string& name, const TypeInfo* wanted) override;
    std::shared_ptr<const Template> ResolveTemplate(const std::string& name, const TypeInfo* rootComponent) override;
};

} // namespace engine
