/*
 * Builds live object trees, either from a loaded template or scene through TreeBuilder, or by
 * copying an existing object. Both ways work in phases: first all objects and components are
 * created, then field values and references are filled in, and activation comes last, so that
 * components wake in a finished tree. The cloning half shares a CloneMap between its phases; it
 * links each original to its copy and lets references be redirected.
 */
#include "engine/resources/Instantiate.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TreeBuilder.h"

namespace engine {
namespace {

// None stands for "no parent", and the choice of scene is then left to the callee.
Scene* SceneOf(Transform* parent) { return parent ? parent->GetGameObject()->GetScene() : nullptr; }

GameObject* InstantiateTemplate(const Template* source, Transform* parent, const Vector3* position,
                                const Quaternion* rotation)
{
    if (!source) {
        Log::Warning("Instantiate: the template is none");
        return nullptr;
    }
    if (source->IsScene()) {
        Log::Error("Instantiate: " + source->Name() + " is a scene, not a template");
        return nullptr;
    }
    TreeBuilder builder;
    GameObject* root = builder.AddRoot(source->Root(), builder.NewScope(*source), parent, SceneOf(parent));
    try {
        builder.ApplyFields();
    } catch (const std::exception& e) {
        Log::Error(std::string("Instantiate: ") + e.what());
        return nullptr;
    }
    // The root is placed before activation, so components that wake already see the final
    // position.
    if (position && rotation) root->GetTransform()->SetPositionAndRotation(*position, *rotation);
    builder.Activate();
    return root;
}

/// Maps originals to clones while the cloned fields are copied.
class CloneMap : public CloneContext {
public:
    std::unordered_map<const Object*, Object*> clones;
    // Anything that was not cloned maps to itself, which keeps references out of the tree, and
    // null ones, as they are.
    Object* Map(Object* original) const override
    {
        auto it = clones.find(original);
        return it == clones.end() ? original : it->second;
    }
};

struct ClonedComponent {
    Component* clone;
    const Component* original;
    const TypeInfo* type;
};

// Creates the clones depth first and records each pair in the map, but copies no fields yet: a
// field may refer to an object that is only cloned later.
GameObject* CloneTree(const GameObject& original, Transform* parent, Scene* scene, bool top, CloneMap& map,
                      std::vector<ClonedComponent>& components)
{
    GameObject* clone = GameObject::Create(original.Name(), scene);
    // The top stays inactive until CloneObject has copied the fields. That holds back the whole
    // tree, so the children below can take their own active flags at once.
    if (top) clone->SetActive(false);
    Transform* t = clone->GetTransform();
    if (parent) t->SetParent(parent, false);
    if (!top) clone->SetActive(original.ActiveSelf());
    clone->SetLayer(original.Layer());
    clone->SetTag(original.Tag());
    const Transform* source = original.GetTransform();
    t->SetLocalPosition(source->LocalPosition());
    t->SetLocalRotation(source->LocalRotation());
    t->SetLocalScale(source->LocalScale());
    map.clones[&original] = clone;
    map.clones[source] = t;
    for (const auto& component : original.Components()) {
        if (component.get() == source || !component->IsAlive()) continue;
        const TypeInfo* type = Registry::Instance().TypeOf(component.get());
        // The registered type must match the component's dynamic type exactly; creating from a
        // base type would give the clone a component of another class.
        if (!type || type->CppType() != typeid(*component) || !type->CanCreate()) {
            Log::Warning("Instantiate: " + original.Name() + " has a component of an unregistered type (" +
                         component->TypeName() + "); the clone goes without it");
            continue;
        }
        Component* made = clone->AddComponentObject(type->CreateComponent());
        made->SetEnabled(component->Enabled());
        map.clones[component.get()] = made;
        components.push_back({made, component.get(), type});
    }
    for (Transform* child : source->Children())
        if (child->IsAlive()) CloneTree(*child->GetGameObject(), t, scene, false, map, components);
    return clone;
}

GameObject* CloneObject(const GameObject* original, Transform* parent, CloneMap& map)
{
    if (!original || !original->IsAlive()) {
        Log::Warning("Instantiate: the object to clone is gone");
        return nullptr;
    }
    std::vector<ClonedComponent> components;
    GameObject* clone = CloneTree(*original, parent, SceneOf(parent), true, map, components);
    // Every pair is in the map by now, so references between clones resolve in either direction.
    // The const_cast only satisfies FromObject's parameter; the original serves as the source of
    // the copy.
    for (const ClonedComponent& c : components) {
        Instance destination = c.type->FromObject(c.clone);
        Instance source = c.type->FromObject(const_cast<Component*>(c.original));
        for (const MemberInfo* field : c.type->AllFields()) field->Copy(destination, source, map);
    }
    clone->SetActive(original->ActiveSelf());
    return clone;
}

} // namespace

GameObject* Instantiate(const Template* source, Transform* parent)
{
    return InstantiateTemplate(source, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template* source, Vector3 position, Quaternion rotation, Transform* parent)
{
    return InstantiateTemplate(source, parent, &position, &rotation);
}

GameObject* Instantiate(const std::string& templateName, Transform* parent)
{
    auto source = Resources::LoadTemplate(templateName);
    return source ? Instantiate(source.get(), parent) : nullptr;
}

GameObject* Instantiate(const GameObject* original, Transform* parent)
{
    CloneMap map;
    return CloneObject(original, parent, map);
}

Component* InstantiateOwnerOf(const Component* original, Transform* parent)
{
    if (!original || !original->IsAlive()) {
        Log::Warning("Instantiate: the component to clone is gone");
        return nullptr;
    }
    CloneMap map;
    if (!CloneObject(original->GetGameObject(), parent, map)) return nullptr;
    // A component that CloneTree left out has no entry, so the answer is none although the clone
    // exists.
    auto it = map.clones.find(original);
    return it == map.clones.end() ? nullptr : static_cast<Component*>(it->second);
}

bool InstantiateScene(const Template& scene, Scene& into, std::string& error)
{
    TreeBuilder builder;
    RefScope& scope = builder.NewScope(scene);
    // All roots share one scope, so a reference may lead from one root's tree into another's.
    for (const TemplateObject& root : scene.Roots()) builder.AddRoot(root, scope, nullptr, &into);
    try {
        builder.ApplyFields();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    builder.Activate();
    auto roots = builder.Roots();
    // The builder's roots are in the order of the scene's entries, so one index serves both. A
    // root may have been destroyed while the tree woke, hence the check.
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (scene.Roots()[i].persistent && roots[i].object->IsAlive()) Object::DontDestroyOnLoad(roots[i].object);
    return true;
}

} // namespace engine
