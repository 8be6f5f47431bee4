#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class SpriteRenderer;

/// Tween shortcuts for what the renderer draws. Each tween targets what it changes (KillTarget with
/// the camera, renderer or material stops it) and stops silently when a target object is destroyed.
/// Colour tweens change all four channels; fades change only the alpha.
class RenderTweens {
public:
    /// The camera's vertical field of view, in degrees.
    static Tween FieldOfView(Camera* camera, float to, float duration);

    /// A colour of a shared material: every renderer drawing with it changes. The tween holds the
    /// material until it ends.
    static Tween MaterialColor(std::shared_ptr<Material> material, Color to, float duration,
                               const std::string& property = "_Color");
    static Tween MaterialFade(std::shared_ptr<Material> material, float alpha, float duration,
                              const std::string& property = "_Color");

    /// One renderer's colour through its property block, changed in place each frame (the block is
    /// never copied). Starts from the block's value, or the material's when the block has none.
    static Tween BlockColor(MeshRenderer* renderer, Color to, float duration, const std::string& property = "_Color");
    static Tween BlockFade(MeshRenderer* renderer, float alpha, float duration, const std::string& property = "_Color");

    static Tween SpriteColor(SpriteRenderer* sprite, Color to, float duration);
    static Tween SpriteFade(SpriteRenderer* sprite, float alpha, float duration);
};

} // namespace engine
