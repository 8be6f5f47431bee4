/*
 * Films a car model on a small stage and hands the picture to the UI as a sprite. Build must come
 * first: it creates the stage, the camera with its render texture, and the memory texture behind
 * the sprite. Show swaps the model under the spinner, and Turn rotates that spinner, so the disc
 * and camera stay still. Filming starts switched off; once SetFilming turns it on, each
 * TakePicture call copies the camera's latest frame into the sprite's texture. Destroy ends the
 * stage.
 */
#include "game/ui/Turntable.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Instantiate.h"

namespace {

// Stages stand below and beside the world, a long way from any level.
const engine::Vector3 FirstStage(-4000.0f, -400.0f, 0.0f);
constexpr float StageSpacing = 60.0f;
const std::string ModelTemplatePrefix = "Templates/Models/";

// Walks the whole hierarchy below the object, so parts nested at any depth get the layer too; a
// part left out would be missed by the stage camera's culling mask.
void SetLayer(engine::GameObject* object, int layer)
{
    object->SetLayer(layer);
    engine::Transform* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) SetLayer(t->GetChild(i)->GetGameObject(), layer);
}

} // namespace

void Turntable::Build(engine::Scene* scene, int slot, int width, int height)
{
    engine::GameObject* root = engine::GameObject::Create("TurntableStage", scene);
    // Slots run along x: slot 0 stands at -4000, slot 2 at -3880.
    root->GetTransform()->SetPosition(FirstStage +
                                      engine::Vector3(StageSpacing * static_cast<float>(slot), 0.0f, 0.0f));
    stage = root;

    engine::GameObject* disc = engine::GameObject::Create("Disc", scene);
    disc->GetTransform()->SetParent(root->GetTransform(), false);
    // The drop is half of the disc's 0.1 thickness, which puts its top face at the stage's zero
    // height, where the model's origin is placed.
    disc->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, -0.05f, 0.0f));
    auto* discRenderer = disc->AddComponent<engine::MeshRenderer>();
    discRenderer->SetMesh(engine::Mesh::Cylinder(0.95f, 0.1f, 48));
    discRenderer->SetSharedMaterial(
        engine::Material::Create(engine::ShaderKind::Lit, engine::Color(0.36f, 0.41f, 0.52f, 1.0f)));

    engine::GameObject* turn = engine::GameObject::Create("Spinner", scene);
    turn->GetTransform()->SetParent(root->GetTransform(), false);
    spinner = turn;

    engine::GameObject* eye = engine::GameObject::Create("TurntableCamera", scene);
    eye->GetTransform()->SetParent(root->GetTransform(), false);
    // A three-quarter view from a little above, the car filling most of the picture.
    eye->GetTransform()->SetLocalPosition(engine::Vector3(0.0f, 1.5f, -3.3f));
    eye->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(22.0f, 0.0f, 0.0f));
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->SetFieldOfView(30.0f);
    cam->SetNearClipPlane(0.1f);
    // Shorter than the 60 units between stages, so a neighbouring stage lies out of range even
    // though it shares the layer.
    cam->SetFarClipPlane(20.0f);
    // The mask holds a single bit, so this camera draws nothing but objects on the stage layer.
    cam->SetCullingMask(1u << Layer);
    cam->SetClearFlags(engine::CameraClearFlags::SkyGradient);
    cam->SetSkyGradient(engine::Color(0.33f, 0.45f, 0.72f, 1.0f), engine::Color(0.62f, 0.74f, 0.93f, 1.0f));
    // Before the main camera: the UI that shows the picture draws after both.
    cam->SetDepth(-10.0f);
    auto target = std::make_shared<engine::RenderTexture>(width, height, 24);
    cam->SetTargetTexture(target);
    camera = cam;

    // The UI draws textures from memory: the picture is read back from the camera's target.
    texture = std::make_shared<engine::Texture>("Turntable", width, height);
    auto picture = std::make_shared<engine::Sprite>();
    picture->name = "Turntable";
    picture->size = engine::Vector2(static_cast<float>(width), static_cast<float>(height));
    picture->texture = texture;
    sprite = picture;

    // Must follow the parenting above, because the walk reaches only objects already attached to
    // the root.
    SetLayer(root, Layer);
    SetFilming(false);
}

// The old model goes before anything can fail, so a missing car or model template leaves an empty
// disc and not the previous car. The angle is stored in every case, and later turns continue from
// it.
void Turntable::Show(const engine::TemplateRef<Car>& car, float degrees)
{
    if (model) engine::Object::Destroy(model.Get());
    model.Reset();
    angle = degrees;
    if (spinner) spinner->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f));
    const engine::GameObject* prototype = car.PrototypeObject();
    if (!prototype || !spinner) return;
    // The model alone, in its own colours (no physics, no driving): the model template that
    // carries the car's name.
    engine::GameObject* copy = engine::Instantiate(ModelTemplatePrefix + prototype->Name(), spinner->GetTransform());
    if (!copy) return;
    copy->GetTransform()->SetLocalPosition(engine::Vector3());
    copy->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, 0.0f));
    // The copy arrives after Build has set the layers, so it needs its own pass to be visible to
    // the stage camera.
    SetLayer(copy, Layer);
    model = copy;
}

void Turntable::SetFilming(bool on)
{
    if (camera) camera->SetEnabled(on);
}

void Turntable::TakePicture()
{
    if (!camera || !camera->Enabled() || !texture) return;
    const engine::RenderTexturePtr& target = camera->TargetTexture();
    // Nothing to read before the camera's first frame, or headless.
    if (!target || !target->GpuData() || !target->ReadPixels(rgb)) return;
    const std::size_t count = static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height);
    // The buffer must hold three bytes per pixel: a 256 by 256 picture needs 196608. A smaller one
    // leaves the old picture untouched.
    if (rgb.size() < count * 3) return;
    // Widens RGB to RGBA with full opacity: pixel 2 reads bytes 6 to 8 and writes bytes 8 to 11.
    for (std::size_t i = 0; i < count; ++i) {
        texture->Pixels()[i * 4] = rgb[i * 3];
        texture->Pixels()[i * 4 + 1] = rgb[i * 3 + 1];
        texture->Pixels()[i * 4 + 2] = rgb[i * 3 + 2];
        texture->Pixels()[i * 4 + 3] = 255;
    }
    // The pixels change in place inside the same texture object, so the version number is what
    // tells the new picture from the old.
    ++texture->version;
}

// Takes off at most one full turn per call: 350 plus 20 becomes 10.
void Turntable::Turn(float degrees)
{
    angle += degrees;
    if (angle >= 360.0f) angle -= 360.0f;
    if (spinner) spinner->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f));
}

// The disc, spinner, model and camera are children of the stage root and go with it. The texture
// and sprite are held separately, so a UI image can keep showing the last picture.
void Turntable::Destroy()
{
    if (stage) engine::Object::Destroy(stage.Get());
    stage.Reset();
}
