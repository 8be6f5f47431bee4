#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

/// The one registry of reflected types. Types register themselves at static-initialisation time
/// (see Reflect.h); an entry for a type exists as soon as anything names it, so registration order
/// across files does not matter.
class Registry {
public:
    static Registry& Instance();

    /// The entry for a C++ type, made (unregistered) when first asked for.
    TypeInfo* Entry(const std::type_info& type);
    /// A registered type by name ("Transform", "GlobalConfig.ControlType"), or none.
    const TypeInfo* Find(std::string_view name) const;
    /// Every registered type, by name.
    std::vector<const TypeInfo*> Types() const;
    /// The most derived registered type of an object (its own class, or the nearest registered
    /// base when its class is not registered), or none.
    const TypeInfo* TypeOf(const Object* object);

    /// Called by TypeBuilder when a type's registration starts; false (logged) for a duplicate.
    bool Claim(TypeInfo* entry, const std::string& name);

private:
    Registry() = default;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> dynamicTypes; // answers of TypeOf
    std::mutex dynamicMutex;
};

template <typename T> const TypeInfo* TypeOf() { return Registry::Instance().Entry(typeid(T)); }

/// An object seen through the registry as its most derived registered type; empty when none.
Instance Reflect(Object* object);

} // namespace engine
