/*
 * Checks a reference that can hold a material, a sprite, a template, an asset or a live object,
 * from loading through copying to use. The first test reads one of each from a template and
 * follows them through a second instance, a clone and a destroyed object. The second loads them
 * from a configuration asset and passes them through reflection, and the third applies them to a
 * renderer. Shared resources are expected to be the same object everywhere, while object
 * references belong to their own instance.
 */
#include <gtest/gtest.h>

#include "engine/render/AssetDescriptions.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "tests/engine/reflect_test_types.h"

using namespace engine;
using namespace reflecttest;

namespace {

using Kind = AnyRef::Kind;

class ResourcesAnyRef : public FixtureTest {};

TEST_F(ResourcesAnyRef, EachKindReadsFromATemplateAndAnswersAsItself)
{
    GameObject* root = Instantiate("Templates/Skins");
    ASSERT_NE(root, nullptr);
    const Skin* skin = root->GetComponent<Skin>();
    // The template's first child carries the wheel, and both object references lead here: one to
    // the component, one to the object itself.
    GameObject* body = root->GetTransform()->GetChild(0)->GetGameObject();
    Wheel* wheel = body->GetComponent<Wheel>();

    // Listed in the order of the skin's looks, so the two must change together. Object comes
    // twice, for a component at index 5 and a game object at 6.
    const std::vector<Kind> kinds = {Kind::None,  Kind::Material, Kind::Sprite, Kind::Template,
                                     Kind::Asset, Kind::Object,   Kind::Object};
    // Stops the test on a mismatch, because the loop and the checks after it index looks directly.
    ASSERT_EQ(skin->looks.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(skin->looks[i].Is(kinds[i]));
        EXPECT_EQ(static_cast<bool>(skin->looks[i]), kinds[i] != Kind::None);
        // Each answers only as its own kind.
        EXPECT_EQ(skin->looks[i].AsMaterial() != nullptr, kinds[i] == Kind::Material);
        EXPECT_EQ(skin->looks[i].AsSprite() != nullptr, kinds[i] == Kind::Sprite);
        EXPECT_EQ(skin->looks[i].AsTemplate() != nullptr, kinds[i] == Kind::Template);
        EXPECT_EQ(skin->looks[i].AsObject() != nullptr, kinds[i] == Kind::Object);
    }
    MaterialPtr material = skin->looks[1].AsMaterial();
    EXPECT_EQ(material->Shader(), ShaderKind::Unlit);
    EXPECT_EQ(material->GetColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Fade"), 0.5f);
    EXPECT_EQ(skin->looks[2].AsSprite(), (SpriteShape{SpriteKind::Circle, 32}).Make()) << "shared with its description";
    EXPECT_EQ(skin->looks[3].AsTemplate(), Resources::LoadTemplate("Templates/Wheel"));
    ASSERT_NE(skin->looks[4].AsAsset<OtherConfig>(), nullptr);
    EXPECT_EQ(skin->looks[4].AsAsset<OtherConfig>(), Resources::Load<OtherConfig>("Configs/Other"));
    // The right kind but another asset type gives null rather than a wrongly typed pointer.
    EXPECT_EQ(skin->looks[4].AsAsset<TestConfig>(), nullptr);
    EXPECT_EQ(skin->looks[5].AsObject<Wheel>(), wheel);
    EXPECT_EQ(skin->looks[5].AsObject<GameObject>(), nullptr) << "a component, not its object";
    EXPECT_EQ(skin->looks[6].AsObject<GameObject>(), body);
    EXPECT_EQ(skin->look, AnyRef(wheel));
    EXPECT_FALSE(skin->look == AnyRef(body));

    // Two instances share the material and the sprite, and each refers to its own objects.
    GameObject* other = Instantiate("Templates/Skins");
    const Skin* otherSkin = other->GetComponent<Skin>();
    EXPECT_EQ(otherSkin->looks[1], skin->looks[1]);
    EXPECT_EQ(otherSkin->looks[2], skin->looks[2]);
    EXPECT_NE(otherSkin->look.AsObject(), wheel);

    // A clone maps its references to the clones; a destroyed object reads as none.
    GameObject* clone = Instantiate(root);
    const Skin* cloned = clone->GetComponent<Skin>();
    EXPECT_EQ(cloned->look.AsObject(), clone->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<Wheel>());
    EXPECT_EQ(cloned->looks[1], skin->looks[1]);
    // No frame runs before the checks, so the references must read as none at once. The wheel goes
    // with the body it sits on, while the skin on the root survives to be asked.
    Object::Destroy(body);
    EXPECT_TRUE(skin->look.Is(Kind::None));
    EXPECT_EQ(skin->looks[6].AsObject(), nullptr);
}

TEST_F(ResourcesAnyRef, ConfigurationAssetsAndReflectionCarryThem)
{
    auto config = Resources::Load<SkinConfig>("Configs/Skins");
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->entries.size(), 3u);
    EXPECT_EQ(config->entries[0].AsMaterial()->GetColor(), Color(0, 1, 0, 1));
    EXPECT_TRUE(config->entries[1].Is(Kind::Sprite));
    EXPECT_TRUE(config->entries[2].Is(Kind::Template));

    // Through the registry (data binding, the inspector): every kind survives a read and a write.
    GameObject* go = GameObject::Create("Skin");
    auto* skin = go->AddComponent<Skin>();
    const MemberInfo* look = TypeOf<Skin>()->FindField("look");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->Type().Name(), "AnyRef");
    // A texture made in code, a kind that the template above does not contain.
    auto texture = std::make_shared<Texture>("noise", 2, 2);
    const std::vector<AnyRef> values = {config->entries[0],
                                        config->entries[1],
                                        config->entries[2],
                                        AnyRef(texture),
                                        AnyRef(go),
                                        AnyRef(skin),
                                        AnyRef(Resources::LoadAsset("Configs/Other")),
                                        AnyRef()};
    for (const AnyRef& value : values) {
        SCOPED_TRACE(static_cast<int>(value.GetKind()));
        skin->look = value;
        Value read = look->Get(Reflect(skin));
        // Cleared between reading and writing, so the comparison below proves that Set restored
        // the value. For the empty value at the end of the list, only the result of Set tells.
        skin->look = {};
        ASSERT_TRUE(look->Set(Reflect(skin), read));
        EXPECT_EQ(skin->look, value);
    }
    // Set refuses a value it cannot convert and reports it by returning false.
    EXPECT_FALSE(look->Set(Reflect(skin), Value(3))) << "a number is no engine object";
}

