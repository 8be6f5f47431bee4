/*
 * Looks the name up in the registry at each call, so a changed `type` takes effect the next time
 * it is asked for.
 */
#include "framework/ui/ScriptDataProvider.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

namespace Tandem {

const engine::TypeInfo* ScriptDataProvider::StaticType() const
{
    return type.empty() ? nullptr : engine::Registry::Instance().Find(type);
}

REFLECT_TYPE(ScriptDataProvider, StaticDataProvider) { type.Field("type", &ScriptDataProvider::type); }

} // namespace Tandem
