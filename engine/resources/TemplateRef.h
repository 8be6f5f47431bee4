#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/reflect/Codec.h"
#include "engine/resources/Template.h"

namespace engine {

/// A field naming a template asset whose root carries a T (any template for GameObject):
/// "levelRootPrefab": "Templates/LevelRoot". Instantiate(ref, parent) answers the new root's T.
template <typename T = GameObject> class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::shared_ptr<const Template> asset) : asset(std::move(asset)) {}

    const Template* Get() const { return asset.get(); }

    /// The template built once for reading, without making an instance: `ref.Prototype()->mpID`.
    /// Built on first use and cached with the template; it is in no scene, never wakes (no Awake,
    /// OnEnable or Start), and no lookup (FindObjectOfType, GameObject::Find), physics or rendering
    /// sees it. Its objects read as the template says (names, active flags, transforms, children,
    /// components and their field values, references between them). It stays valid while the
    /// template is held and the engine runs, and is freed with whichever goes first.
    /// Never mutated: it is shared by every reader, so write no field, call no setter, reparent,
    /// activate or destroy nothing in it (Destroy refuses it); to change a copy, Instantiate the
    /// template. None for no template or without a running engine.
    /// Answers the root's T (its game object for TemplateRef<GameObject>).
    const T* Prototype() const
    {
        const GameObject* root = PrototypeObject();
        if constexpr (std::is_same_v<T, GameObject>)
            return root;
        else
            return root ? root->GetComponent<T>() : nullptr;
    }
    /// The prototype's root game object.
    const GameObject* PrototypeObject() const { return asset ? asset->Prototype() : nullptr; }
    const std::shared_ptr<const Template>& Shared() const { return asset; }
    explicit operator bool() const { return asset != nullptr; }
    bool operator==(const TemplateRef& other) const { return asset == other.asset; }

    /// The registry type the root must carry; none for GameObject.
    static const TypeInfo* RootType()
    {
        // Checked here rather than in the class, so fields may name a type declared later.
        static_assert(std::is_base_of_v<Component, T> || std::is_same_v<T, GameObject>,
                      "a template is referenced by its root object or one of the root's components");
        if constexpr (std::is_same_v<T, GameObject>)
            return nullptr;
        else
            return TypeOf<T>();
    }

private:
    std::shared_ptr<const Template> asset;
};

template <typename T> struct Codec<TemplateRef<T>> {
    static TypeDesc Describe() { return {TypeKind::Template, TemplateRef<T>::RootType()}; }
    static Value ToValue(const TemplateRef<T>& ref)
    {
        if (!ref) return {};
        return Value(AssetValue{TypeOf<Template>(), ref.Shared(), ref.Get()->Name()});
    }
    static bool FromValue(TemplateRef<T>& out, const Value& v)
    {
        if (v.IsNone()) {
            out = {};
            return true;
        }
        const AssetValue* asset = v.Get<AssetValue>();
        if (!asset || asset->type != TypeOf<Template>()) return false;
        auto tmpl = std::static_pointer_cast<const Template>(asset->asset);
        if (tmpl->IsScene() || !tmpl->RootHasComponent(TemplateRef<T>::RootType())) return false;
        out = TemplateRef<T>(std::move(tmpl));
        return true;
    }
    static void FromJson(TemplateRef<T>& out, const Json& json, LoadContext& context)
    {
        if (reflect_detail::IsNull(json)) {
            out = {};
            return;
        }
        out = TemplateRef<T>(
            context.ResolveTemplate(reflect_detail::ReadString(json, context), TemplateRef<T>::RootType()));
    }
    static void Copy(TemplateRef<T>& destination, const TemplateRef<T>& source, CloneContext&) { destination = source; }
};

} // namespace engine
