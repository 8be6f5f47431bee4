#pragma once
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"

namespace engine {

class Scene;

/// The objects one template instance declared by ref id; an instance of another template inside it
/// adds that one's ids behind its own ("spare/hub").
struct RefScope {
    const Template* source;
    std::unordered_map<std::string, Object*> objects;
};

/// Builds template trees in three passes: every object and component (under an inactive root, so
/// nothing wakes), then every field value (the inner template's before the overrides of the entry
/// that instantiates it), then the roots' own active flags, which wake the tree. A prototype
/// builder makes its objects outside every scene, where they never wake.
class TreeBuilder {
public:
    struct Root {
        GameObject* object;
        bool active;
    };

    explicit TreeBuilder(bool prototype = false) : prototype(prototype) {}

    /// The ref ids of one file: every root of a scene shares one.
    RefScope& NewScope(const Template& source) { return scopes.emplace_back(RefScope{&source, {}}); }
    GameObject* AddRoot(const TemplateObject& node, RefScope& scope, Transform* parent, Scene* scene);
    /// Fails with LoadError after discarding what was made.
    void ApplyFields();
    void Activate();
    const std::vector<Root>& Roots() const { return roots; }

private:
    struct Job {
        Component* component;
        const TypeInfo* type;
        const std::vector<TemplateComponent::FieldValue>* values;
        const TemplateObject* object; // where the values are written, for messages
        RefScope* scope;              // where their references resolve
    };

    GameObject* Build(const TemplateObject& node, RefScope& scope, Transform* parent, Scene* scene, bool top,
                      bool& active);
    GameObject* BuildInstance(const TemplateObject& node, RefScope& scope, Transform* parent, Scene* scene, bool top,
                              bool& active);
    void AddComponentsAndChildren(const TemplateObject& node, GameObject* object, RefScope& scope, Scene* scene);
    GameObject* NewObject(const std::string& name, Scene* scene);
    void Discard();

    bool prototype;
    std::deque<RefScope> scopes; // stable addresses: jobs point into it
    std::vector<Job> jobs;
    std::vector<Root> roots;
};

} // namespace engine
