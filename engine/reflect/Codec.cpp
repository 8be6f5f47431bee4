/*
 * Turns asset JSON into typed engine values, and carries the shared code behind the codecs. A
 * reader checks the kind and range of its JSON before converting; on a mismatch it calls
 * `context.Fail`, which the code relies on not to return, so the lines after a check assume good
 * input. Nested readers open a `LoadContext::Scope` around an element or key for as long as it is
 * being read. Event slot calls are resolved and type-checked at load time, then returned as
 * closures that look up their target again whenever they run.
 */
#include "engine/reflect/Codec.h"

#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace reflect_detail {
namespace {

/// Reads [a, b, ...] or {"a": .., "b": ..} with exactly the given components (all required).
bool ReadComponents(const Json& json, LoadContext& context, std::initializer_list<const char*> keys, float* out)
{
    // False means the wrong shape, and the caller then words the failure; a bad number inside the
    // right shape fails in ReadFloat instead. `out` may be partly written on false: for keys x and
    // y, {"x": 1, "z": 2} has the right size, stores x, then misses y.
    std::size_t count = keys.size();
    if (json.is_array()) {
        if (json.size() != count) return false;
        for (std::size_t i = 0; i < count; ++i) {
            LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
            out[i] = ReadFloat(json[i], context);
        }
        return true;
    }
    if (json.is_object()) {
        // An equal size with every key found leaves no room for an extra key, so no separate check
        // for unknown keys is needed.
        if (json.size() != count) return false;
        std::size_t i = 0;
        for (const char* key : keys) {
            auto it = json.find(key);
            if (it == json.end()) return false;
            LoadContext::Scope scope(context, key);
            out[i++] = ReadFloat(*it, context);
        }
        return true;
    }
    return false;
}

/// Fails unless every key of the object is one of `allowed`.
void RequireKeys(const Json& json, LoadContext& context, std::initializer_list<const char*> allowed, const char* what)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        if (!known) context.Fail("unknown key '" + it.key() + "' in " + what);
    }
}

} // namespace

bool ReadBool(const Json& json, LoadContext& context)
{
    if (!json.is_boolean()) context.Fail("expected true or false, got " + DescribeJson(json));
    return json.get<bool>();
}

std::int64_t ReadInteger(const Json& json, LoadContext& context, std::int64_t min, std::int64_t max)
{
    if (!json.is_number_integer()) context.Fail("expected an integer, got " + DescribeJson(json));
    // The parser stores non-negative integers as unsigned, and these are compared unsigned:
    // 18446744073709551615 read as signed would become -1 and slip into a range such as -128 to
    // 127. `min` is not tested on that branch, which relies on `min` being zero or below and `max`
    // not being negative.
    bool inRange = json.is_number_unsigned() ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                             : json.get<std::int64_t>() >= min && json.get<std::int64_t>() <= max;
    if (!inRange)
        context.Fail("integer " + json.dump() + " is out of range (" + std::to_string(min) + " to " +
                     std::to_string(max) + ")");
    return json.get<std::int64_t>();
}

std::uint64_t ReadUnsigned(const Json& json, LoadContext& context, std::uint64_t max)
{
    if (!json.is_number_integer()) context.Fail("expected an integer, got " + DescribeJson(json));
    // A parsed integer that is not unsigned is negative, so it is out of range whatever `max` is.
    // A JSON value built in code from a signed int is refused too, even when positive.
    if (!json.is_number_unsigned() || json.get<std::uint64_t>() > max)
        context.Fail("integer " + json.dump() + " is out of range (0 to " + std::to_string(max) + ")");
    return json.get<std::uint64_t>();
}

double ReadNumber(const Json& json, LoadContext& context)
{
    // Integers count as numbers here, so 3 reads as 3.0.
    if (!json.is_number()) context.Fail("expected a number, got " + DescribeJson(json));
    return json.get<double>();
}

float ReadFloat(const Json& json, LoadContext& context)
{
    double d = ReadNumber(json, context);
    // Tested while still a double, because converting a value beyond the float range is undefined.
    // 1e39 fails here; 0.1 passes and is rounded to the nearest float.
    if (std::fabs(d) > FLT_MAX) context.Fail(DescribeJson(json) + " is out of range for float");
    return static_cast<float>(d);
}

GameObject* GameObjectOf(Object* object)
{
    if (auto* go = dynamic_cast<GameObject*>(object)) return go;
    if (auto* component = dynamic_cast<Component*>(object)) return component->GetGameObject();
    return nullptr;
}

