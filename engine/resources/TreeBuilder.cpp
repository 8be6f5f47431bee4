/*
 * Turns template object trees into live game objects in separate passes. AddRoot creates the
 * objects and components, records ref ids in a scope per file, and queues a job for each set of
 * field values. ApplyFields then runs the queued jobs, when objects declared later in the tree can
 * already be found by their ids. Activate comes last, because roots are held inactive until their
 * fields are written. Jobs hold pointers to the template nodes and scopes, so both must stay alive
 * and in place until ApplyFields is done.
 */
#include "engine/resources/TreeBuilder.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/AssetLoading.h"

namespace engine {
namespace {

/// Writes field values into the new objects; references resolve within the file that wrote them.
class ApplyContext : public AssetContext {
public:
    explicit ApplyContext(RefScope& scope) : scope(scope) {}
    bool Checking() const override { return false; }
    const TypeInfo* ResolveObject(const std::string& id, const TypeInfo*, Object*& out) override
    {
        auto it = scope.objects.find(id);
        if (it == scope.objects.end()) Fail("unknown reference '" + id + "'");
        out = it->second;
        return Registry::Instance().TypeOf(out);
    }

private:
    RefScope& scope;
};

/// The first component of the object that is a `type`.
Component* FirstOfType(const GameObject& object, const TypeInfo* type)
{
    for (const auto& component : object.Components())
        if (type->FromObject(component.get())) return component.get();
    return nullptr;
}

/// The component an override names, in the instance just built (checked when the template loaded).
Component* OverrideTarget(const TemplateOverride& entry, const RefScope& inner, GameObject* instanceRoot)
{
    Object* named = instanceRoot;
    if (!entry.ref.empty()) {
        auto it = inner.objects.find(entry.ref);
        if (it == inner.objects.end()) return nullptr;
        named = it->second;
    }
    // A scope holds only game objects and components, so whatever fails this cast is a game object
    // and the static_cast below is valid.
    if (auto* component = dynamic_cast<Component*>(named)) return component;
    return FirstOfType(*static_cast<GameObject*>(named), entry.type);
}

} // namespace

GameObject* TreeBuilder::AddRoot(const TemplateObject& node, RefScope& scope, Transform* parent, Scene* scene)
{
    bool active = true;
    GameObject* object = Build(node, scope, parent, scene, true, active);
    // The root is still inactive here; `active` carries the state it should end up with, which
    // Activate applies.
    roots.push_back({object, active});
    return object;
}

void TreeBuilder::ApplyFields()
{
    try {
        // Queue order decides which value wins. A nested template's own values are queued before
        // the overrides of its instance, so a field set to 5 by the template and to 8 by the
        // override ends as 8.
        for (const Job& job : jobs) {
            ApplyContext context(*job.scope);
            // Errors name the file that wrote the value, which for a nested instance differs from
            // the file that declared it.
            context.SetFile(job.scope->source->Name() + ".json");
            context.SetObjectPath(job.object->path);
            Instance instance = job.type->FromObject(job.component);
            for (const auto& value : *job.values) {
                context.SetFieldRoot(job.type->Name());
                LoadContext::Scope scope(context, value.member->Name());
                if (value.decoded)
                    value.member->WriteDecoded(instance, value.decoded.get(), context);
                else
                    value.member->SetJson(instance, *value.json, context);
            }
        }
    } catch (...) {
        // A failed write removes every root added so far, then the same exception goes on to the
        // caller.
        Discard();
        throw;
    }
}

void TreeBuilder::Activate()
{
    for (const Root& root : roots)
        if (root.object->IsAlive()) root.object->SetActive(root.active);
}

void TreeBuilder::Discard()
{
    for (const Root& root : roots) {
        if (prototype)
            Engine::Current().FreePrototype(root.object);
        else
            Object::DestroyImmediate(root.object);
    }
}

GameObject* TreeBuilder::NewObject(const std::string& name, Scene* scene)
{
    return prototype ? Engine::Current().CreatePrototypeObject(name) : GameObject::Create(name, scene);
}

GameObject* TreeBuilder::Build(const TemplateObject& node, RefScope& scope, Transform* parent, Scene* scene, bool top,
                               bool& active)
{
    if (node.instanceOf) return BuildInstance(node, scope, parent, scene, top, active);
    GameObject* object = NewObject(node.name, scene);
    // Done before any component is added, so the tree stays inactive while its fields are still
    // unwritten.
    if (top) object->SetActive(false);
    Transform* t = object->GetTransform();
    if (parent) t->SetParent(parent, false);
    if (top)
        active = node.active;
    else
        object->SetActive(node.active);
    object->SetLayer(node.layer);
    object->SetTag(node.tag);
    t->SetLocalPosition(node.position);
    t->SetLocalRotation(node.rotation);
    t->SetLocalScale(node.scale);
    if (!node.ref.empty()) scope.objects[node.ref] = object;
    AddComponentsAndChildren(node, object, scope, scene);
    return object;
}

GameObject* TreeBuilder::BuildInstance(const TemplateObject& node, RefScope& scope, Transform* parent, Scene* scene,
                                       bool top, bool& active)
{
    // Each instance gets its own scope, so two instances of one template can use the same inner
    // ids without clashing.
    RefScope& inner = NewScope(*node.instanceOf);
    // The nested root may itself be an instance, so this recurses; keys are applied from the
    // innermost template outwards and the outermost one set wins.
    GameObject* object = Build(node.instanceOf->Root(), inner, parent, scene, top, active);
    Transform* t = object->GetTransform();
    // Only keys in the mask are written: 17 (Name 1 + Position 16) changes name and position and
    // leaves the rest as the template built them.
    if (node.setKeys & TemplateObject::Name) object->SetName(node.name);
    if (node.setKeys & TemplateObject::Layer) object->SetLayer(node.layer);
    if (node.setKeys & TemplateObject::Tag) object->SetTag(node.tag);
    if (node.setKeys & TemplateObject::Position) t->SetLocalPosition(node.position);
    if (node.setKeys & TemplateObject::Rotation) t->SetLocalRotation(node.rotation);
    if (node.setKeys & TemplateObject::Scale) t->SetLocalScale(node.scale);
    if (node.setKeys & TemplateObject::Active) {
        if (top)
            active = node.active;
        else
            object->SetActive(node.active);
    }
    if (!node.ref.empty()) {
        scope.objects[node.ref] = object;
        // Inner ids become reachable from the outer file under a prefix: with ref "car", inner
        // "axle/hub" is also "car/axle/hub".
        for (const auto& [id, target] : inner.objects) scope.objects[node.ref + "/" + id] = target;
    }
    for (const TemplateOverride& entry : node.overrides) {
        Component* target = OverrideTarget(entry, inner, object);
        if (!target) {
            Log::Error("Instantiate: " + scope.source->Name() + ".json: " + node.path +
                       ": an override's component is missing from the instance");
            continue;
        }
        if (entry.enabled) target->SetEnabled(*entry.enabled);
        // The outer scope is passed, so references in override values resolve by the ids of the
        // file that wrote them.
        if (!entry.values.empty()) jobs.push_back({target, entry.type, &entry.values, &node, &scope});
    }
    // Runs after the overrides, so a lookup by type there cannot pick a component that this entry
    // adds.
    AddComponentsAndChildren(node, object, scope, scene);
    return object;
}

void TreeBuilder::AddComponentsAndChildren(const TemplateObject& node, GameObject* object, RefScope& scope,
                                           Scene* scene)
{
    for (const TemplateComponent& declared : node.components) {
        Component* component = object->AddComponentObject(declared.type->CreateComponent());
        component->SetEnabled(declared.enabled);
        if (!declared.ref.empty()) scope.objects[declared.ref] = component;
        jobs.push_back({component, declared.type, &declared.values, &node, &scope});
    }
    for (const TemplateObject& child : node.children) {
        // Build writes this flag only for top objects; a child gets its active state set directly.
        bool unused = true;
        Build(child, scope, object->GetTransform(), scene, false, unused);
    }
}

} // namespace engine