TEST_F(ResourcesAnyRef, AReskinPutsAMaterialOrASpriteOnASpriteRenderer)
{
    auto config = Resources::Load<SkinConfig>("Configs/Skins");
    ASSERT_NE(config, nullptr);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    auto* renderer = GameObject::Create("Decor")->AddComponent<SpriteRenderer>();
    renderer->SetColor(Color(1, 1, 1, 0.5f));
    // The entries are a material, a sprite and a template in that order. The template matches
    // neither branch and is passed over, so the renderer ends up with the first two.
    for (const AnyRef& look : config->entries) {
        if (SpritePtr sprite = look.AsSprite())
            renderer->SetSprite(sprite);
        else if (MaterialPtr material = look.AsMaterial())
            renderer->SetSharedMaterial(material);
    }
    EXPECT_EQ(renderer->GetSprite(), config->entries[1].AsSprite());
    EXPECT_EQ(renderer->SharedMaterial(), config->entries[0].AsMaterial());

    DrawQueue drawn;
    renderer->CollectDraws(*camera, drawn);
    ASSERT_EQ(drawn.size(), 1u);
    // The colours multiply: (1, 1, 1, 0.5) times (0, 1, 0, 1) gives (0, 1, 0, 0.5), so the
    // renderer's transparency survives the reskin.
    EXPECT_EQ(drawn[0].surface.color, Color(0, 1, 0, 0.5f)) << "the material tints the renderer's colour";
    EXPECT_EQ(drawn[0].surface.shader, ShaderKind::Transparent) << "sprites stay blended and unlit";
    EXPECT_EQ(drawn[0].surface.texture, renderer->GetSprite()->texture);

    renderer->SetSharedMaterial(nullptr);
    // Emptied so that the first entry is the new draw and not the tinted one.
    drawn.clear();
    renderer->CollectDraws(*camera, drawn);
    // Without the material the renderer's own colour is back, so the tint was never written into
    // it.
    EXPECT_EQ(drawn[0].surface.color, Color(1, 1, 1, 0.5f));
}

} // namespace