void* FindComponent(Object* object, void* (*cast)(Object*))
{
    auto* go = dynamic_cast<GameObject*>(object);
    if (!go) return nullptr;
    // Components are tried in their stored order. The result is the pointer `cast` made, which may
    // differ from `component.get()` under multiple inheritance, so the caller must turn the void*
    // back into exactly the type `cast` produced.
    for (const auto& component : go->Components())
        if (void* found = cast(component.get()); found && component->IsAlive()) return found;
    return nullptr;
}

bool IsNull(const Json& json) { return json.is_null(); }

std::size_t ReadListSize(const Json& json, LoadContext& context)
{
    if (!json.is_array()) context.Fail("expected a list, got " + DescribeJson(json));
    return json.size();
}

const Json& ListElement(const Json& json, std::size_t index) { return json[index]; }

std::string ReadString(const Json& json, LoadContext& context)
{
    if (!json.is_string()) context.Fail("expected a string, got " + DescribeJson(json));
    return json.get<std::string>();
}

std::int64_t ReadEnum(const Json& json, LoadContext& context, const TypeInfo* type, std::int64_t min, std::int64_t max)
{
    // A number needs only to fit the range: it is not matched against the enum's entries, and it
    // works for an unregistered enum. Names need the registration checked below.
    if (json.is_number_integer()) return ReadInteger(json, context, min, max);
    if (!json.is_string()) context.Fail("expected a name or number of " + type->Name() + ", got " + DescribeJson(json));
    if (!type->IsRegistered()) context.Fail("enum " + type->Name() + " is not registered, so its names are unknown");
    std::string name = json.get<std::string>();
    if (auto value = type->EnumValue(name)) return *value;
    std::string names;
    for (const auto& entry : type->EnumEntries()) names += (names.empty() ? "" : ", ") + entry.name;
    context.Fail("unknown " + type->Name() + " value '" + name + "' (expected one of: " + names + ")");
}

Vector2 ReadVector2(const Json& json, LoadContext& context)
{
    // Left uninitialised because it is read only after ReadComponents returned true, which means
    // both elements were written.
    float v[2];
    if (!ReadComponents(json, context, {"x", "y"}, v)) context.Fail("expected [x, y], got " + DescribeJson(json));
    return {v[0], v[1]};
}

Vector3 ReadVector3(const Json& json, LoadContext& context)
{
    float v[3];
    if (!ReadComponents(json, context, {"x", "y", "z"}, v))
        context.Fail("expected [x, y, z], got " + DescribeJson(json));
    return {v[0], v[1], v[2]};
}

Color ReadColor(const Json& json, LoadContext& context)
{
    Color c;
    if (json.is_string()) {
        std::string text = json.get<std::string>();
        // Text without a leading '#', or that does not parse, falls through to the shared failure
        // at the end, as does an object lacking r, g or b.
        if (!text.empty() && text[0] == '#' && Color::TryParseHtml(text, c)) return c;
    } else if (json.is_object()) {
        // Without this, a misspelt optional key such as "alpha" would be ignored and the colour
        // would silently keep its default alpha.
        RequireKeys(json, context, {"r", "g", "b", "a"}, "a colour");
        if (json.contains("r") && json.contains("g") && json.contains("b")) {
            float* channels[] = {&c.r, &c.g, &c.b, &c.a};
            const char* keys[] = {"r", "g", "b", "a"};
            for (int i = 0; i < 4; ++i) {
                if (!json.contains(keys[i])) continue; // alpha defaults to 1
                LoadContext::Scope scope(context, keys[i]);
                *channels[i] = ReadFloat(json[keys[i]], context);
            }
            return c;
        }
    }
    context.Fail("expected \"#RRGGBB\", \"#RRGGBBAA\" or {\"r\", \"g\", \"b\", \"a\"}, got " + DescribeJson(json));
}

Quaternion ReadRotation(const Json& json, LoadContext& context)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    // ReadComponents would also take an object with x, y and z, so the list form is demanded
    // first. The keys passed here then serve only to set the count to three.
    if (!json.is_array() || !ReadComponents(json, context, {"x", "y", "z"}, v))
        context.Fail("expected Euler angles in degrees [x, y, z], got " + DescribeJson(json));
    return Quaternion::Euler(v[0], v[1], v[2]);
}

