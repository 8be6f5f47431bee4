#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Template;

/// One component of a template object: its type and the field values to write (checked at load).
struct TemplateComponent {
    struct FieldValue {
        const MemberInfo* member;
        const Json* json; // inside the template's document
        /// The value read once, when it is the same for every instance (MemberInfo::SameForEveryInstance).
        std::shared_ptr<const void> decoded = nullptr;
    };
    const TypeInfo* type = nullptr;
    std::string ref;
    bool enabled = true;
    std::vector<FieldValue> values;
};

/// What an instance entry writes over one component of the template it instantiates, after that
/// template's own values: the component named by an inner ref id (`ref`, "wheel" or "axle/hub"),
/// or the first one of `type` on the object `ref` names (the instance's root without a ref).
struct TemplateOverride {
    std::string ref;
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<TemplateComponent::FieldValue> values;
};

/// One object of a template: either described here, or an instance of another template
/// (`instanceOf`) with some keys set, component values overridden and components and children added.
struct TemplateObject {
    enum Key : std::uint8_t { Name = 1, Active = 2, Layer = 4, Tag = 8, Position = 16, Rotation = 32, Scale = 64 };

    std::string name = "GameObject";
    std::string ref;
    /// "Root/Wheel[1]": where the object sits in its file, for messages.
    std::string path;
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale{1, 1, 1};
    /// Scene roots only: moved to the persistent scene once built.
    bool persistent = false;
    /// Declared here; for an instance, added to the instance's root after the template's own.
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
    std::shared_ptr<const Template> instanceOf;
    std::uint8_t setKeys = 0; // which keys an instance entry sets
    std::vector<TemplateOverride> overrides;
};

/// What a ref id of a file names: an object, or one of its components.
struct TemplateRefTarget {
    const TemplateObject* object = nullptr;
    const TemplateComponent* component = nullptr; // none: the object itself
};

/// A loaded template (one root) or scene (several roots): an object tree checked against the
/// registry when it loaded, so instantiating it cannot meet a bad value.
class Template {
public:
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// The asset name ("Templates/Car", "Scenes/Boot").
    const std::string& Name() const { return name; }
    bool IsScene() const { return scene; }
    const std::vector<TemplateObject>& Roots() const { return roots; }
    const TemplateObject& Root() const { return roots.front(); }
    /// Whether the root carries a component of that type (or a derived one); Transform, Component,
    /// Object and GameObject always answer true.
    bool RootHasComponent(const TypeInfo* type) const;
    /// The objects and components this file declares with a `ref` id.
    const std::unordered_map<std::string, TemplateRefTarget>& Refs() const { return refs; }

    /// The template built once for reading (see TemplateRef::Prototype): made on first use for the
    /// running engine and kept until the template or the engine goes. None for a scene, without an
    /// engine, or when building fails (logged). Never mutate it.
    const GameObject* Prototype() const;

    /// Reads a template ({"root": object}) or a scene ({"objects": [object, ...]}) from its parsed
    /// file and checks every value; throws LoadError naming the file, object and field.
    /// `structureRead` sees the template once its objects are known and before its values are
    /// checked, so that values of other assets may refer back to it.
    static std::shared_ptr<const Template>
    Read(const std::string& name, Json document, bool scene,
         const std::function<void(const std::shared_ptr<const Template>&)>& structureRead);

private:
    friend class TemplateReader;
    Template() = default;

    std::string name;
    bool scene = false;
    std::unique_ptr<const Json> document; // held apart, so this header needs no JSON library
    std::vector<TemplateObject> roots;
    std::unordered_map<std::string, TemplateRefTarget> refs;
    mutable Ref<GameObject> prototype;
};

/// Objects nest at most this deep in one file.
constexpr int MaxTemplateDepth = 64;

} // namespace engine
