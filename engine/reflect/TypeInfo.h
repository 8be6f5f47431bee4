#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/Value.h"

namespace engine {

class Component;
class LoadContext;
class CloneContext;
class TypeInfo;

/// Asset text is read with object keys kept in file order, so fields are applied as written.
using Json = nlohmann::ordered_json;

/// What kind of thing a field, property, parameter or result holds.
enum class TypeKind {
    Void,
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Color,
    Quaternion,
    Struct,    // a registered value type, held by value
    Object,    // a reference to a scene object or component (`type` says which class)
    Asset,     // a shared configuration asset (`type` says which class)
    Template,  // a template asset (`type` is the root's required component, or none)
    AnyObject, // an engine object of any kind (engine::AnyRef)
    EventSlot, // designer-bound callbacks
    List,      // a std::vector of `element`
    Value,     // a run-time Value as it is
};

struct TypeDesc {
    TypeDesc() = default;
    TypeDesc(TypeKind k, const TypeInfo* t = nullptr, std::uint8_t b = 0, bool u = false)
        : kind(k), type(t), bits(b), isUnsigned(u)
    {
    }

    TypeKind kind = TypeKind::Void;
    const TypeInfo* type = nullptr;
    std::shared_ptr<const TypeDesc> element;
    std::uint8_t bits = 0; // integers 8..64, floats 32 or 64
    bool isUnsigned = false;

    /// "float", "int32", "List<Road>", "Ref<Car>", "Asset<GlobalConfig>", "Template<LevelRoot>".
    std::string Name() const;
};

/// A pointer to a reflected instance with the type it is known as. For objects, Reflect() gives the
/// most derived registered type; As() walks up the bases, adjusting the pointer.
struct Instance {
    void* ptr = nullptr;
    const TypeInfo* type = nullptr;

    explicit operator bool() const { return ptr && type; }
    /// The pointer as seen by `target` (this type or one of its bases), or none.
    void* As(const TypeInfo* target) const;
};

/// A field (data member) or a property (getter, optional setter) of a registered type.
class MemberInfo {
public:
    enum class Kind { Field, Property };

    const std::string& Name() const { return name; }
    Kind GetKind() const { return kind; }
    bool IsField() const { return kind == Kind::Field; }
    const TypeDesc& Type() const { return type; }
    bool IsStatic() const { return isStatic; }
    /// The type that declares the member.
    const TypeInfo* Owner() const { return owner; }
    bool CanWrite() const { return static_cast<bool>(set); }

    /// The member's value; none when the instance is not of the owner's type (static members
    /// ignore the instance).
    Value Get(Instance instance) const;
    /// Writes a converted value; false (with a reason) when it does not convert or is read-only.
    bool Set(Instance instance, const Value& value, std::string* error = nullptr) const;
    /// Writes a value read from an asset; bad values fail through the context (which names the file,
    /// the object and the field).
    void SetJson(Instance instance, const Json& json, LoadContext& context) const;
    /// Checks a value read from an asset without writing it anywhere.
    void CheckJson(const Json& json, LoadContext& context) const;
    /// Whether a value read from an asset is the same for every instance it is written into: plain
    /// values all through, with no reference to an object, asset or template (those resolve per
    /// instance or per load). Such a value can be read once and written many times.
    bool SameForEveryInstance() const;
    /// Checks and reads a value from an asset into a box of the member's type, for WriteDecoded.
    std::shared_ptr<const void> DecodeJson(const Json& json, LoadContext& context) const;
    /// Writes a value from DecodeJson, as SetJson would have written it from the JSON.
    void WriteDecoded(Instance instance, const void* decoded, LoadContext& context) const;
    /// Fields only: copies the field from one instance to another, mapping references inside a
    /// cloned tree to their clones.
    void Copy(Instance destination, Instance source, CloneContext& context) const;

private:
    template <typename T> friend class TypeBuilder;
    std::string name;
    Kind kind = Kind::Field;
    TypeDesc type;
    bool isStatic = false;
    const TypeInfo* owner = nullptr;
    // Instance pointers are already adjusted to the owner type (null for static members).
    std::function<Value(const void*)> get;
    std::function<bool(void*, const Value&)> set;
    std::function<void(void*, const Json&, LoadContext&)> setJson;
    std::function<void(const Json&, LoadContext&)> checkJson;
    std::function<std::shared_ptr<const void>(const Json&, LoadContext&)> decodeJson;
    std::function<void(void*, const void*)> writeDecoded;
    std::function<void(void*, const void*, CloneContext&)> copy;
    mutable signed char sameForEveryInstance = -1; // not yet known: the registry is complete only at run time
};

/// A method with no argument, one or two, called with a Value (converted to the parameter's type;
/// a list of two Values for two parameters).
class MethodInfo {
public:
    const std::string& Name() const { return name; }
    bool IsStatic() const { return isStatic; }
    const TypeInfo* Owner() const { return owner; }
    bool HasParameter() const { return !parameters.empty(); }
    std::size_t ParameterCount() const { return parameters.size(); }
    /// The first parameter's type (void when there is none).
    const TypeDesc& ParameterType() const { return parameters.empty() ? none : parameters.front(); }
    const std::vector<TypeDesc>& ParameterTypes() const { return parameters; }
    const TypeDesc& ReturnType() const { return result; }

