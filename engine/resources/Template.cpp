#include "engine/resources/Template.h"

#include <initializer_list>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetLoading.h"
#include "engine/resources/TreeBuilder.h"

namespace engine {

REFLECT_TYPE(Template) {}

namespace {

// Limits an id where it is declared; a path such as "spare/hub" that refers to one may be longer.
constexpr std::size_t MaxRefLength = 64;
constexpr std::size_t MaxObjectNameLength = 256;

/// The components an object will carry, in the order they are added: an instance's are its
/// template's root's, then the ones the entry adds.
void CollectComponents(const TemplateObject& object, std::vector<const TemplateComponent*>& out)
{
    if (object.instanceOf) CollectComponents(object.instanceOf->Root(), out);
    for (const TemplateComponent& c : object.components) out.push_back(&c);
}

std::vector<const TemplateComponent*> ComponentsOf(const TemplateObject& object)
{
    std::vector<const TemplateComponent*> out;
    CollectComponents(object, out);
    return out;
}

// Template components come before the ones the entry adds, so when both have a matching type the
// template's is found. Derived types match too.
const TemplateComponent* FirstOfType(const TemplateObject& object, const TypeInfo* type)
{
    for (const TemplateComponent* c : ComponentsOf(object))
        if (c->type->IsA(type)) return c;
    return nullptr;
}

// Transform is tested separately because an object's transform never appears among its listed
// components. The test also accepts the base types of Transform.
bool ObjectHas(const TemplateObject& object, const TypeInfo* type)
{
    return TypeOf<Transform>()->IsA(type) || FirstOfType(object, type);
}

/// What a ref id names in a file: its own ids, and "spare/hub" for the id "hub" inside the
/// instance declared as "spare" (as deep as instances nest). Sets `problem` when nothing is named.
const TemplateRefTarget* FindRef(const Template& file, std::string_view id, std::string& problem)
{
    // For "spare/hub" the slash is at 5, the head is "spare" and the rest, "hub", is looked up in
    // that instance's template. Without a slash the head is the whole id.
    std::size_t slash = id.find('/');
    std::string head(id.substr(0, slash));
    auto it = file.Refs().find(head);
    if (it == file.Refs().end()) {
        problem = file.Name() + " declares no '" + head + "'";
        return nullptr;
    }
    if (slash == std::string_view::npos) return &it->second;
    // Only an object that instantiates a template can be entered, so a component or a plain object
    // ends the path here.
    if (it->second.component || !it->second.object->instanceOf) {
        problem = "'" + head + "' in " + file.Name() + " is not an instance of a template";
        return nullptr;
    }
    // The inner template resolves the rest with its own ids; "a/b/c" goes on as "b/c", one level
    // of instances for each step.
    return FindRef(*it->second.object->instanceOf, id.substr(slash + 1), problem);
}

/// FindRef, failing through the context; `inner` says the file is not the one being read, which
/// the message then names.
const TemplateRefTarget& RequireRef(const Template& file, const std::string& id, LoadContext& context, bool inner)
{
    // The short message is enough for a plain id in the file being read. A path or an id of an
    // inner file also gets the step that failed, because the id alone would not show where to
    // look.
    std::string problem;
    const TemplateRefTarget* found = FindRef(file, id, problem);
    if (!found) {
        if (!inner && id.find('/') == std::string::npos) context.Fail("unknown reference '" + id + "'");
        context.Fail("unknown reference '" + id + "' (" + problem + ")");
    }
    return *found;
}

/// Checks references against what the file declares; no object exists while a template loads.
class CheckContext : public AssetContext {
public:
    // The file is still being read when the context is made. Its ids are complete only after
    // ReadStructure, so references must not be resolved earlier.
    explicit CheckContext(const Template& file) : file(file) {}

    // Tells the field code to check values without storing them.
    bool Checking() const override { return true; }

