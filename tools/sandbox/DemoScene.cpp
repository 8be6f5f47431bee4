/*
 * Builds a small test scene in code: BuildWorld makes the camera, light, fog and boxes, and
 * BuildInterface makes a canvas with a label, a button and a dial. After that the scene runs by
 * itself through physics, the button's listener and the RadialSpinner component. Nothing checks
 * for an earlier build, so a second call adds a second set of objects.
 */
#include "tools/sandbox/DemoScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteFactory.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

/// Fills an image round from a quarter to full, once every three seconds.
class RadialSpinner : public Component {
public:
    // Must be set before the first Update, which uses it unchecked; BuildInterface does so right
    // after adding the component.
    Image* image = nullptr;
    void Update() override
    {
        // Subtracting the whole part leaves the position within the current turn. At 7.5 seconds t
        // is 2.5, the fraction 0.5 and the fill 0.25 + 0.75 × 0.5 = 0.625; at 9 seconds it drops
        // back to 0.25.
        float t = static_cast<float>(Time::TimeSinceStart()) / 3.0f;
        image->SetFillAmount(0.25f + 0.75f * (t - static_cast<float>(static_cast<int>(t))));
    }
};

// The mesh and the collider get the same size, so what is seen is what is hit. With `solid` false
// the box is only visible and bodies pass through it. The object is returned so the caller can add
// more to it.
GameObject* Box(const std::string& name, Vector3 position, Vector3 size, Color color, bool solid = true)
{
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetMesh(Mesh::Box(size));
    renderer->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    if (solid) go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

void BuildWorld()
{
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform()->SetPosition({0, 7, -11});
    cameraObject->GetTransform()->LookAt(Vector3{0, 0.5f, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(50);
    camera->SetSkyGradient(Color(0.36f, 0.62f, 0.93f), Color(0.85f, 0.92f, 0.98f));

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetRotation(Quaternion::Euler(50, -30, 0));
    auto* light = sun->AddComponent<Light>();
    light->SetIntensity(1.1f);
    light->SetShadows(LightShadows::Soft);
    RenderSettings::SetFog(true);
    // Matches the second sky gradient colour, so distant things fade into the sky. Fog starts at
    // 25, while the floor's far corners are about 20.5 from the camera, so the floor itself stays
    // clear.
    RenderSettings::SetFogColor(Color(0.85f, 0.92f, 0.98f));
    RenderSettings::SetFogStartDistance(25);
    RenderSettings::SetFogEndDistance(60);

    // Centred at -0.25 and 0.5 thick, the floor has its top at y = 0. The next three boxes sit on
    // it because each centre is at half the box's height, such as 0.75 for the 1.5 blue one.
    Box("Floor", {0, -0.25f, 0}, {14, 0.5f, 14}, Color(0.42f, 0.68f, 0.38f));
    Box("Red box", {-2.5f, 0.5f, 0}, {1, 1, 1}, Color(0.9f, 0.25f, 0.2f));
    Box("Blue box", {0, 0.75f, 1.5f}, {1.5f, 1.5f, 1.5f}, Color(0.2f, 0.45f, 0.9f));
    Box("Yellow box", {2.5f, 0.4f, -0.5f}, {0.8f, 0.8f, 0.8f}, Color(0.95f, 0.8f, 0.2f));
    // Starts above the blue box, whose footprint covers x -0.75 to 0.75 and z 0.75 to 2.25, and is
    // tilted so that it tumbles on landing. It alone gets a Rigidbody; the other boxes stay put as
    // plain colliders.
    GameObject* faller = Box("Falling box", {0.2f, 6, 1.2f}, {0.8f, 0.8f, 0.8f}, Color(0.95f, 0.55f, 0.15f));
    faller->GetTransform()->SetRotation(Quaternion::Euler(20, 30, 10));
    faller->AddComponent<Rigidbody>()->SetMass(1);
}

void BuildInterface()
{
    RectTransform* root = RectTransform::Create("Canvas");
    root->GetGameObject()->AddComponent<Canvas>();
    root->GetGameObject()->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);

    RectTransform* labelRect = RectTransform::Create("Label", root);
    // Anchor and pivot are both the top centre, so the -80 below is the gap between the screen's
    // top edge and the label. The button does the same from the bottom edge with 140.
    labelRect->SetAnchors({0.5f, 1}, {0.5f, 1});
    labelRect->SetPivot({0.5f, 1});
    labelRect->SetSizeDelta({900, 120});
    labelRect->SetAnchoredPosition({0, -80});
    auto* label = labelRect->GetGameObject()->AddComponent<Text>();
    label->SetText("Lane Dash engine");
    label->SetFontSize(64);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(Color::White());
    label->SetOutlineColor(Color(0, 0, 0, 0.6f));
    label->SetOutlineWidth(2);
    label->SetRaycastTarget(false);

    RectTransform* buttonRect = RectTransform::Create("Button", root);
    buttonRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    buttonRect->SetPivot({0.5f, 0});
    buttonRect->SetSizeDelta({520, 150});
    buttonRect->SetAnchoredPosition({0, 140});
    auto* buttonImage = buttonRect->GetGameObject()->AddComponent<Image>();
    buttonImage->SetSprite(SpriteFactory::RoundedRect(128, 64, 24));
    // Slicing keeps the rounded corners in shape while the 128 by 64 sprite is stretched to 520 by
    // 150.
    buttonImage->SetType(ImageType::Sliced);
    buttonImage->SetColor(Color(0.98f, 0.45f, 0.2f));
    auto* button = buttonRect->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(buttonImage);

    RectTransform* captionRect = RectTransform::Create("Caption", buttonRect);
    // Anchored to all four corners of the button, so the caption follows its size and stays
    // centred.
    captionRect->SetStretch({0, 0}, {1, 1});
    auto* caption = captionRect->GetGameObject()->AddComponent<Text>();
    caption->SetText("TAP ME");
    caption->SetFontSize(56);
    caption->SetBold(true);
    caption->SetAlignment(TextAnchor::MiddleCenter);
    caption->SetColor(Color::White());
    // The caption covers the button, so it must not take the taps meant for the button underneath.
    caption->SetRaycastTarget(false);

    // The counter lives on the heap because the listener outlives this function, and copies of the
    // listener share the one count.
    auto taps = std::make_shared<int>(0);
    Ref<Text> labelRef(label);
    button->onClick.AddListener([labelRef, taps] {
        int count = ++*taps;
        // The label is tested first because it may be gone by the time of a tap; the count goes up
        // either way. The first tap reads "Tapped 1 time", the second "Tapped 2 times".
        if (labelRef) labelRef->SetText("Tapped " + std::to_string(count) + (count == 1 ? " time" : " times"));
    });

    RectTransform* dialRect = RectTransform::Create("Dial", root);
    dialRect->SetAnchors({1, 1}, {1, 1});
    // Pivot and anchor share the top right corner, so the offset below puts the dial 60 in from
    // the right and 240 down.
    dialRect->SetPivot({1, 1});
    dialRect->SetSizeDelta({180, 180});
    dialRect->SetAnchoredPosition({-60, -240});
    auto* dial = dialRect->GetGameObject()->AddComponent<Image>();
    dial->SetSprite(SpriteFactory::Circle(128));
    dial->SetType(ImageType::Filled);
    dial->SetFillMethod(FillMethod::Radial360);
    // A starting value only: the spinner overwrites it on its first Update.
    dial->SetFillAmount(0.7f);
    dial->SetColor(Color(1, 1, 1, 0.9f));
    dialRect->GetGameObject()->AddComponent<RadialSpinner>()->image = dial;
}

} // namespace

void BuildDemoScene()
{
    BuildWorld();
    BuildInterface();
}
