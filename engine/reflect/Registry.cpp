/*
 * Keeps reflected types in two indexes: byType owns the entries, and byName points at those that
 * have claimed a name. Entry makes a blank record for a C++ type on demand, Claim turns it into a
 * registered one, and TypeOf goes from an object's run-time class to the closest registered record
 * and remembers the answer. Reflect pairs that record with a matching pointer.
 */
#include "engine/reflect/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/reflect/EngineTypes.h"

namespace engine {
namespace {

std::string Demangled(const std::type_info& type)
{
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : type.name();
    std::free(text);
    return out;
}

// Counts the type itself: 0 for null, 1 for a type with no base, 2 for its direct child.
int Depth(const TypeInfo* type)
{
    int depth = 0;
    for (const TypeInfo* t = type; t; t = t->Base()) ++depth;
    return depth;
}

// The engine's own types; here so that they are registered whenever the registry is linked in.
[[maybe_unused]] const bool engineTypesRegistered = (RegisterEngineTypes(), true);

} // namespace

Registry& Registry::Instance()
{
    // Built on first call, so static initialisers in other files can register types whatever order
    // they run in.
    static Registry registry;
    return registry;
}

TypeInfo* Registry::Entry(const std::type_info& type)
{
    auto& slot = byType[std::type_index(type)];
    if (!slot) {
        slot = std::unique_ptr<TypeInfo>(new TypeInfo());
        slot->name = Demangled(type); // until the type registers itself under its own name
        slot->cppType = &type;
    }
    return slot.get();
}

// Both checks come before any change, so a rejected claim leaves the entry and byName as they
// were.
bool Registry::Claim(TypeInfo* entry, const std::string& name)
{
    if (entry->registered) {
        Log::Error("Reflection: " + name + " is registered twice; the second registration is ignored");
        return false;
    }
    if (byName.count(name)) {
        Log::Error("Reflection: two types are registered as " + name + "; " + Demangled(*entry->cppType) +
                   " is ignored");
        return false;
    }
    entry->registered = true;
    entry->name = name;
    byName.emplace(name, entry);
    return true;
}

const TypeInfo* Registry::Find(std::string_view name) const
{
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::Types() const
{
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : byName) out.push_back(type);
    return out;
}

const TypeInfo* Registry::TypeOf(const Object* object)
{
    if (!object) return nullptr;
    std::type_index key(typeid(*object));
    std::lock_guard lock(dynamicMutex);
    if (auto it = dynamicTypes.find(key); it != dynamicTypes.end()) return it->second;
    const TypeInfo* found = nullptr;
    if (auto it = byType.find(key); it != byType.end() && it->second->registered) {
        found = it->second.get();
    } else {
        // An unregistered class: answer its nearest registered base.
        auto* mutableObject = const_cast<Object*>(object);
        // Several bases can match and the deepest wins: a child at depth 2 beats its base at depth
        // 1. On equal depth the first in name order stays.
        for (const auto& [name, type] : byName)
            if (type->fromObject && type->fromObject(mutableObject) && (!found || Depth(type) > Depth(found)))
                found = type;
    }
    // A null answer is cached too, so a type registered after this lookup is not seen for the same
    // class.
    dynamicTypes.emplace(key, found);
    return found;
}

Instance Reflect(Object* object)
{
    const TypeInfo* type = Registry::Instance().TypeOf(object);
    return type ? type->FromObject(object) : Instance{};
}

} // namespace engine