    // Answers the type the reference will have and leaves the object parameter untouched. With no
    // wanted type any declared id will do.
    const TypeInfo* ResolveObject(const std::string& id, const TypeInfo* wanted, Object*&) override
    {
        const TemplateRefTarget& declared = RequireRef(file, id, *this, false);
        const TypeInfo* gameObject = TypeOf<GameObject>();
        if (declared.component) {
            const TypeInfo* type = declared.component->type;
            // A component's id also serves a GameObject field, where it stands for the object that
            // carries the component.
            if (!wanted || type->IsA(wanted) || wanted == gameObject) return type;
            Fail("reference '" + id + "' is a " + type->Name() + ", not a " + wanted->Name());
        }
        if (!wanted || gameObject->IsA(wanted)) return gameObject;
        // An object's id may stand for one of its components, including those that come from its
        // template.
        if (ObjectHas(*declared.object, wanted)) return wanted;
        Fail("reference '" + id + "' (object " + declared.object->path + ") has no " + wanted->Name());
    }

private:
    const Template& file;
};

void RequireKeys(const Json& json, LoadContext& context, std::initializer_list<const char*> allowed, const char* what)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) known = known || it.key() == key;
        if (!known) context.Fail("unknown key '" + it.key() + "' in " + what);
    }
}

std::string ReadRefDeclaration(const Json& json, LoadContext& context)
{
    LoadContext::Scope scope(context, "ref");
    std::string id = reflect_detail::ReadString(json, context);
    if (id.empty() || id.size() > MaxRefLength)
        context.Fail("a ref id is 1 to " + std::to_string(MaxRefLength) + " characters");
    // The slash is reserved as the separator in FindRef, which would never find an id that
    // contained one.
    if (id.find('/') != std::string::npos)
        context.Fail("a ref id has no '/' (\"spare/hub\" names the id \"hub\" inside the instance \"spare\")");
    return id;
}

/// The label an entry gets in object paths, known before the entry is read.
std::string PathLabel(const Json& entry)
{
    // A name or template that is not a string is passed over here, since the label only serves
    // error messages; ReadObject reports the fault when it reads the entry.
    if (entry.is_object()) {
        if (auto it = entry.find("name"); it != entry.end() && it->is_string()) return it->get<std::string>();
        if (auto it = entry.find("template"); it != entry.end() && it->is_string()) {
            // A template name without a slash is kept whole: rfind then answers npos, and adding 1
            // wraps it to 0.
            std::string name = it->get<std::string>();
            return name.substr(name.rfind('/') + 1); // "Templates/Wheel" is labelled "Wheel"
        }
    }
    return "GameObject";
}

/// Paths of a list of sibling entries: "Wheel" when the name is unique, "Wheel[1]" for the second
/// of several.
std::vector<std::string> SiblingPaths(const Json& entries, const std::string& parentPath)
{
    // Counted first in one pass: a file may hold very many siblings.
    std::vector<std::string> labels;
    std::unordered_map<std::string, int> total;
    // Labels are stored and counted in the same step, because emplace_back answers the string it
    // has just added.
    for (const Json& entry : entries) ++total[labels.emplace_back(PathLabel(entry))];
    std::vector<std::string> paths;
    std::unordered_map<std::string, int> seen;
    for (const std::string& label : labels) {
        std::string path = parentPath.empty() ? label : std::string(parentPath).append("/").append(label);
        // Numbers start at 0 and run separately for each label: Wheel, Door, Wheel become
        // Wheel[0], Door, Wheel[1].
        if (total[label] > 1) path += "[" + std::to_string(seen[label]++) + "]";
        paths.push_back(path);
    }
    return paths;
}

} // namespace

// No type, or GameObject itself, asks nothing of the root beyond its existence.
bool Template::RootHasComponent(const TypeInfo* type) const
{
    return !type || type == TypeOf<GameObject>() || ObjectHas(Root(), type);
}

// A live prototype means its engine is the running one: the engine frees prototypes when it goes.
Template::~Template()
{
    if (GameObject* built = prototype.Get()) Engine::Current().FreePrototype(built);
}

