/*
 * Checks that render and audio components come out of asset templates as declared, and that
 * meshes, materials and sprites can be described by plain values. Templates are read from the test
 * fixtures, instantiated, and their parts looked up by path. The mesh tests turn a MeshShape into
 * a mesh and back, and expect equal shapes to share one mesh. The last test takes the same
 * descriptions through the type registry, reading them as Values and writing them back, including
 * one that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/render/AssetDescriptions.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFactory.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Instantiate.h"
#include "tests/engine/assets_fixture.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class AssetsRender : public testsupport::EngineTest {
protected:
    // Gives null both when the path is missing and when the object there lacks the component, so
    // callers assert on the result before using it.
    template <typename T> static T* Part(GameObject* root, const std::string& path)
    {
        Transform* t = root->GetTransform()->Find(path);
        return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
    }

    // Built before the test body runs, so template names such as Assets/Rig resolve inside the
    // fixtures folder; its destructor puts the previous folder back.
    assetstest::ScopedFixtureResources resources;
};

// The tolerance is well below one 8-bit colour step (1/255, about 0.0039), so a channel that is
// off by a single step still fails.
void ExpectColor(Color actual, Color expected)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
    EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 255/255 = 1, 128/255 = about 0.502 and
// 0. Alpha is passed separately.
Color Hex(int rgb, float a = 1.0f)
{
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, a};
}

TEST_F(AssetsRender, TemplateSetsEveryRenderComponentAsDeclared)
{
    GameObject* rig = Instantiate("Assets/Rig");
    ASSERT_NE(rig, nullptr);

    auto* camera = Part<Camera>(rig, "Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 50.0f);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 300.0f);
    EXPECT_FLOAT_EQ(camera->Depth(), 1.0f);
    EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SkyGradient);
    ExpectColor(camera->ClearColor(), Hex(0x102030));
    ExpectColor(camera->SkyTopColor(), Hex(0x3366CC));
    ExpectColor(camera->SkyBottomColor(), Hex(0xDDEEFF));
    // 5 is binary 101, which selects layers 0 and 2; the next two checks read the same mask layer
    // by layer.
    EXPECT_EQ(camera->CullingMask(), 5u);
    EXPECT_TRUE(camera->DrawsLayer(2));
    EXPECT_FALSE(camera->DrawsLayer(1));

    auto* sun = Part<Light>(rig, "Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(Light::Main(), sun);
    ExpectColor(sun->GetColor(), Hex(0xFFF0E0));
    EXPECT_FLOAT_EQ(sun->Intensity(), 1.25f);
    EXPECT_EQ(sun->Shadows(), LightShadows::Hard);
    EXPECT_FLOAT_EQ(sun->ShadowStrength(), 0.4f);

    auto* block = Part<MeshRenderer>(rig, "Block");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->GetMesh(), nullptr);
    const Bounds& box = block->GetMesh()->LocalBounds();
    EXPECT_TRUE(box.Size() == Vector3(2, 1, 4));
    ASSERT_NE(block->SharedMaterial(), nullptr);
    EXPECT_EQ(block->SharedMaterial()->Shader(), ShaderKind::Lit);
    ExpectColor(block->SharedMaterial()->GetColor(), Hex(0xFF8000));
    EXPECT_FLOAT_EQ(block->SharedMaterial()->GetFloat("_Glossiness"), 0.25f);
    EXPECT_FALSE(block->CastShadows());
    // The same description is the same mesh and material: one upload, one draw state.
    auto* twin = Part<MeshRenderer>(rig, "Twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->GetMesh(), block->GetMesh());
    EXPECT_EQ(twin->SharedMaterial(), block->SharedMaterial());
    // Block has shadows off and Twin has them on although both share a mesh and a material, so the
    // setting must belong to the renderer.
    EXPECT_TRUE(twin->CastShadows());

    auto* marker = Part<SpriteRenderer>(rig, "Marker");
    ASSERT_NE(marker, nullptr);
    // This also relies on the factory giving an equal result each time it is asked for a circle of
    // 64.
    EXPECT_EQ(marker->GetSprite(), SpriteFactory::Circle(64));
    ExpectColor(marker->GetColor(), Hex(0x00FF00));
    EXPECT_TRUE(marker->FlipX());
    EXPECT_FALSE(marker->FlipY());
    EXPECT_TRUE(marker->Billboard());

    auto* label = Part<TextMesh>(rig, "Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "+1");
    ExpectColor(label->GetColor(), Hex(0xFFFF00));
    EXPECT_EQ(label->FontSize(), 48);
    EXPECT_TRUE(label->Bold());
    EXPECT_FLOAT_EQ(label->CharacterSize(), 0.5f);
    EXPECT_EQ(label->Anchor(), TextAnchor::LowerCenter);
    EXPECT_EQ(label->Alignment(), TextAlignment::Left);

    auto* sparks = Part<ParticleSystem>(rig, "Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->PlayOnAwake());
    EXPECT_FALSE(sparks->Emitting()); // read before Awake, which would otherwise have started it
    EXPECT_FLOAT_EQ(sparks->EmissionRate(), 30.0f);
    EXPECT_FLOAT_EQ(sparks->ConeAngle(), 45.0f);
    EXPECT_EQ(sparks->MaxParticles(), 100);
    EXPECT_FLOAT_EQ(sparks->StartLifetime(), 0.5f);
    EXPECT_FLOAT_EQ(sparks->StartSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(sparks->StartSize(), 0.2f);
    EXPECT_FLOAT_EQ(sparks->EndSizeScale(), 0.0f);
    ExpectColor(sparks->StartColor(), Hex(0xFFD000));
    // The end colour has alpha 0, so alpha has to be read from the template along with red, green
    // and blue.
    ExpectColor(sparks->EndColor(), Hex(0xFF0000, 0.0f));
    EXPECT_FLOAT_EQ(sparks->GravityModifier(), 1.0f);
    EXPECT_EQ(sparks->GetSprite(), SpriteFactory::SoftDot(32));

    auto* trail = Part<TrailRenderer>(rig, "Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->Time(), 0.75f);
    EXPECT_FLOAT_EQ(trail->StartWidth(), 0.4f);
    EXPECT_FLOAT_EQ(trail->EndWidth(), 0.1f);
    ExpectColor(trail->StartColor(), Color::White());
    ExpectColor(trail->EndColor(), Hex(0xFFFFFF, 0.0f));
    EXPECT_FALSE(trail->Emitting());
    EXPECT_FLOAT_EQ(trail->MinVertexDistance(), 0.2f);

    auto* horn = Part<AudioSource>(rig, "Horn");
    ASSERT_NE(horn, nullptr);
    ASSERT_NE(horn->Clip(), nullptr);
    EXPECT_EQ(horn->Clip()->Name(), "siren");
    EXPECT_FLOAT_EQ(horn->Volume(), 0.5f);
    EXPECT_TRUE(horn->Loop());
    EXPECT_EQ(horn->Bus(), AudioBus::Music);
}

// A wrong clip name costs only the sound: the object and its AudioSource are still created, the
// clip is null and a warning names what was asked for.
TEST_F(AssetsRender, AnUnknownClipNameIsAMissingSound)
{
    GameObject* horn = Instantiate("Assets/UnknownClip");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->GetComponent<AudioSource>()->Clip(), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "Audio: no clip named \"kazoo\""));
}

TEST_F(AssetsRender, EachMeshKindBuildsItsShapeFromItsOwnFields)
{
    struct Case {
        MeshShape shape;
        Vector3 boundsSize;
        int vertices; // of the Mesh factory call the kind stands for
    };
    // Expected sizes follow from each kind's own fields: a cylinder of radius 1 and height 3 spans
    // 2 x 3 x 2, and a sphere of radius 2 spans 4 each way, whatever its height field says. The
    // 99s sit in fields that a plane or a quad does not use, so they would show up in the bounds
    // if they were read by mistake.
    const std::vector<Case> cases = {
        {{MeshKind::Box, {2, 3, 4}}, {2, 3, 4}, Mesh::Box({2, 3, 4})->VertexCount()},
        {{MeshKind::Cylinder, {}, 1.0f, 3.0f, 8}, {2, 3, 2}, Mesh::Cylinder(1.0f, 3.0f, 8)->VertexCount()},
        {{MeshKind::Cone, {}, 0.5f, 2.0f, 12}, {1, 2, 1}, Mesh::Cone(0.5f, 2.0f, 12)->VertexCount()},
        {{MeshKind::Sphere, {}, 2.0f, 1.0f, 16, 8}, {4, 4, 4}, Mesh::Sphere(2.0f, 16, 8)->VertexCount()},
        {{MeshKind::Plane, {6, 99, 8}, 0.5f, 1.0f, 24, 16, 3}, {6, 0, 8}, Mesh::Plane(6, 8, 3)->VertexCount()},
        {{MeshKind::Quad, {3, 2, 99}}, {3, 2, 0}, Mesh::Quad(3, 2)->VertexCount()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape.kind));
        MeshPtr mesh = c.shape.Make();
        ASSERT_NE(mesh, nullptr);
        const Vector3 size = mesh->LocalBounds().Size();
        EXPECT_NEAR(size.x, c.boundsSize.x, 1e-3f);
        EXPECT_NEAR(size.y, c.boundsSize.y, 1e-3f);
        EXPECT_NEAR(size.z, c.boundsSize.z, 1e-3f);
        // Bounds alone would not notice ignored segments, rings or subdivisions; the vertex count
        // does.
        EXPECT_EQ(mesh->VertexCount(), c.vertices);
        // The description can be recovered from a finished mesh, and must equal the one it was
        // made from.
        EXPECT_EQ(MeshShape::Of(mesh), c.shape);
    }
    // A default shape stands for no mesh at all, which is different from a shape that is refused.
    EXPECT_EQ(MeshShape{}.Make(), nullptr);
}

TEST_F(AssetsRender, EqualShapesShareOneMeshAndABadOneIsRefusedEveryTime)
{
    MeshShape wedge{MeshKind::Extrusion, {0.5f, 1, 1}};
    wedge.points = {{0, 0}, {1, 0}, {0, 1}};
    MeshShape stale = wedge; // the same outline, with a leftover past its end
    // The outline has three points, so index 3 is the first slot past its end; equality must not
    // look at it.
    stale.points.points[3] = {7, 7};
    EXPECT_EQ(stale, wedge);
    const MeshPtr made = wedge.Make();
    ASSERT_NE(made, nullptr);
    // Looking up a shared mesh has to agree with equality: if the leftover slot counted, equal
    // shapes would get separate meshes.
    EXPECT_EQ(stale.Make(), made);
    // With a count of 4 the point (7, 7) joins the outline, so the shape is no longer the wedge
    // and must not be given its mesh.
    stale.points.count = 4; // now the leftover is a point of the outline
    EXPECT_NE(stale.Make(), made);

    // Capturing starts only here, so the entries counted below come from the two refused attempts
    // alone.
    engine::ScopedLogCapture log;
    MeshShape tooFine{MeshKind::Sphere};
    tooFine.segments = 5000;
    // The second attempt matters: if the first failure were remembered as a plain null, the repeat
    // would return null without logging, and there would be one entry instead of two.
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(tooFine.Make(), nullptr);
    ASSERT_EQ(log->Entries().size(), 2u);
    EXPECT_NE(log->Entries()[1].message.find("segments 5000 is out of range"), std::string::npos);
}

TEST_F(AssetsRender, DescriptionsReadBackThroughTheRegistryAndRefuseBadValues)
{
    GameObject* rig = Instantiate("Assets/Rig");
    ASSERT_NE(rig, nullptr);
    auto* block = Part<MeshRenderer>(rig, "Block");
    const TypeInfo* type = TypeOf<MeshRenderer>();
    // Properties work on a type-erased Instance, so the renderer is wrapped once and used for each
    // Get and Set on it below.
    Instance instance = type->FromObject(block);

    Value mesh = type->FindProperty("Mesh")->Get(instance);
    const StructValue* shape = mesh.Get<StructValue>();
    ASSERT_NE(shape, nullptr);
    // The static_cast below checks nothing at run time, so the stored type has to be confirmed
    // before the data is read as a MeshShape.
    ASSERT_EQ(shape->type, TypeOf<MeshShape>());
    EXPECT_EQ(*static_cast<const MeshShape*>(shape->data.get()), (MeshShape{MeshKind::Box, {2, 1, 4}}));

    Value material = type->FindProperty("Material")->Get(instance);
    const StructValue* desc = material.Get<StructValue>();
    ASSERT_NE(desc, nullptr);
    const auto* read = static_cast<const MaterialDesc*>(desc->data.get());
    // Only the float that the template declares comes back, with no entries for other shader
    // properties.
    EXPECT_EQ(read->floats, (std::vector<MaterialFloat>{{"_Glossiness", 0.25f}}));

    // Data binding and the inspector set through Values: a bad description is refused, and the
    // renderer keeps what it had.
    const MeshPtr before = block->GetMesh();
    MeshShape tooFine{MeshKind::Sphere};
    tooFine.segments = 5000;
    // Set reports the refusal through its result, so a caller can tell it from a successful
    // change.
    EXPECT_FALSE(type->FindProperty("Mesh")->Set(instance, Codec<MeshShape>::ToValue(tooFine)));
    EXPECT_EQ(block->GetMesh(), before);
    // An empty shape and a refused one both make a null mesh, yet Set must treat them differently:
    // the empty one succeeds and clears the mesh, the refused one leaves the old mesh in place.
    EXPECT_TRUE(type->FindProperty("Mesh")->Set(instance, Codec<MeshShape>::ToValue(MeshShape{})));
    EXPECT_EQ(block->GetMesh(), nullptr);

    auto* marker = Part<SpriteRenderer>(rig, "Marker");
    Value sprite = TypeOf<SpriteRenderer>()->FindProperty("Sprite")->Get(TypeOf<SpriteRenderer>()->FromObject(marker));
    ASSERT_NE(sprite.Get<StructValue>(), nullptr);
    // The sprite reads back as the kind and size it was made from, matching the circle of 64 that
    // the template test expects on the same marker.
    const auto* circle = static_cast<const SpriteShape*>(sprite.Get<StructValue>()->data.get());
    EXPECT_EQ(circle->kind, SpriteKind::Circle);
    EXPECT_EQ(circle->size, 64);
}

} // namespace
