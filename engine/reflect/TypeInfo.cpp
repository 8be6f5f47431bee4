/*
 * Carries out reflected reads, writes, loads and calls on objects whose C++ type the caller does
 * not know. Operations on an instance member first cast the object along the chain of bases to the
 * type that registered the member, then run the function stored there. Set and Invoke report
 * failure by answering false with an optional text, while the JSON functions throw through
 * LoadContext. Name lookups go from the type towards its bases, so a derived member hides a base
 * member of the same name.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/core/Component.h"
#include "engine/reflect/LoadContext.h"

namespace engine {

// Nested types are spelled out recursively: a list of unsigned 8-bit integers gives "List<uint8>".
std::string TypeDesc::Name() const
{
    auto named = [&](const char* fallback) { return type ? type->Name() : std::string(fallback); };
    switch (kind) {
    case TypeKind::Void: return "void";
    case TypeKind::Bool: return "bool";
    case TypeKind::Int: return (isUnsigned ? "uint" : "int") + std::to_string(bits);
    case TypeKind::Float: return bits == 64 ? "double" : "float";
    case TypeKind::String: return "string";
    case TypeKind::Enum: return named("enum");
    case TypeKind::Vector2: return "Vector2";
    case TypeKind::Vector3: return "Vector3";
    case TypeKind::Color: return "Color";
    case TypeKind::Quaternion: return "Quaternion";
    case TypeKind::Struct: return named("struct");
    case TypeKind::Object: return "Ref<" + named("Object") + ">";
    case TypeKind::Asset: return "Asset<" + named("?") + ">";
    case TypeKind::Template: return type ? "Template<" + type->Name() + ">" : std::string("Template");
    case TypeKind::AnyObject: return "AnyRef";
    case TypeKind::EventSlot: return "EventSlot";
    case TypeKind::List: return "List<" + (element ? element->Name() : std::string("?")) + ">";
    case TypeKind::Value: return "Value";
    }
    return "?";
}

// Compares before casting, so asking for the instance's own type returns the pointer unchanged.
// Each step up may move the address, so `p` must go through every upcast in turn. Answers null
// when the chain ends without meeting the target.
void* Instance::As(const TypeInfo* target) const
{
    void* p = ptr;
    for (const TypeInfo* t = type; t && p; t = t->base) {
        if (t == target) return p;
        if (!t->upcast) return nullptr;
        p = t->upcast(p);
    }
    return nullptr;
}

// ---- members -----------------------------------------------------------------------------------

Value MemberInfo::Get(Instance instance) const
{
    // Static getters ignore the pointer, so an empty instance works here.
    if (isStatic) return get(nullptr);
    void* p = instance.As(owner);
    // An instance of an unrelated type reads as a none Value, with no error.
    return p ? get(p) : Value();
}

bool MemberInfo::Set(Instance instance, const Value& value, std::string* error) const
{
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Tested before the instance, so a read-only member is reported as such even when the object
    // is also of the wrong type.
    if (!set) return fail(owner->Name() + "." + name + " is read-only");
    void* p = isStatic ? nullptr : instance.As(owner);
    if (!isStatic && !p) return fail("the object is not a " + owner->Name());
    // A field with limits also answers false for a number outside them, so this branch covers both
    // cases.
    if (!set(p, value))
        return fail("\"" + value.ToString() + "\" (" + ValueKindName(value.GetKind()) + ") does not convert to " +
                    type.Name());
    return true;
}

void MemberInfo::SetJson(Instance instance, const Json& json, LoadContext& context) const
{
    // Fail throws and never returns, so the lines after it can rely on the function being set.
    if (!setJson || isStatic) context.Fail(owner->Name() + "." + name + " cannot be set from an asset");
    void* p = instance.As(owner);
    if (!p) context.Fail("the object is not a " + owner->Name());
    setJson(p, json, context);
}

void MemberInfo::CheckJson(const Json& json, LoadContext& context) const
{
    if (!checkJson || isStatic) context.Fail(owner->Name() + "." + name + " cannot be set from an asset");
    checkJson(json, context);
}

namespace {

/// Plain values all through: a struct's members are looked at as far as assets can nest them.
bool PlainValue(const TypeDesc& type, int depth)
{
    // Ends the recursion for a struct that contains a list of itself, which would otherwise never
    // finish. Past the limit the answer is false, meaning not plain.
    if (depth > 16) return false;
    switch (type.kind) {
    case TypeKind::Bool:
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::String:
    case TypeKind::Enum:
    case TypeKind::Vector2:
    case TypeKind::Vector3:
    case TypeKind::Color:
    case TypeKind::Quaternion: return true;
    case TypeKind::List: return type.element && PlainValue(*type.element, depth + 1);
    case TypeKind::Struct: {
        // The members of an unregistered struct are unknown here, so it cannot be judged plain.
        if (!type.type || !type.type->IsRegistered()) return false;
        for (const TypeInfo* t = type.type; t; t = t->Base()) {
            for (const MemberInfo& member : t->Fields())
                if (!member.IsStatic() && !PlainValue(member.Type(), depth + 1)) return false;
            // Read-only properties are skipped because assets cannot write them, so their type has
            // no effect on loading.
            for (const MemberInfo& member : t->Properties())
                if (!member.IsStatic() && member.CanWrite() && !PlainValue(member.Type(), depth + 1)) return false;
        }
        return true;
    }
    // References, assets, templates and the remaining kinds are not plain values, and one of them
    // anywhere inside makes the whole member not plain.
    default: return false;
    }
}

} // namespace

bool MemberInfo::SameForEveryInstance() const
{
    // A negative value means not worked out yet; afterwards the answer is kept. Ask only once all
    // types are registered: a struct that registers later would leave a stored 0 behind.
    if (sameForEveryInstance < 0)
        sameForEveryInstance = !isStatic && decodeJson && writeDecoded && PlainValue(type, 0) ? 1 : 0;
    return sameForEveryInstance == 1;
}

std::shared_ptr<const void> MemberInfo::DecodeJson(const Json& json, LoadContext& context) const
{
    if (!decodeJson || isStatic) context.Fail(owner->Name() + "." + name + " cannot be set from an asset");
    return decodeJson(json, context);
}

// `decoded` must come from DecodeJson on this same member, because the stored function casts it to
// its own type without a check.
void MemberInfo::WriteDecoded(Instance instance, const void* decoded, LoadContext& context) const
{
    if (!writeDecoded || isStatic) context.Fail(owner->Name() + "." + name + " cannot be set from an asset");
    void* p = instance.As(owner);
    if (!p) context.Fail("the object is not a " + owner->Name());
    writeDecoded(p, decoded);
}

void MemberInfo::Copy(Instance destination, Instance source, CloneContext& context) const
{
    // Statics are shared, so there is nothing to copy between instances. Properties have no copy
    // function and are passed over here too; their state travels with the fields.
    if (!copy || isStatic) return;
    void* d = destination.As(owner);
    void* s = source.As(owner);
    if (d && s) copy(d, s, context);
}

bool MethodInfo::Invoke(Instance instance, const Value& argument, Value* returned, std::string* error) const
{
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    void* p = isStatic ? nullptr : instance.As(owner);
    if (!isStatic && !p) return fail("the object is not a " + owner->Name());
    // The result lands in a local first, so `returned` keeps its old value when the argument does
    // not convert.
    Value result;
    if (!invoke(p, argument, result))
        return fail("\"" + argument.ToString() + "\" does not convert to " + ParameterType().Name() + " for " +
                    owner->Name() + "." + name);
    if (returned) *returned = std::move(result);
    return true;
}

bool MethodInfo::Accepts(const Value& argument) const { return accepts(argument); }

// ---- types -------------------------------------------------------------------------------------

bool TypeInfo::IsA(const TypeInfo* other) const
{
    // Starts at this type itself, so a type counts as its own kind; a null `other` answers false.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const { return createComponent ? createComponent() : nullptr; }

std::shared_ptr<void> TypeInfo::CreateInstance() const { return createInstance ? createInstance() : nullptr; }

std::vector<const MemberInfo*> TypeInfo::AllFields() const
{
    // Base fields come first, and a name registered in both base and derived type appears twice.
    std::vector<const MemberInfo*> out = base ? base->AllFields() : std::vector<const MemberInfo*>{};
    for (const MemberInfo& f : fields) out.push_back(&f);
    return out;
}

const MemberInfo* TypeInfo::FindField(std::string_view memberName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MemberInfo& m : t->fields)
            if (m.Name() == memberName) return &m;
    return nullptr;
}

const MemberInfo* TypeInfo::FindProperty(std::string_view memberName) const
{
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MemberInfo& m : t->properties)
            if (m.Name() == memberName) return &m;
    return nullptr;
}

const MemberInfo* TypeInfo::FindMember(std::string_view memberName) const
{
    // Fields win across the whole chain, so a field in a base is found before a property of that
    // name in the derived type.
    if (const MemberInfo* f = FindField(memberName)) return f;
    return FindProperty(memberName);
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const
{
    // When overloads are registered under one name, the first one registered is found.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.Name() == methodName) return &m;
    return nullptr;
}

const std::string* TypeInfo::EnumName(std::int64_t value) const
{
    // Null when no entry has this exact number, as with combined flags that were not named.
    for (const EnumEntry& e : enumEntries)
        if (e.value == value) return &e.name;
    return nullptr;
}

std::optional<std::int64_t> TypeInfo::EnumValue(std::string_view entryName) const
{
    for (const EnumEntry& e : enumEntries)
        if (e.name == entryName) return e.value;
    return std::nullopt;
}

Instance TypeInfo::FromObject(Object* object) const
{
    // Types not derived from Object have no cast function and give an empty instance.
    if (!object || !fromObject) return {};
    void* p = fromObject(object);
    return p ? Instance{p, this} : Instance{};
}

} // namespace engine
