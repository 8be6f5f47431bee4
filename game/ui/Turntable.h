#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/resources/TemplateRef.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
} // namespace engine
class Car;

/// A car model turning on a disc, filmed by a camera of its own into a render texture whose picture
/// the UI shows as a sprite. The stage stands far from the level on a layer only its camera draws.
class Turntable {
public:
    /// Layer of the stages; the game's main camera leaves it out.
    static constexpr int Layer = 20;

    /// Builds stage `slot` (stages stand apart, so no camera sees another's model) in `scene`.
    void Build(engine::Scene* scene, int slot, int width, int height);
    /// Puts the model of `car` on the disc (none: an empty disc), turned to `angle` degrees.
    void Show(const engine::TemplateRef<Car>& car, float angle = 0.0f);
    /// Films (or stops filming) the stage.
    void SetFilming(bool on);
    /// Copies what the camera drew last into the picture the UI shows.
    void TakePicture();
    /// Turns the model by `degrees`.
    void Turn(float degrees);
    /// Frees the stage and its camera.
    void Destroy();

    /// The camera's image, for an Image.
    const engine::SpritePtr& Sprite() const { return sprite; }

private:
    engine::Ref<engine::GameObject> stage;
    engine::Ref<engine::GameObject> spinner;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Camera> camera;
    engine::TexturePtr texture;
    engine::SpritePtr sprite;
    std::vector<std::uint8_t> rgb;
    float angle = 0.0f;
};
