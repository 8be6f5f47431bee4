/*
 * Offers the provider object itself to bindings, as both the data and its type, and registers its
 * values by name so that paths can reach them. The property setters assign the stored value and
 * announce nothing, so TriggerChanged has to be called after an edit for listeners to hear of it.
 */
#include "framework/ui/PrimitiveDataProvider.h"

#include "engine/reflect/Reflect.h"
#include "engine/reflect/Registry.h"

namespace Tandem {

// The description is looked up for this very object, so it matches what GetData returns.
engine::TypeDesc PrimitiveDataProvider::GetDataType() const
{
    return engine::TypeDesc(engine::TypeKind::Object, engine::Registry::Instance().TypeOf(this));
}

// Value is built from a non-const object pointer here, hence the cast; it refers to this provider
// rather than to a snapshot of the numbers.
engine::Value PrimitiveDataProvider::GetData() const
{
    return engine::Value(const_cast<engine::Object*>(static_cast<const engine::Object*>(this)));
}

// A zero character reads as empty text, and writing empty text stores zero again. Longer text
// keeps just its first character: "abc" stores 'a'.
REFLECT_TYPE(PrimitiveDataProvider, DataProvider)
{
    // The scrambled numbers read and write as their plain values; a character as a one-letter text.
    type.Field("anInt", &PrimitiveDataProvider::anInt)
        .Field("aFloat", &PrimitiveDataProvider::aFloat)
        .Field("aDouble", &PrimitiveDataProvider::aDouble)
        .Field("aBool", &PrimitiveDataProvider::aBool)
        .Field("vector2", &PrimitiveDataProvider::vector2)
        .Field("vector3", &PrimitiveDataProvider::vector3)
        .Field("vector4", &PrimitiveDataProvider::vector4)
        .Property(
            "securedInt", [](const PrimitiveDataProvider& p) { return p.securedInt.Value(); },
            [](PrimitiveDataProvider& p, int v) { p.securedInt = SecuredInt(v); })
        .Property(
            "securedLong", [](const PrimitiveDataProvider& p) { return p.securedLong.Value(); },
            [](PrimitiveDataProvider& p, std::int64_t v) { p.securedLong = SecuredLong(v); })
        .Property(
            "securedDouble", [](const PrimitiveDataProvider& p) { return p.securedDouble.Value(); },
            [](PrimitiveDataProvider& p, double v) { p.securedDouble = SecuredDouble(v); })
        .Field("aString", &PrimitiveDataProvider::aString)
        .Property(
            "aChar", [](const PrimitiveDataProvider& p) { return p.aChar ? std::string(1, p.aChar) : std::string(); },
            [](PrimitiveDataProvider& p, const std::string& v) { p.aChar = v.empty() ? '\0' : v.front(); })
        .Method("TriggerChanged", &PrimitiveDataProvider::TriggerChanged);
}

} // namespace Tandem
