/*
 * Registers the static members of `Global` under fixed names and hands that type to the static
 * provider base, so binding paths start from the type itself.
 */
#include "framework/ui/ConstantDataProvider.h"

#include "bridge/base/Global.h"
#include "engine/reflect/Reflect.h"

// The app's constants as reflected statics, for bindings.
REFLECT_TYPE(Global)
{
    // A path finds only the names listed here, so a new constant needs its own entry.
    type.StaticProperty("AbTest", [] { return Global::AbTest; })
        .StaticProperty("UserSegmentCount", [] { return Global::UserSegmentCount; })
        .StaticProperty("DefaultSegment", [] { return Global::DefaultSegment; })
        .StaticProperty("AppID", [] { return std::string(Global::AppID); })
        .StaticProperty("AppStoreLink", &Global::AppStoreLink);
}

namespace Tandem {

const engine::TypeInfo* ConstantDataProvider::StaticType() const { return engine::TypeOf<Global>(); }

REFLECT_TYPE(ConstantDataProvider, StaticDataProvider) {}

} // namespace Tandem
