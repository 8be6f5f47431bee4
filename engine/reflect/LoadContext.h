#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"

namespace engine {

class Template;

/// A fault in an asset: the message names the file, the object inside it and the field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What field readers need while an asset is read: where they are (for messages) and how to reach
/// objects of the same template and other assets. Templates are read twice: once when the asset
/// loads, to check every value (Checking() is true and no object exists yet), and once per
/// instantiation, to write the values into the new objects.
class LoadContext {
public:
    virtual ~LoadContext() = default;

    virtual bool Checking() const = 0;

    /// {"ref": id}: the object or component declared with that id, compatible with `wanted` (a
    /// game object, or a component type found on the declared object; none accepts anything).
    /// Answers the declared target's type and, unless checking, the live target in `out`.
    virtual const TypeInfo* ResolveObject(const std::string& id, const TypeInfo* wanted, Object*& out) = 0;
    /// A configuration asset by name whose type is `wanted` or derives from it.
    virtual AssetValue ResolveAsset(const std::string& name, const TypeInfo* wanted) = 0;
    /// A template by name whose root has a component of `rootComponent` (none: any template).
    virtual std::shared_ptr<const Template> ResolveTemplate(const std::string& name, const TypeInfo* rootComponent) = 0;

    /// Throws a LoadError: "<file>: <object path>: <field path>: <problem>".
    [[noreturn]] void Fail(const std::string& problem) const;
    /// "<file>: <object path>: <field path>" as far as known.
    std::string Location() const;

    /// Enters a field ("speed" gives "Car.speed" under the component "Car") or an index ("[2]")
    /// for messages; leaves it when the scope ends.
    class Scope {
    public:
        Scope(LoadContext& context, const std::string& segment);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context;
        std::size_t previousLength;
    };

    const std::string& File() const { return file; }
    void SetFile(std::string value) { file = std::move(value); }
    void SetObjectPath(std::string value) { objectPath = std::move(value); }
    /// Starts a new field path ("Car", "GlobalConfig").
    void SetFieldRoot(std::string value) { fieldPath = std::move(value); }

private:
    std::string file;
    std::string objectPath;
    std::string fieldPath;
};

/// A short description of a JSON value for messages: `string "fast"`, `number 1.5`, `object`.
std::string DescribeJson(const Json& json);

} // namespace engine