const GameObject* Template::Prototype() const
{
    // The handle comes up empty once the object is gone, for example with its engine, and a new
    // prototype is then built for the running engine.
    if (GameObject* built = prototype.Get()) return built;
    // Scenes have no single root to build from, and without a running engine there is nowhere to
    // keep the object.
    if (scene || !Engine::HasCurrent()) return nullptr;
    TreeBuilder builder(true);
    GameObject* root = builder.AddRoot(Root(), builder.NewScope(*this), nullptr, nullptr);
    try {
        builder.ApplyFields();
    } catch (const std::exception& e) {
        Log::Error(std::string("Prototype: ") + e.what());
        return nullptr;
    }
    builder.Activate();
    // Stored only after every step has succeeded, so a failed build is tried again on the next
    // call.
    prototype = root;
    return root;
}

/// Turns a parsed file into the object tree, then checks every field value against the registry.
class TemplateReader {
public:
    // ReadStructure must run to its end before CheckValues, since the values may use any ref id in
    // the file. The context is shared by both passes and carries the current object path and field
    // for error messages, so each step sets them before it can fail.
    TemplateReader(Template& target, CheckContext& context) : target(target), context(context) {}

    void ReadStructure()
    {
        // Read from the template's own copy, because the entries keep pointers into this document
        // for as long as the template lives.
        const Json& document = *target.document;
        context.SetFile(target.name + ".json");
        if (!document.is_object()) context.Fail("expected an object at the top, got " + DescribeJson(document));
        if (target.scene) {
            RequireKeys(document, context, {"objects"}, "a scene");
            auto objects = document.find("objects");
            if (objects == document.end() || !objects->is_array()) context.Fail("a scene is {\"objects\": [ ... ]}");
            std::vector<std::string> paths = SiblingPaths(*objects, "");
            for (std::size_t i = 0; i < objects->size(); ++i)
                target.roots.push_back(ReadObject((*objects)[i], paths[i], 1, true));
        } else {
            RequireKeys(document, context, {"root"}, "a template");
            auto root = document.find("root");
            if (root == document.end()) context.Fail("a template is {\"root\": { ... }}");
            target.roots.push_back(ReadObject(*root, PathLabel(*root), 1, false));
        }
        // Runs only when all roots are in place. The ref table holds pointers to the entries, and
        // adding another root could move them.
        for (const TemplateObject& root : target.roots) CollectRefs(root);
    }