void ReadStruct(void* instance, const TypeInfo* type, const Json& json, LoadContext& context)
{
    if (!type->IsRegistered()) context.Fail(type->Name() + " is not registered");
    if (!json.is_object()) context.Fail("expected an object of " + type->Name() + ", got " + DescribeJson(json));
    // Only keys present in the JSON are written; other fields keep what `instance` already held. A
    // failure partway leaves the earlier fields changed.
    Instance target{instance, type};
    for (auto it = json.begin(); it != json.end(); ++it) {
        const MemberInfo* member = type->FindMember(it.key());
        // Static and read-only members are reported just like names that do not exist.
        if (!member || member->IsStatic() || !member->CanWrite())
            context.Fail("unknown field '" + it.key() + "' of " + type->Name());
        LoadContext::Scope scope(context, it.key());
        member->SetJson(target, it.value(), context);
    }
}

std::string ReadRefId(const Json& json, LoadContext& context)
{
    // The order matters: `[]` on a const object needs the key to be present, and `get` needs a
    // string, so each test guards the next.
    if (!json.is_object() || json.size() != 1 || !json.contains("ref") || !json["ref"].is_string() ||
        json["ref"].get<std::string>().empty())
        context.Fail("expected a reference {\"ref\": \"id\"} or null, got " + DescribeJson(json));
    return json["ref"].get<std::string>();
}

namespace {

/// Whether a slot argument of type `given` can be handed to a parameter of type `parameter`.
bool PassesTo(const TypeDesc& given, const TypeDesc& parameter)
{
    // A Value parameter takes whatever the slot passes. Int to Float is the one conversion between
    // kinds; a Float given to an Int parameter is refused by the kind comparison.
    if (parameter.kind == TypeKind::Value) return true;
    if (given.kind == TypeKind::Int && parameter.kind == TypeKind::Float) return true;
    if (given.kind != parameter.kind) return false;
    switch (given.kind) {
    // Declared types decide, not the object passed at run time: a slot declared with a base type
    // cannot feed a parameter of a derived type. A parameter without a type takes any object.
    case TypeKind::Object: return !parameter.type || (given.type && given.type->IsA(parameter.type));
    case TypeKind::Enum:
    case TypeKind::Struct:
    case TypeKind::Asset: return given.type == parameter.type;
    default: return true;
    }
}

} // namespace

