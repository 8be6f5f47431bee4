// Warming the driver's programs: which draw states a scene needs, and that warming changes no
// picture (the rendered check needs a display, e.g. under xvfb-run, and skips without one).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace engine::gl;

namespace {

// Size and filtering are parameters because both can change the draw state.
TexturePtr MakeTexture(int width, int height, bool linear)
{
    auto texture = std::make_shared<Texture>("t", width, height);
    texture->filterLinear = linear;
    return texture;
}

// Makes a unit box that accepts shadows, so a test that expects no shadow features has to switch
// something off or use a shader that ignores them.
DrawItem Item(ShaderKind shader, Color color = Color::White())
{
    DrawItem item;
    item.mesh = Mesh::Box({1, 1, 1});
    item.surface.shader = shader;
    item.surface.color = color;
    item.receiveShadows = true;
    return item;
}

// Keeps the shadows a light asks for apart from whether its map was drawn, because shadow features
// need both.
LightView Sun(LightShadows shadows, bool mapDrawn)
{
    LightView light;
    light.present = true;
    light.shadows = shadows;
    light.shadowMap = mapDrawn;
    return light;
}

// Changes one property of a draw at a time and compares the whole state that comes out. The items
// are built first and the table then pairs them with a light and a fog setting, so one item can
// serve several rows.
TEST(MeshDrawStates, FollowTheSurfaceTheLightAndTheFog)
{
    DrawItem lit = Item(ShaderKind::Lit);
    DrawItem glossy = Item(ShaderKind::Lit);
    glossy.surface.glossiness = 0.5f;
    DrawItem shaded = Item(ShaderKind::Lit);
    shaded.receiveShadows = false;
    DrawItem faded = Item(ShaderKind::Lit);
    // Fading leaves the shader kind as Lit, yet the expected state turns blending on.
    faded.surface.fade = 0.5f;
    DrawItem sprite = Item(ShaderKind::Transparent);
    sprite.surface.texture = MakeTexture(64, 20, true);
    sprite.twoSided = true;
    DrawItem odd = Item(ShaderKind::Unlit);
    odd.surface.texture = MakeTexture(48, 20, false);
    DrawItem empty = Item(ShaderKind::Unlit);
    empty.surface.texture = std::make_shared<Texture>(); // no pixels: drawn with white

    struct Case {
        std::string what;
        // A reference, so the items declared above must outlive the table.
        const DrawItem& item;
        LightView light;
        bool fog;
        MeshDrawState expected;
    };
    // Soft appears only together with Shadows: asking for soft shadows with no map drawn leaves
    // plain Lit. The two textured draws get no shadow features although their light has a map,
    // because they are not lit. The last flag is false for the sprite's 64 by 20 texture and true
    // for the 32 by 32 one in the next test, so texture size is part of the state.
    const Case cases[] = {
        {"lit, soft shadows", lit, Sun(LightShadows::Soft, true), false, {Lit | Shadows | Soft}},
        {"lit, hard shadows, fog", lit, Sun(LightShadows::Hard, true), true, {Lit | Shadows | Fog}},
        {"shadows asked for but no map drawn", lit, Sun(LightShadows::Soft, false), false, {Lit}},
        {"no sun", lit, LightView{}, false, {Lit}},
        {"receives none", shaded, Sun(LightShadows::Soft, true), false, {Lit}},
        {"glossy", glossy, Sun(LightShadows::None, false), false, {Lit | Gloss}},
        {"faded draws blended", faded, Sun(LightShadows::Hard, true), false, {Lit | Shadows, true}},
        {"transparent sprite",
         sprite,
         Sun(LightShadows::Soft, true),
         true,
         {Fog | Textured, true, true, true, true, false}},
        {"nearest, odd sizes",
         odd,
         Sun(LightShadows::Soft, true),
         false,
         {Textured, false, false, false, false, false}},
        {"texture without pixels", empty, Sun(LightShadows::Soft, true), false, {0}},
    };
    for (const Case& c : cases) {
        const MeshDrawState state = MeshDrawStateOf(c.item, c.light, c.fog);
        // Features are compared first so that a failure shows their bits; the full comparison then
        // covers the flags as well.
        EXPECT_EQ(state.features, c.expected.features) << c.what;
        EXPECT_TRUE(state == c.expected) << c.what;
    }
}

// Collects the states of 25 draws in a set, which keeps one of each, and expects four. This is why
// warming costs little: the count grows with kinds of draw, not with objects.
TEST(MeshDrawStates, ASceneNeedsOneStatePerDistinctKindOfDraw)
{
    // Twenty cars of four colours, the ground, two glossy lamps, a fading car and a smoke sprite.
    DrawQueue scene;
    const Color colors[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
    // Colour is not part of the state, so these twenty cars and the grey ground below share a
    // single one.
    for (int i = 0; i < 20; ++i) scene.push_back(Item(ShaderKind::Lit, colors[i % 4]));
    scene.push_back(Item(ShaderKind::Lit, Color(0.3f, 0.3f, 0.3f)));
    for (int i = 0; i < 2; ++i) {
        scene.push_back(Item(ShaderKind::Lit));
        scene.back().surface.glossiness = 0.8f;
    }
    // An alpha of 0.5 is enough to make a Lit draw blended, just as a fade is. The features match
    // the opaque cars, but the blend flag makes it a separate state.
    scene.push_back(Item(ShaderKind::Lit, Color(1, 0, 0, 0.5f)));
    scene.push_back(Item(ShaderKind::Transparent));
    scene.back().surface.texture = MakeTexture(32, 32, true);
    scene.back().twoSided = true;

    std::set<MeshDrawState> states;
    // The set orders states with their less-than operator, so a member that operator ignored would
    // make two different states count as one.
    for (const DrawItem& item : scene) states.insert(MeshDrawStateOf(item, Sun(LightShadows::Soft, true), false));
    const std::set<MeshDrawState> expected = {
        {Lit | Shadows | Soft},
        {Lit | Shadows | Soft | Gloss},
        {Lit | Shadows | Soft, true},
        {Textured, true, true, true, true, true},
    };
    EXPECT_EQ(states, expected);
}

// Runs only where something can really be drawn, since it compares pixels.
class RenderedWarmTest : public testsupport::DrawingTest<> {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // A skip in the base class returns only from the base SetUp, so it has to be checked here
        // before going on. The settings are then reset so that values left by an earlier test
        // cannot change the picture.
        if (IsSkipped()) return;
        RenderSettings::Reset();
    }
};

// Takes a picture, adds two renderers that the camera cannot see but whose states are new, draws
// one more frame and expects the same bytes. Any difference must then come from the warming draws.
TEST_F(RenderedWarmTest, WarmingNewRenderersLeavesThePictureAsItWas)
{
    auto target = std::make_shared<RenderTexture>(80, 96);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->GetTransform()->SetPosition({0, 1, -6});
    Camera* cam = camObject->AddComponent<Camera>();
    cam->SetSkyGradient(Color(0.2f, 0.4f, 0.8f), Color(0.9f, 0.9f, 0.9f));
    cam->SetTargetTexture(target);
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({40, 20, 0});
    // The light comes in at a slant, so the picture includes a shadow and depends on the shadow
    // state being right.
    sun->AddComponent<Light>()->SetShadows(LightShadows::Soft);
    const auto red = Material::Create(ShaderKind::Lit, Color(0.8f, 0.1f, 0.1f));
    GameObject* box = GameObject::Create("Box");
    auto* boxRenderer = box->AddComponent<MeshRenderer>();
    boxRenderer->SetMesh(Mesh::Box({2, 2, 2}));
    boxRenderer->SetSharedMaterial(red);
    GameObject* ground = GameObject::Create("Ground");
    // The box is 2 high around the origin, so its underside at y -1 rests on this plane.
    ground->GetTransform()->SetPosition({0, -1, 0});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetMesh(Mesh::Plane(20, 20));
    groundRenderer->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.6f, 0.6f, 0.6f)));
    // The scene's own states have been drawn before the first picture is taken, so the later frame
    // has only the added ones to warm.
    Frames(2);
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(target->ReadPixels(before));

    // Behind the camera, with states not drawn yet: one of them uses the box's program, which the
    // warming draw leaves with a view of its own.
    GameObject* faded = GameObject::Create("Faded");
    // The camera is at z -6 and looks along positive z, which puts this box 14 units behind it.
    faded->GetTransform()->SetPosition({0, 0, -20});
    auto* fadedRenderer = faded->AddComponent<MeshRenderer>();
    fadedRenderer->SetMesh(Mesh::Box({1, 1, 1}));
    fadedRenderer->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.8f, 0.1f, 0.1f, 0.5f)));
    GameObject* glossy = GameObject::Create("Glossy");
    glossy->GetTransform()->SetPosition({2, 0, -20});
    auto* glossyRenderer = glossy->AddComponent<MeshRenderer>();
    glossyRenderer->SetMesh(Mesh::Sphere(1.0f));
    auto shiny = Material::Create(ShaderKind::Lit, Color(0.2f, 0.8f, 0.2f));
    // Glossiness above zero adds a feature that neither the box nor the ground uses.
    shiny->SetFloat("_Glossiness", 0.7f);
    glossyRenderer->SetSharedMaterial(shiny);
    // Exactly one frame: a second would draw the scene again and could hide damage done in the one
    // that warmed.
    Frames(1);
    // Both must be out of view, or the pictures could differ simply because the new objects were
    // drawn.
    EXPECT_FALSE(fadedRenderer->IsVisible());
    EXPECT_FALSE(glossyRenderer->IsVisible());
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(target->ReadPixels(after));
    EXPECT_TRUE(before == after) << "the frame that warmed new states looks different";
}

} // namespace
