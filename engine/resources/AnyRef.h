#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Template;

/// A reference to an engine object of any kind: a material, a sprite, a texture, a template, a
/// configuration asset, or a scene object or component (held weakly: it reads as none once
/// destroyed). For fields that hold "a material, or a sprite". Test the kind, then take it:
///
///   if (MaterialPtr material = obj.AsMaterial()) renderer->SetSharedMaterial(material);
///   else if (SpritePtr sprite = obj.AsSprite()) spriteRenderer->SetSprite(sprite);
///
/// In assets: null, {"material": {...}}, {"sprite": {...}} (descriptions, see resources/README.md),
/// {"template": "Templates/Car"}, {"asset": "Configs/Theme"} or, in templates, {"ref": "id"}.
class AnyRef {
public:
    enum class Kind { None, Material, Sprite, Texture, Template, Asset, Object };

    AnyRef() = default;
    AnyRef(std::nullptr_t) {}
    AnyRef(MaterialPtr material);
    AnyRef(SpritePtr sprite);
    AnyRef(TexturePtr texture);
    AnyRef(std::shared_ptr<const Template> asset);
    /// A configuration asset as the resources hand it out (Resources::LoadAsset).
    AnyRef(AssetValue asset);
    AnyRef(Object* object);

    /// None as well for an object destroyed since.
    Kind GetKind() const;
    bool Is(Kind kind) const { return GetKind() == kind; }
    explicit operator bool() const { return GetKind() != Kind::None; }

    /// The object held when it is of that kind, else none.
    MaterialPtr AsMaterial() const;
    SpritePtr AsSprite() const;
    TexturePtr AsTexture() const;
    std::shared_ptr<const Template> AsTemplate() const;
    /// A configuration asset of type T (or derived from it).
    template <typename T> std::shared_ptr<T> AsAsset() const
    {
        const AssetValue* asset = std::get_if<AssetValue>(&value);
        if (!asset || !asset->asset) return nullptr;
        void* target = Instance{const_cast<void*>(asset->asset.get()), asset->type}.As(TypeOf<T>());
        if (!target) return nullptr;
        return std::shared_ptr<T>(std::const_pointer_cast<void>(asset->asset), static_cast<T*>(target));
    }
    /// The scene object or component held, when it is a T.
    template <typename T = Object> T* AsObject() const
    {
        const Ref<Object>* ref = std::get_if<Ref<Object>>(&value);
        return ref ? dynamic_cast<T*>(ref->Get()) : nullptr;
    }

    /// The same kind and the same object.
    bool operator==(const AnyRef& other) const;

    /// As a reflection value (an object, or an asset value carrying the material, sprite, texture,
    /// template or configuration asset) and back; false for a value of none of these.
    Value ToValue() const;
    static bool FromValue(AnyRef& out, const Value& v);

private:
    std::variant<std::monostate, MaterialPtr, SpritePtr, TexturePtr, std::shared_ptr<const Template>, AssetValue,
                 Ref<Object>>
        value;
};

/// How AnyRef fields are read from assets and reflected (defined in AnyRef.cpp, so this header
/// stays free of the JSON library).
template <typename T> struct Codec;
template <> struct Codec<AnyRef> {
    static TypeDesc Describe() { return {TypeKind::AnyObject}; }
    static Value ToValue(const AnyRef& ref) { return ref.ToValue(); }
    static bool FromValue(AnyRef& out, const Value& v) { return AnyRef::FromValue(out, v); }
    static void FromJson(AnyRef& out, const Json& json, LoadContext& context);
    static void Copy(AnyRef& destination, const AnyRef& source, CloneContext& context);
};

} // namespace engine