    void CheckValues()
    {
        for (TemplateObject& root : target.roots) CheckValues(root);
    }

private:
    // Reads one entry and, through recursion, its children. The entry's own keys are read in a
    // fixed order whatever their order in the file, because later ones depend on earlier ones. The
    // flag sceneRoot is true only for the top entries of a scene.
    TemplateObject ReadObject(const Json& json, const std::string& path, int depth, bool sceneRoot)
    {
        context.SetObjectPath(path);
        context.SetFieldRoot("");
        // Roots count as depth 1. The limit bounds the recursion, and is checked before anything
        // of the entry is read.
        if (depth > MaxTemplateDepth)
            context.Fail("objects are nested deeper than " + std::to_string(MaxTemplateDepth) + " levels");
        if (!json.is_object()) context.Fail("expected an object, got " + DescribeJson(json));
        // The full list of keys an entry may have; a new key must be added here as well as read
        // below.
        RequireKeys(json, context,
                    {"name", "ref", "active", "layer", "tag", "transform", "components", "children", "template",
                     "overrides", "dontDestroyOnLoad"},
                    "an object");
        TemplateObject object;
        object.path = path;
        using namespace reflect_detail;
        if (auto it = json.find("name"); it != json.end()) {
            LoadContext::Scope scope(context, "name");
            object.name = ReadString(*it, context);
            if (object.name.size() > MaxObjectNameLength) context.Fail("the name is too long");
            // The bits in setKeys record that the file gave a key, which a value equal to the
            // default could not show. The keys below do the same.
            object.setKeys |= TemplateObject::Name;
        }
        if (auto it = json.find("ref"); it != json.end()) object.ref = ReadRefDeclaration(*it, context);
        if (auto it = json.find("active"); it != json.end()) {
            LoadContext::Scope scope(context, "active");
            object.active = ReadBool(*it, context);
            object.setKeys |= TemplateObject::Active;
        }
        if (auto it = json.find("layer"); it != json.end()) {
            LoadContext::Scope scope(context, "layer");
            // The range check comes before the cast, so the value always fits an int.
            object.layer = static_cast<int>(ReadInteger(*it, context, 0, 31));
            object.setKeys |= TemplateObject::Layer;
        }
        if (auto it = json.find("tag"); it != json.end()) {
            LoadContext::Scope scope(context, "tag");
            object.tag = ReadString(*it, context);
            object.setKeys |= TemplateObject::Tag;
        }
        if (auto it = json.find("transform"); it != json.end()) ReadTransform(*it, object);
        if (auto it = json.find("dontDestroyOnLoad"); it != json.end()) {
            LoadContext::Scope scope(context, "dontDestroyOnLoad");
            if (!sceneRoot) context.Fail("only the root objects of a scene can be persistent");
            object.persistent = ReadBool(*it, context);
        }
        if (auto it = json.find("template"); it != json.end()) {
            LoadContext::Scope scope(context, "template");
            // The other file is loaded on the spot, while this template is not yet cached.
            // Templates that contain each other therefore meet in the loading guard and fail as a
            // cycle. The null type puts no demand on the root.
            object.instanceOf = context.ResolveTemplate(ReadString(*it, context), nullptr);
        }
        if (auto it = json.find("overrides"); it != json.end()) {
            context.SetFieldRoot("overrides");
            // The template has been resolved above, so overrides can be matched against its
            // contents right away.
            if (!object.instanceOf) context.Fail("only an instance of a template (\"template\") takes overrides");
            if (!it->is_array()) context.Fail("expected a list of overrides, got " + DescribeJson(*it));
            for (std::size_t i = 0; i < it->size(); ++i)
                object.overrides.push_back(ReadOverride((*it)[i], i, *object.instanceOf));
            // ReadOverride leaves its own text in the field root, which would otherwise show up in
            // errors about later keys.
            context.SetFieldRoot("");
        }
        if (auto it = json.find("components"); it != json.end()) {
            if (!it->is_array()) {
                LoadContext::Scope scope(context, "components");
                context.Fail("expected a list of components, got " + DescribeJson(*it));
            }
            for (std::size_t i = 0; i < it->size(); ++i) object.components.push_back(ReadComponent((*it)[i], i));
        }
        if (auto it = json.find("children"); it != json.end()) {
            context.SetFieldRoot("");
            if (!it->is_array()) {
                LoadContext::Scope scope(context, "children");
                context.Fail("expected a list of objects, got " + DescribeJson(*it));
            }
            // Children come last because reading them moves the context's object path to the
            // child, and nothing of this object may fail under that path.
            std::vector<std::string> paths = SiblingPaths(*it, path);
            for (std::size_t i = 0; i < it->size(); ++i)
                object.children.push_back(ReadObject((*it)[i], paths[i], depth + 1, false));
        }
        return object;
    }

    // Each part is optional. One that is absent keeps its default and leaves its bit unset, so an
    // entry may give only a position.
    void ReadTransform(const Json& json, TemplateObject& object)
    {
        LoadContext::Scope scope(context, "transform");
        if (!json.is_object())
            context.Fail("expected {\"position\", \"rotation\", \"scale\"}, got " + DescribeJson(json));
        RequireKeys(json, context, {"position", "rotation", "scale"}, "a transform");
        using namespace reflect_detail;
        if (auto it = json.find("position"); it != json.end()) {
            LoadContext::Scope inner(context, "position");
            object.position = ReadVector3(*it, context);
            object.setKeys |= TemplateObject::Position;
        }
        if (auto it = json.find("rotation"); it != json.end()) {
            LoadContext::Scope inner(context, "rotation");
            object.rotation = ReadRotation(*it, context);
            object.setKeys |= TemplateObject::Rotation;
        }
        if (auto it = json.find("scale"); it != json.end()) {
            LoadContext::Scope inner(context, "scale");
            object.scale = ReadVector3(*it, context);
            object.setKeys |= TemplateObject::Scale;
        }
    }

