/*
 * Lets binding paths start at the shared GlobalConfig asset; its type is answered without touching
 * the instance.
 */
#include "framework/ui/GlobalConfigDataProvider.h"

#include "bridge/config/GlobalConfig.h"
#include "engine/reflect/Reflect.h"

namespace Tandem {

engine::TypeDesc GlobalConfigDataProvider::GetDataType() const
{
    return engine::TypeDesc(engine::TypeKind::Asset, engine::TypeOf<GlobalConfig>());
}

engine::Value GlobalConfigDataProvider::GetData() const
{
    std::shared_ptr<GlobalConfig> config = GlobalConfig::Instance();
    // Answers none while there is no instance; GetDataType still names the type then, so paths can
    // resolve.
    if (!config) return {};
    return engine::Value(engine::AssetValue{engine::TypeOf<GlobalConfig>(), config, "GlobalConfig"});
}

REFLECT_TYPE(GlobalConfigDataProvider, DataProvider) {}

} // namespace Tandem