std::vector<std::function<void(const Value::List&)>> ReadEventSlotCalls(const std::vector<TypeDesc>& arguments,
                                                                        const Json& json, LoadContext& context)
{
    std::vector<std::function<void(const Value::List&)>> calls;
    if (!json.is_array())
        context.Fail("expected a list of calls [{\"target\": {\"ref\": \"id\"}, \"method\": \"Name\"}], got " +
                     DescribeJson(json));
    for (std::size_t i = 0; i < json.size(); ++i) {
        LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
        const Json& call = json[i];
        if (!call.is_object())
            context.Fail("expected a call {\"target\", \"method\", \"arg\"}, got " + DescribeJson(call));
        RequireKeys(call, context, {"target", "method", "arg"}, "a call");
        if (!call.contains("target") || !call.contains("method"))
            context.Fail("a call needs a \"target\" and a \"method\"");
        std::string methodName;
        {
            LoadContext::Scope methodScope(context, "method");
            methodName = ReadString(call["method"], context);
        }
        Object* target = nullptr;
        const TypeInfo* targetType = nullptr;
        {
            LoadContext::Scope targetScope(context, "target");
            // No particular type is asked for, and the type that comes back is what the method is
            // looked up on. A null target is refused by ReadRefId.
            targetType = context.ResolveObject(ReadRefId(call["target"], context), nullptr, target);
        }
        const MethodInfo* method = targetType ? targetType->FindMethod(methodName) : nullptr;
        if (!method)
            context.Fail((targetType ? targetType->Name() : std::string("the target")) + " has no method '" +
                         methodName + "'");
        // A fixed argument written in the asset, or the slot's own (leading) arguments.
        std::optional<Value> fixed;
        if (call.contains("arg")) {
            LoadContext::Scope argScope(context, "arg");
            if (!method->HasParameter()) context.Fail(methodName + " takes no argument");
            // A fixed argument is a single Value, so it suits only methods with exactly one
            // parameter.
            if (method->ParameterCount() != 1)
                context.Fail(methodName + " takes " + std::to_string(method->ParameterCount()) +
                             " arguments, not a fixed one");
            fixed = ReadAnyValue(call["arg"], context);
            if (!method->Accepts(*fixed))
                context.Fail(DescribeJson(call["arg"]) + " does not convert to " + method->ParameterType().Name());
        } else {
            const auto& parameters = method->ParameterTypes();
            // The method may take fewer arguments than the slot passes; the trailing ones are
            // dropped. A slot of (Int, String) can call a method with one Float parameter: 1 is
            // not above 2, Int passes to Float, and the call uses `args[0]`.
            if (parameters.size() > arguments.size())
                context.Fail(methodName + " takes " + std::to_string(parameters.size()) +
                             " arguments; the slot passes " + std::to_string(arguments.size()));
            for (std::size_t p = 0; p < parameters.size(); ++p)
                if (!PassesTo(arguments[p], parameters[p]))
                    context.Fail(methodName + "'s parameter " + std::to_string(p + 1) + " (" + parameters[p].Name() +
                                 ") does not take the slot's " + arguments[p].Name());
        }
        // Placed after all the validation, so checking a template reports the same mistakes as
        // loading it, but before anything is bound to `target`.
        if (context.Checking()) continue;
        // The closure can outlive the target, so it holds a Ref and asks for the object on each
        // call. `method` is kept as a plain pointer and must stay valid as long as the closure.
        calls.push_back([ref = Ref<Object>(target), method, fixed](const Value::List& args) {
            Object* live = ref.Get();
            if (!live) return; // the bound object is gone: nothing to call
            // Stays empty for a method without parameters. Two arguments travel to Invoke as one
            // list Value.
            Value argument;
            if (fixed)
                argument = *fixed;
            else if (method->ParameterCount() == 1)
                argument = args[0];
            else if (method->ParameterCount() == 2)
                argument = Value(Value::List{args[0], args[1]});
            std::string error;
            // A failed call is logged and returns normally, so it does not stop the slot's other
            // calls.
            if (!method->Invoke(Reflect(live), argument, nullptr, &error))
                Log::Warning("EventSlot call " + method->Name() + " on " + live->Name() + " failed: " + error);
        });
    }
    return calls;
}

Value ReadAnyValue(const Json& json, LoadContext& context)
{
    switch (json.type()) {
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return json.get<bool>();
    case Json::value_t::number_integer: return json.get<std::int64_t>();
    case Json::value_t::number_unsigned:
        // Integers above INT64_MAX become doubles instead of wrapping to negative, at the cost of
        // exactness: 18446744073709551615 turns into 18446744073709551616.
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return json.get<double>();
        return json.get<std::int64_t>();
    case Json::value_t::number_float: return json.get<double>();
    case Json::value_t::string: return json.get<std::string>();
    case Json::value_t::array: {
        Value::List list;
        for (std::size_t i = 0; i < json.size(); ++i) {
            LoadContext::Scope scope(context, "[" + std::to_string(i) + "]");
            list.push_back(ReadAnyValue(json[i], context));
        }
        return Value(std::move(list));
    }
    // Objects end here, including {"ref": "id"}, so the fixed argument of an event slot call
    // cannot be an object reference.
    default: context.Fail("expected a plain value (number, text, bool or list), got " + DescribeJson(json));
    }
}

void CopyStructFields(void* destination, const void* source, const TypeInfo* type, CloneContext& context)
{
    // Codec::Copy assigns the whole struct before calling this, so unregistered fields keep their
    // plain copy and this pass redoes only the registered ones through `context`. The const_cast
    // is there because Instance takes a mutable pointer.
    for (const MemberInfo* field : type->AllFields())
        field->Copy({destination, type}, {const_cast<void*>(source), type}, context);
}

std::string RegisteredName(const char* spelled)
{
    // Spaces go first so that a spaced "::" is still recognised, and the leading "::" goes before
    // the replacement so that the name does not start with a dot. "::engine :: Color" becomes
    // "::engine::Color", then "engine::Color", then "engine.Color". `spelled` must not be null.
    std::string text;
    for (const char* c = spelled; *c; ++c)
        if (*c != ' ') text += *c;
    if (text.rfind("::", 0) == 0) text.erase(0, 2);
    for (std::size_t at; (at = text.find("::")) != std::string::npos;) text.replace(at, 2, ".");
    return text;
}

} // namespace reflect_detail
} // namespace engine