    /// {"ref": inner id, "type": component type, "enabled": bool, "fields": {...}}: the component
    /// is found in the instantiated template now, so a stale override fails when the file loads.
    TemplateOverride ReadOverride(const Json& json, std::size_t index, const Template& inner)
    {
        context.SetFieldRoot("overrides[" + std::to_string(index) + "]");
        if (!json.is_object())
            context.Fail("expected an override {\"ref\", \"type\", \"fields\"}, got " + DescribeJson(json));
        RequireKeys(json, context, {"ref", "type", "enabled", "fields"}, "an override");
        using namespace reflect_detail;
        TemplateOverride entry;
        if (auto it = json.find("type"); it != json.end()) {
            LoadContext::Scope scope(context, "type");
            std::string typeName = ReadString(*it, context);
            entry.type = Registry::Instance().Find(typeName);
            if (!entry.type || !entry.type->IsComponent()) context.Fail("unknown component type '" + typeName + "'");
        }
        // Without a "ref" the override applies to the root of the inner template.
        const TemplateObject* object = &inner.Root();
        const TemplateComponent* component = nullptr;
        if (auto it = json.find("ref"); it != json.end()) {
            LoadContext::Scope scope(context, "ref");
            entry.ref = ReadString(*it, context);
            // The id is looked up in the inner template, not in the file being read, and may
            // itself be a path into deeper instances.
            const TemplateRefTarget& named = RequireRef(inner, entry.ref, context, true);
            object = named.object;
            component = named.component;
        }
        {
            // Errors are placed at the key that led to the choice: "ref" if there is one,
            // otherwise "type".
            LoadContext::Scope scope(context, entry.ref.empty() ? "type" : "ref");
            // A ref to a component settles the target, and a "type" beside it need only agree. A
            // ref to an object, or none, leaves the choice to "type", which picks the first
            // matching component.
            if (component) {
                if (entry.type && !component->type->IsA(entry.type))
                    context.Fail("'" + entry.ref + "' is a " + component->type->Name() + ", not a " +
                                 entry.type->Name());
            } else if (!entry.type) {
                context.Fail(entry.ref.empty() ? "an override names its component by \"ref\" or \"type\""
                                               : "'" + entry.ref + "' is an object: name its component's \"type\"");
            } else if (!(component = FirstOfType(*object, entry.type))) {
                context.Fail("object " + object->path + " of " + inner.Name() + " has no " + entry.type->Name());
            }
            // The type is narrowed from the one named to the component's actual one. An override
            // that names a base type can therefore set fields of the derived type, which is why
            // "fields" is read after this.
            entry.type = component->type;
        }
        if (auto it = json.find("enabled"); it != json.end()) {
            LoadContext::Scope scope(context, "enabled");
            entry.enabled = ReadBool(*it, context);
        }
        if (auto it = json.find("fields"); it != json.end()) entry.values = ReadFieldNames(*it, entry.type);
        return entry;
    }

    /// The members a "fields" object writes; their values are checked once every ref is known.
    std::vector<TemplateComponent::FieldValue> ReadFieldNames(const Json& json, const TypeInfo* type)
    {
        if (!json.is_object()) {
            LoadContext::Scope scope(context, "fields");
            context.Fail("expected an object of field values, got " + DescribeJson(json));
        }
        std::vector<TemplateComponent::FieldValue> values;
        // Errors from here on name the component type and the field rather than the position in
        // the list.
        context.SetFieldRoot(type->Name());
        for (auto field = json.begin(); field != json.end(); ++field) {
            LoadContext::Scope scope(context, field.key());
            const MemberInfo* member = type->FindMember(field.key());
            // Only members that can be written on an instance qualify, so static and read-only
            // ones are reported just like unknown names.
            if (!member || member->IsStatic() || !member->CanWrite())
                context.Fail(type->Name() + " has no field or settable property '" + field.key() + "'");
            // Keeps a pointer to the value inside the template's document instead of a copy. The
            // document must therefore neither change nor move while the entry is in use.
            values.push_back({member, &field.value()});
        }
        return values;
    }

