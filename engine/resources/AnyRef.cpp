/*
 * Holds one reference out of several kinds in a variant and converts it to and from reflection
 * values, JSON and clones. The constructors turn empty input into the empty alternative, and
 * GetKind reads the kind from the variant's index, so comparison and conversion can switch on the
 * kind and use the pointer without another null test. Scene objects are the exception, being weak:
 * their kind becomes None once the object is gone. The Codec functions at the end build on this
 * for loading and copying fields.
 */
#include "engine/resources/AnyRef.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"
#include "engine/render/AssetDescriptions.h"
#include "engine/resources/Template.h"

namespace engine {
namespace {

/// Holds `pointer` as one alternative of the variant, or nothing when it is none.
template <typename Variant, typename P> void Hold(Variant& value, P pointer)
{
    // A null pointer must not be stored as its own type: a null material would then report
    // Kind::Material, and ToValue would read the name through it.
    if (pointer)
        value = std::move(pointer);
    else
        value = std::monostate{};
}

} // namespace

AnyRef::AnyRef(MaterialPtr material) { Hold(value, std::move(material)); }
AnyRef::AnyRef(SpritePtr sprite) { Hold(value, std::move(sprite)); }
AnyRef::AnyRef(TexturePtr texture) { Hold(value, std::move(texture)); }
AnyRef::AnyRef(std::shared_ptr<const Template> asset) { Hold(value, std::move(asset)); }

AnyRef::AnyRef(AssetValue asset)
{
    // An asset value lacking its pointer or its type leaves the reference empty.
    if (asset.asset && asset.type) value = std::move(asset);
}

AnyRef::AnyRef(Object* object)
{
    if (object) value = Ref<Object>(object);
}

AnyRef::Kind AnyRef::GetKind() const
{
    // A destroyed object leaves its Ref in the variant, so the index alone would still say Object.
    if (const Ref<Object>* ref = std::get_if<Ref<Object>>(&value); ref && !*ref) return Kind::None;
    // Ref<Object> is alternative 6 and Kind::Object is 6. A new kind has to be inserted at the
    // same place in both lists.
    return static_cast<Kind>(value.index()); // the alternatives are in the order of Kind
}

MaterialPtr AnyRef::AsMaterial() const
{
    const MaterialPtr* held = std::get_if<MaterialPtr>(&value);
    return held ? *held : nullptr;
}

SpritePtr AnyRef::AsSprite() const
{
    const SpritePtr* held = std::get_if<SpritePtr>(&value);
    return held ? *held : nullptr;
}

TexturePtr AnyRef::AsTexture() const
{
    const TexturePtr* held = std::get_if<TexturePtr>(&value);
    return held ? *held : nullptr;
}

std::shared_ptr<const Template> AnyRef::AsTemplate() const
{
    const auto* held = std::get_if<std::shared_ptr<const Template>>(&value);
    return held ? *held : nullptr;
}

bool AnyRef::operator==(const AnyRef& other) const
{
    // Equal kinds also guarantee that the std::get calls below find their alternative. Two
    // references to destroyed objects are both None and so compare equal, as they do to an empty
    // one.
    if (GetKind() != other.GetKind()) return false;
    switch (GetKind()) {
    case Kind::None: return true;
    case Kind::Material: return AsMaterial() == other.AsMaterial();
    case Kind::Sprite: return AsSprite() == other.AsSprite();
    case Kind::Texture: return AsTexture() == other.AsTexture();
    case Kind::Template: return AsTemplate() == other.AsTemplate();
    // Compares the asset pointers alone; two separate assets with equal contents differ.
    case Kind::Asset: return std::get<AssetValue>(value).asset == std::get<AssetValue>(other.value).asset;
    case Kind::Object: return AsObject() == other.AsObject();
    }
    return false;
}

Value AnyRef::ToValue() const
{
    switch (GetKind()) {
    case Kind::None: return {};
    // The type given here is what FromValue later matches to restore the right pointer.
    case Kind::Material: return AssetValue{TypeOf<Material>(), AsMaterial(), AsMaterial()->Name()};
    case Kind::Sprite: return AssetValue{TypeOf<Sprite>(), AsSprite(), AsSprite()->name};
    case Kind::Texture: return AssetValue{TypeOf<Texture>(), AsTexture(), AsTexture()->name};
    case Kind::Template: return AssetValue{TypeOf<Template>(), AsTemplate(), AsTemplate()->Name()};
    case Kind::Asset: return std::get<AssetValue>(value);
    case Kind::Object: return Value(AsObject());
    }
    return {};
}

bool AnyRef::FromValue(AnyRef& out, const Value& v)
{
    // "No object" is a valid value and gives an empty reference with a true result, unlike a value
    // of the wrong sort.
    if (reflect_detail::IsNoObject(v)) {
        out = {};
        return true;
    }
    if (Object* object = v.ToObject()) {
        out = object;
        return true;
    }
    const AssetValue* asset = v.Get<AssetValue>();
    // `out` is left untouched on this failure.
    if (!asset || !asset->asset || !asset->type) return false;
    // The asset is held as a pointer to const void, while material and texture pointers are to
    // non-const objects.
    auto mutablePointer = std::const_pointer_cast<void>(asset->asset);
    // A static cast from void checks nothing, so each one depends on the exact type match before
    // it. Any other type stays wrapped as an asset value, and AsAsset converts it later by its
    // recorded type.
    if (asset->type == TypeOf<Material>())
        out = std::static_pointer_cast<Material>(mutablePointer);
    else if (asset->type == TypeOf<Sprite>())
        out = std::static_pointer_cast<const Sprite>(asset->asset);
    else if (asset->type == TypeOf<Texture>())
        out = std::static_pointer_cast<Texture>(mutablePointer);
    else if (asset->type == TypeOf<Template>())
        out = std::static_pointer_cast<const Template>(asset->asset);
    else
        out = *asset;
    return true;
}

void Codec<AnyRef>::FromJson(AnyRef& out, const Json& json, LoadContext& context)
{
    if (json.is_null()) {
        out = {};
        return;
    }
    // Exactly one key is wanted, because that key chooses the kind; an object with both "material"
    // and "sprite" is refused.
    if (!json.is_object() || json.size() != 1)
        context.Fail("expected null or one of {\"material\": ...}, {\"sprite\": ...}, {\"template\": name}, "
                     "{\"asset\": name}, {\"ref\": id}, got " +
                     DescribeJson(json));
    const std::string& kind = json.begin().key();
    if (kind == "ref") {
        // The reader gets the whole {"ref": id} object, where the other kinds work on the inner
        // value.
        out = reflect_detail::ReadObjectRef<Object>(json, context);
        return;
    }
    LoadContext::Scope scope(context, kind);
    const Json& inner = json.begin().value();
    if (kind == "material") {
        MaterialDesc material;
        // The description is read while checking too, so its contents are still gone through; just
        // the making is held back, and `out` then stays as it was.
        Codec<MaterialDesc>::FromJson(material, inner, context);
        // Checking a template makes nothing; its instances make (and share) the material.
        if (!context.Checking()) out = material.Make();
    } else if (kind == "sprite") {
        SpriteShape sprite;
        Codec<SpriteShape>::FromJson(sprite, inner, context);
        if (!context.Checking()) out = sprite.Make();
    } else if (kind == "template") {
        out = context.ResolveTemplate(reflect_detail::ReadString(inner, context), nullptr);
    } else if (kind == "asset") {
        out = context.ResolveAsset(reflect_detail::ReadString(inner, context), nullptr);
    } else if (kind == "texture") {
        // A texture can be held and reflected, but it has no JSON form.
        context.Fail("textures are made in code: name a sprite ({\"sprite\": ...}) instead");
    } else {
        context.Fail("unknown kind '" + kind + "' (expected material, sprite, template, asset or ref)");
    }
}

void Codec<AnyRef>::Copy(AnyRef& destination, const AnyRef& source, CloneContext& context)
{
    // A scene object is passed through the clone context, which decides what the copy points to.
    // Materials, sprites and other assets are shared with the source, and a destroyed object takes
    // that branch too and still reads as none.
    if (Object* object = source.AsObject())
        destination = context.Map(object);
    else
        destination = source;
}

} // namespace engine
