/*
 * Serves a settable object reference to bindings and derives the data type from whatever the
 * reference holds at the moment.
 */
#include "framework/ui/ObjectDataProvider.h"

#include "engine/reflect/Reflect.h"
#include "framework/ui/DataBinder.h"

namespace Tandem {

void ObjectDataProvider::SetData(engine::AnyRef value)
{
    data = std::move(value);
    // Raised after the store, so handlers get the new value, and raised even when it equals the
    // old one.
    RaiseDataChanged(GetData());
}

engine::TypeDesc ObjectDataProvider::GetDataType() const
{
    const engine::TypeInfo* type = DataBinder::TypeOfValue(GetData());
    return type ? engine::TypeDesc(engine::TypeKind::AnyObject, type) : engine::TypeDesc();
}

REFLECT_TYPE(ObjectDataProvider, DataProvider)
{
    type.Field("data", &ObjectDataProvider::data)
        .Property("Data", &ObjectDataProvider::Data, &ObjectDataProvider::SetData);
}

} // namespace Tandem