    TemplateComponent ReadComponent(const Json& json, std::size_t index)
    {
        // Until the type is known, errors can only name the component by its position, counted
        // from 0.
        context.SetFieldRoot("components[" + std::to_string(index) + "]");
        if (!json.is_object()) context.Fail("expected a component {\"type\", \"fields\"}, got " + DescribeJson(json));
        RequireKeys(json, context, {"type", "ref", "enabled", "fields"}, "a component");
        TemplateComponent component;
        {
            LoadContext::Scope scope(context, "type");
            auto it = json.find("type");
            if (it == json.end()) context.Fail("a component needs a \"type\"");
            std::string typeName = reflect_detail::ReadString(*it, context);
            const TypeInfo* type = Registry::Instance().Find(typeName);
            if (!type) context.Fail("unknown component type '" + typeName + "'");
            if (!type->IsComponent()) context.Fail(typeName + " is not a component");
            // Transform is a component type as well, so without this test it would pass as a
            // second way to set the transform.
            if (type == TypeOf<Transform>())
                context.Fail("the transform is set with \"transform\", not as a component");
            if (!type->CanCreate())
                context.Fail(typeName + " cannot be created (abstract, or no public default constructor)");
            component.type = type;
        }
        if (auto it = json.find("ref"); it != json.end()) component.ref = ReadRefDeclaration(*it, context);
        if (auto it = json.find("enabled"); it != json.end()) {
            LoadContext::Scope scope(context, "enabled");
            component.enabled = reflect_detail::ReadBool(*it, context);
        }
        // Needs the type found above, because the field names are looked up in it.
        if (auto it = json.find("fields"); it != json.end()) component.values = ReadFieldNames(*it, component.type);
        return component;
    }

    void Declare(const std::string& id, TemplateRefTarget declaration, const std::string& path)
    {
        // Empty means that the entry declared no ref; ReadRefDeclaration has already refused an id
        // that is written but empty.
        if (id.empty()) return;
        if (!target.refs.emplace(id, declaration).second) {
            // The structure has been read by now and the context still points at the last entry
            // read, so the path is set again for the message.
            context.SetObjectPath(path);
            context.SetFieldRoot("ref");
            context.Fail("the ref id '" + id + "' is declared twice in this file");
        }
    }

    // Stores addresses of the entries, so the tree must keep its place from here on. It does not
    // descend into instantiated templates: their ids belong to their own files and are reached by
    // a path, so the same id may appear in both.
    void CollectRefs(const TemplateObject& object)
    {
        Declare(object.ref, {&object, nullptr}, object.path);
        for (const TemplateComponent& component : object.components)
            Declare(component.ref, {&object, &component}, object.path);
        for (const TemplateObject& child : object.children) CollectRefs(child);
    }

    void CheckValues(TemplateObject& object)
    {
        context.SetObjectPath(object.path);
        for (TemplateOverride& entry : object.overrides) CheckValues(entry.type, entry.values);
        for (TemplateComponent& component : object.components) CheckValues(component.type, component.values);
        for (TemplateObject& child : object.children) CheckValues(child);
    }

    /// Checks every value; one that is the same for every instance is kept as read, so that
    /// instances only copy it.
    void CheckValues(const TypeInfo* type, std::vector<TemplateComponent::FieldValue>& values)
    {
        for (auto& value : values) {
            context.SetFieldRoot(type->Name());
            LoadContext::Scope scope(context, value.member->Name());
            if (value.member->SameForEveryInstance())
                value.decoded = value.member->DecodeJson(*value.json, context);
            else
                value.member->CheckJson(*value.json, context);
        }
    }

    Template& target;
    CheckContext& context;
};

std::shared_ptr<const Template>
Template::Read(const std::string& name, Json document, bool scene,
               const std::function<void(const std::shared_ptr<const Template>&)>& structureRead)
{
    std::shared_ptr<Template> result(new Template());
    result->name = name;
    result->scene = scene;
    // The document moves into its final place on the heap before reading starts, because the
    // entries will point into it.
    result->document = std::make_unique<const Json>(std::move(document));
    CheckContext context(*result);
    TemplateReader reader(*result, context);
    reader.ReadStructure();
    // The template is handed over with its structure complete but its values unchecked. Field
    // values that lead back to it, even from its own file, then find it in the cache rather than
    // being refused as a cycle. If the check below throws, it is up to the receiver to drop the
    // template again, as the loading guard does.
    if (structureRead) structureRead(result);
    reader.CheckValues();
    return result;
}

} // namespace engine