    /// Calls the method. A method given none receives its parameter types' default values; a
    /// method without one ignores the argument. False (with a reason) when the instance is not of
    /// the owner's type or the argument does not convert.
    bool Invoke(Instance instance, const Value& argument = {}, Value* returned = nullptr,
                std::string* error = nullptr) const;
    /// Whether the argument converts to the parameter type.
    bool Accepts(const Value& argument) const;

private:
    template <typename T> friend class TypeBuilder;
    std::string name;
    bool isStatic = false;
    const TypeInfo* owner = nullptr;
    std::vector<TypeDesc> parameters;
    TypeDesc result;
    inline static const TypeDesc none{};
    std::function<bool(void*, const Value&, Value&)> invoke;
    std::function<bool(const Value&)> accepts;
};

/// Everything the registry knows about one C++ type: its name, base, members and how to make one.
class TypeInfo {
public:
    struct EnumEntry {
        std::string name;
        std::int64_t value;
    };

    const std::string& Name() const { return name; }
    /// False for a type only seen as a member's type and never registered itself.
    bool IsRegistered() const { return registered; }
    const TypeInfo* Base() const { return base; }
    /// This type or one of its bases is `other`.
    bool IsA(const TypeInfo* other) const;

    bool IsValueType() const { return valueType; }
    bool IsEnum() const { return isEnum; }
    /// Derived from engine::Object (game objects and components).
    bool IsObjectType() const { return static_cast<bool>(fromObject); }
    bool IsComponent() const { return isComponent; }
    bool CanCreate() const { return static_cast<bool>(createComponent) || static_cast<bool>(createInstance); }

    /// A new component of this type (not yet on a game object), or none when it cannot be made.
    std::unique_ptr<Component> CreateComponent() const;
    /// A new default instance of a plain or value type, or none.
    std::shared_ptr<void> CreateInstance() const;

    /// Own members only, in registration order.
    const std::deque<MemberInfo>& Fields() const { return fields; }
    const std::deque<MemberInfo>& Properties() const { return properties; }
    const std::deque<MethodInfo>& Methods() const { return methods; }
    /// Fields of the bases first, then this type's.
    std::vector<const MemberInfo*> AllFields() const;
    /// Searched in this type, then its bases.
    const MemberInfo* FindField(std::string_view memberName) const;
    const MemberInfo* FindProperty(std::string_view memberName) const;
    /// A field of that name, else a property.
    const MemberInfo* FindMember(std::string_view memberName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;

    const std::vector<EnumEntry>& EnumEntries() const { return enumEntries; }
    const std::string* EnumName(std::int64_t value) const;
    std::optional<std::int64_t> EnumValue(std::string_view entryName) const;

    /// Object types: the instance behind an object of this type (or a derived one), or none.
    Instance FromObject(Object* object) const;
    /// The C++ type behind the entry.
    const std::type_info& CppType() const { return *cppType; }

private:
    friend class Registry;
    template <typename T> friend class TypeBuilder;
    template <typename T> friend class EnumBuilder;
    friend struct Instance;

    std::string name;
    const std::type_info* cppType = nullptr;
    bool registered = false;
    const TypeInfo* base = nullptr;
    bool valueType = false;
    bool isEnum = false;
    bool isComponent = false;
    std::function<void*(void*)> upcast; // to `base`
    std::function<void*(Object*)> fromObject;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<void>()> createInstance;
    std::deque<MemberInfo> fields;
    std::deque<MemberInfo> properties;
    std::deque<MethodInfo> methods;
    std::vector<EnumEntry> enumEntries;
};

/// Maps the objects of a cloned tree to their clones while fields are copied.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The clone of `original` when it is part of the cloned tree, else `original` itself.
    virtual Object* Map(Object* original) const = 0;
};

} // namespace engine
