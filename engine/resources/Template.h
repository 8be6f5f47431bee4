#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    };
    const TypeInfo* type = nullptr;
    std::string ref;
    bool enabled = true;
    std::vector<FieldValue> values;
};

/// One object of a template: either described here, or an instance of another template
/// (`instanceOf`) with a few keys overridden.
struct TemplateObject {
    enum Override : std::uint8_t { Name = 1, Active = 2, Layer = 4, Tag = 8, Position = 16, Rotation = 32, Scale = 64 };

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
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
    std::shared_ptr<const Template> instanceOf;
    std::uint8_t overrides = 0; // which keys an instance entry sets
};

/// A loaded template (one root) or scene (several roots): an object tree checked against the
/// registry when it loaded, so instantiating it cannot meet a bad value.
class Template {
public:
    /// The asset name ("Templates/Car", "Scenes/Boot").
    const std::string& Name() const { return name; }
    bool IsScene() const { return scene; }
    const std::vector<TemplateObject>& Roots() const { return roots; }
    const TemplateObject& Root() const { return roots.front(); }
    /// Whether the root carries a component of that type (or a derived one); Transform, Component,
    /// Object and GameObject always answer true.
    bool RootHasComponent(const TypeInfo* type) const;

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
    Json document;
    std::vector<TemplateObject> roots;
};

/// Objects nest at most this deep in one file.
constexpr int MaxTemplateDepth = 64;

} // namespace engine
