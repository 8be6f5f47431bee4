#pragma once
#include <cfloat>
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EventSlot.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Registry.h"

namespace engine {

class GameObject;

/// How one C++ type is described, read from and written to a Value, read from asset JSON and
/// copied when an object is cloned. Specialised for lists, object references and asset
/// references; the primary template covers scalars, enums, vectors, colours, rotations, event
/// slots, Value itself and registered value types (plain structs).
template <typename T> struct Codec;

namespace reflect_detail {

// Readers shared by the codecs; each fails through the context with a message naming what was
// expected and what was found. They are compiled once, in Codec.cpp, so that the many files that
// register types see only the declaration of the JSON type.
bool IsNull(const Json& json);
/// The length of a JSON list.
std::size_t ReadListSize(const Json& json, LoadContext& context);
/// Element `index` of a JSON list whose size was read.
const Json& ListElement(const Json& json, std::size_t index);
bool ReadBool(const Json& json, LoadContext& context);
std::int64_t ReadInteger(const Json& json, LoadContext& context, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Json& json, LoadContext& context, std::uint64_t max);
double ReadNumber(const Json& json, LoadContext& context);
/// A number within the float range.
float ReadFloat(const Json& json, LoadContext& context);
std::string ReadString(const Json& json, LoadContext& context);
std::int64_t ReadEnum(const Json& json, LoadContext& context, const TypeInfo* type, std::int64_t min, std::int64_t max);
Vector2 ReadVector2(const Json& json, LoadContext& context);
Vector3 ReadVector3(const Json& json, LoadContext& context);
Color ReadColor(const Json& json, LoadContext& context);
Quaternion ReadRotation(const Json& json, LoadContext& context);
/// Each key of the JSON object names a writable field or property of the struct.
void ReadStruct(void* instance, const TypeInfo* type, const Json& json, LoadContext& context);
/// The calls of an event slot whose arguments have the given types; each takes the slot's
/// arguments as Values. Checking a template gives none.
std::vector<std::function<void(const Value::List&)>> ReadEventSlotCalls(const std::vector<TypeDesc>& arguments,
                                                                        const Json& json, LoadContext& context);
template <typename... Args> void ReadEventSlot(EventSlotOf<Args...>& slot, const Json& json, LoadContext& context);
/// Any JSON scalar or array as a Value (objects are refused).
Value ReadAnyValue(const Json& json, LoadContext& context);
/// The id of {"ref": "id"}.
std::string ReadRefId(const Json& json, LoadContext& context);
/// Copies the registered fields of a struct, mapping object references.
void CopyStructFields(void* destination, const void* source, const TypeInfo* type, CloneContext& context);
/// A game object itself, or a component's game object; none for anything else.
GameObject* GameObjectOf(Object* object);
/// The first living component of a game object that `cast` answers a pointer for, as `cast`
/// answers it; none when there is none or `object` is no game object.
void* FindComponent(Object* object, void* (*cast)(Object*));
/// An object viewed as U: itself, a game object's component of type U, or a component's game object.
template <typename U> U* ObjectAs(Object* object)
{
    if (!object) return nullptr;
    if constexpr (std::is_same_v<U, GameObject>) {
        return GameObjectOf(object);
    } else {
        if (auto* exact = dynamic_cast<U*>(object)) return exact;
        if constexpr (std::is_base_of_v<Component, U>)
            return static_cast<U*>(FindComponent(object, [](Object* c) -> void* { return dynamic_cast<U*>(c); }));
        return nullptr;
    }
}
template <typename U> U* ReadObjectRef(const Json& json, LoadContext& context)
{
    if (IsNull(json)) return nullptr;
    std::string id = ReadRefId(json, context);
    Object* target = nullptr;
    context.ResolveObject(id, TypeOf<U>(), target);
    if (context.Checking()) return nullptr;
    U* found = ObjectAs<U>(target);
    if (!found) context.Fail("reference '" + id + "' has no " + TypeOf<U>()->Name());
    return found;
}
/// A value that stands for "no object": none, or an object destroyed since.
inline bool IsNoObject(const Value& value)
{
    return value.IsNone() || (value.GetKind() == Value::Kind::Object && !value.ToObject());
}

} // namespace reflect_detail

template <typename T> struct Codec {
    static TypeDesc Describe()
    {
        if constexpr (std::is_same_v<T, bool>)
            return {TypeKind::Bool};
        else if constexpr (std::is_integral_v<T>)
            return {TypeKind::Int, nullptr, static_cast<std::uint8_t>(sizeof(T) * 8), std::is_unsigned_v<T>};
        else if constexpr (std::is_floating_point_v<T>)
            return {TypeKind::Float, nullptr, static_cast<std::uint8_t>(sizeof(T) * 8)};
        else if constexpr (std::is_same_v<T, std::string>)
            return {TypeKind::String};
        else if constexpr (std::is_enum_v<T>)
            return {TypeKind::Enum, TypeOf<T>()};
        else if constexpr (std::is_same_v<T, Vector2>)
            return {TypeKind::Vector2};
        else if constexpr (std::is_same_v<T, Vector3>)
            return {TypeKind::Vector3};
        else if constexpr (std::is_same_v<T, Color>)
            return {TypeKind::Color};
        else if constexpr (std::is_same_v<T, Quaternion>)
            return {TypeKind::Quaternion};
        else if constexpr (IsEventSlot<T>::value)
            return {TypeKind::EventSlot};
        else if constexpr (std::is_same_v<T, Value>)
            return {TypeKind::Value};
        else {
            static_assert(std::is_class_v<T> && !std::is_base_of_v<Object, T>,
                          "objects are referenced through Ref<T> or T*, not held by value");
            return {TypeKind::Struct, TypeOf<T>()};
        }
    }

    static Value ToValue(const T& v)
    {
        if constexpr (std::is_enum_v<T>)
            return Value(static_cast<std::int64_t>(v));
        else if constexpr (IsEventSlot<T>::value)
            return Value(); // bound calls are not a value
        else if constexpr (std::is_same_v<T, Value>)
            return v;
        else if constexpr (std::is_class_v<T> && !IsBuiltin())
            return Value(StructValue{TypeOf<T>(), std::make_shared<T>(v)});
        else
            return Value(v);
    }

    /// False when the value does not convert; `out` is then left as it was.
    static bool FromValue(T& out, const Value& v)
    {
        if constexpr (std::is_same_v<T, bool>)
            return Assign(out, v.ToBool());
        else if constexpr (std::is_integral_v<T>) {
            auto n = v.ToInt();
            if (!n || !std::in_range<T>(*n)) return false;
            out = static_cast<T>(*n);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            auto d = v.ToDouble();
            if (!d) return false;
            if constexpr (std::is_same_v<T, float>)
                if (std::isfinite(*d) && std::fabs(*d) > FLT_MAX) return false;
            out = static_cast<T>(*d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = v.ToString();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            using Under = std::underlying_type_t<T>;
            std::optional<std::int64_t> n;
            if (const std::string* text = v.Get<std::string>()) n = TypeOf<T>()->EnumValue(*text);
            if (!n) n = v.ToInt();
            if (!n || !std::in_range<Under>(*n)) return false;
            out = static_cast<T>(static_cast<Under>(*n));
            return true;
        } else if constexpr (std::is_same_v<T, Vector2>)
            return Assign(out, v.ToVector2());
        else if constexpr (std::is_same_v<T, Vector3>)
            return Assign(out, v.ToVector3());
        else if constexpr (std::is_same_v<T, Color>)
            return Assign(out, v.ToColor());
        else if constexpr (std::is_same_v<T, Quaternion>)
            return Assign(out, v.ToQuaternion());
        else if constexpr (IsEventSlot<T>::value)
            return false;
        else if constexpr (std::is_same_v<T, Value>) {
            out = v;
            return true;
        } else {
            const StructValue* box = v.Get<StructValue>();
            if (!box || box->type != TypeOf<T>() || !box->data) return false;
            out = *static_cast<const T*>(box->data.get());
            return true;
        }
    }

    static void FromJson(T& out, const Json& json, LoadContext& context)
    {
        using namespace reflect_detail;
        if constexpr (std::is_same_v<T, bool>)
            out = ReadBool(json, context);
        else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>)
            out = static_cast<T>(ReadUnsigned(json, context, std::numeric_limits<T>::max()));
        else if constexpr (std::is_integral_v<T>)
            out = static_cast<T>(
                ReadInteger(json, context, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else if constexpr (std::is_same_v<T, float>)
            out = ReadFloat(json, context);
        else if constexpr (std::is_floating_point_v<T>)
            out = static_cast<T>(ReadNumber(json, context));
        else if constexpr (std::is_same_v<T, std::string>)
            out = ReadString(json, context);
        else if constexpr (std::is_enum_v<T>) {
            using Under = std::underlying_type_t<T>;
            std::int64_t minimum = 0, maximum = 0;
            if constexpr (std::is_unsigned_v<Under>) {
                maximum =
                    static_cast<std::int64_t>(std::min<std::uint64_t>(std::numeric_limits<Under>::max(), INT64_MAX));
            } else {
                minimum = std::numeric_limits<Under>::min();
                maximum = std::numeric_limits<Under>::max();
            }
            out = static_cast<T>(static_cast<Under>(ReadEnum(json, context, TypeOf<T>(), minimum, maximum)));
        } else if constexpr (std::is_same_v<T, Vector2>)
            out = ReadVector2(json, context);
        else if constexpr (std::is_same_v<T, Vector3>)
            out = ReadVector3(json, context);
        else if constexpr (std::is_same_v<T, Color>)
            out = ReadColor(json, context);
        else if constexpr (std::is_same_v<T, Quaternion>)
            out = ReadRotation(json, context);
        else if constexpr (IsEventSlot<T>::value)
            ReadEventSlot(out, json, context);
        else if constexpr (std::is_same_v<T, Value>)
            out = ReadAnyValue(json, context);
        else
            ReadStruct(&out, TypeOf<T>(), json, context);
    }

    static void Copy(T& destination, const T& source, CloneContext& context)
    {
        destination = source;
        if constexpr (std::is_class_v<T> && !IsBuiltin())
            reflect_detail::CopyStructFields(&destination, &source, TypeOf<T>(), context);
        else
            (void)context;
    }

private:
    static constexpr bool IsBuiltin()
    {
        return std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
               std::is_same_v<T, Color> || std::is_same_v<T, Quaternion> || IsEventSlot<T>::value ||
               std::is_same_v<T, Value>;
    }
    template <typename U> static bool Assign(T& out, const std::optional<U>& v)
    {
        if (!v) return false;
        out = *v;
        return true;
    }
};

template <typename... Args>
void reflect_detail::ReadEventSlot(EventSlotOf<Args...>& slot, const Json& json, LoadContext& context)
{
    for (auto& call : ReadEventSlotCalls({Codec<Args>::Describe()...}, json, context))
        slot.AddListener([call](const Args&... args) { call(Value::List{Codec<Args>::ToValue(args)...}); });
}

template <typename E> struct Codec<std::vector<E>> {
    static TypeDesc Describe()
    {
        TypeDesc d{TypeKind::List};
        d.element = std::make_shared<TypeDesc>(Codec<E>::Describe());
        return d;
    }
    static Value ToValue(const std::vector<E>& items)
    {
        Value::List list;
        list.reserve(items.size());
        for (const auto& item : items) list.push_back(Codec<E>::ToValue(item));
        return Value(std::move(list));
    }
    static bool FromValue(std::vector<E>& out, const Value& v)
    {
        const Value::List* list = v.Get<Value::List>();
        if (!list) return false;
        std::vector<E> items;
        items.reserve(list->size());
        for (const Value& element : *list) {
            E item{};
            if (!Codec<E>::FromValue(item, element)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static void FromJson(std::vector<E>& out, const Json& json, LoadContext& context)
    {
        std::size_t size = reflect_detail::ReadListSize(json, context);
        std::vector<E> items;
        items.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
            E item{};
            Codec<E>::FromJson(item, reflect_detail::ListElement(json, i), context);
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    static void Copy(std::vector<E>& destination, const std::vector<E>& source, CloneContext& context)
    {
        std::vector<E> items;
        items.reserve(source.size());
        for (const auto& element : source) {
            E item{};
            Codec<E>::Copy(item, element, context);
            items.push_back(std::move(item));
        }
        destination = std::move(items);
    }
};

/// A weak reference to a scene object or component: {"ref": "id"} inside a template, or null.
template <typename U> struct Codec<Ref<U>> {
    static_assert(std::is_base_of_v<Object, U>, "Ref<T> needs a scene object or component type");
    static TypeDesc Describe() { return {TypeKind::Object, TypeOf<U>()}; }
    static Value ToValue(const Ref<U>& ref) { return Value(static_cast<Object*>(ref.Get())); }
    static bool FromValue(Ref<U>& out, const Value& v)
    {
        if (reflect_detail::IsNoObject(v)) {
            out = nullptr;
            return true;
        }
        U* target = reflect_detail::ObjectAs<U>(v.ToObject());
        if (!target) return false;
        out = target;
        return true;
    }
    static void FromJson(Ref<U>& out, const Json& json, LoadContext& context)
    {
        out = reflect_detail::ReadObjectRef<U>(json, context);
    }
    static void Copy(Ref<U>& destination, const Ref<U>& source, CloneContext& context)
    {
        destination = reflect_detail::ObjectAs<U>(context.Map(source.Get()));
    }
};

/// A plain pointer to a scene object or component; read like Ref<T>.
template <typename U>
requires std::is_base_of_v<Object, U>
struct Codec<U*> {
    static TypeDesc Describe() { return {TypeKind::Object, TypeOf<U>()}; }
    static Value ToValue(U* target) { return Value(static_cast<Object*>(target)); }
    static bool FromValue(U*& out, const Value& v)
    {
        if (reflect_detail::IsNoObject(v)) {
            out = nullptr;
            return true;
        }
        U* target = reflect_detail::ObjectAs<U>(v.ToObject());
        if (!target) return false;
        out = target;
        return true;
    }
    static void FromJson(U*& out, const Json& json, LoadContext& context)
    {
        out = reflect_detail::ReadObjectRef<U>(json, context);
    }
    static void Copy(U*& destination, U* source, CloneContext& context)
    {
        destination = reflect_detail::ObjectAs<U>(context.Map(source));
    }
};

/// A shared configuration asset, named in JSON by its asset name ("GlobalConfig"), or null.
template <typename U> struct Codec<std::shared_ptr<U>> {
    using Plain = std::remove_const_t<U>;
    static_assert(!std::is_base_of_v<Object, Plain>, "scene objects are not assets");
    static TypeDesc Describe() { return {TypeKind::Asset, TypeOf<Plain>()}; }
    static Value ToValue(const std::shared_ptr<U>& asset)
    {
        if (!asset) return {};
        return Value(AssetValue{TypeOf<Plain>(), std::shared_ptr<const void>(asset), {}});
    }
    static bool FromValue(std::shared_ptr<U>& out, const Value& v)
    {
        if (v.IsNone()) {
            out = nullptr;
            return true;
        }
        const AssetValue* asset = v.Get<AssetValue>();
        if (!asset) return false;
        return Adopt(out, *asset);
    }
    static void FromJson(std::shared_ptr<U>& out, const Json& json, LoadContext& context)
    {
        if (reflect_detail::IsNull(json)) {
            out = nullptr;
            return;
        }
        std::string name = reflect_detail::ReadString(json, context);
        if (!Adopt(out, context.ResolveAsset(name, TypeOf<Plain>())))
            context.Fail("asset '" + name + "' is not a " + TypeOf<Plain>()->Name());
    }
    static void Copy(std::shared_ptr<U>& destination, const std::shared_ptr<U>& source, CloneContext&)
    {
        destination = source;
    }

private:
    static bool Adopt(std::shared_ptr<U>& out, const AssetValue& asset)
    {
        if (!asset.asset || !asset.type) return false;
        void* target = Instance{const_cast<void*>(asset.asset.get()), asset.type}.As(TypeOf<Plain>());
        if (!target) return false;
        // Assets are shared with the cache; the aliasing pointer keeps the asset alive.
        out = std::shared_ptr<U>(std::const_pointer_cast<void>(asset.asset), static_cast<Plain*>(target));
        return true;
    }
};

} // namespace engine
