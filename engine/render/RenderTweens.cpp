/*
 * Builds each tween from two lambdas, one reading the current value and one writing the next, and
 * hands them to Tweens with an end value and a duration. A builder checks its target first and
 * returns a default Tween when it is null, so the caller still gets an object back. The target's
 * address then becomes the tween's key. Camera, renderer and sprite lambdas capture plain
 * pointers, while the material ones share ownership.
 */
#include "engine/render/RenderTweens.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Tests for null only; `what` just names the missing target in the warning.
template <typename T> bool Usable(const T* target, const char* what)
{
    if (target) return true;
    Log::Warning(std::string("Tween: no ") + what + " to tween");
    return false;
}

/// The block's colour, or the material's while the block has none of that name.
Color BlockColorOf(MeshRenderer* r, const std::string& property)
{
    // Looked up on every call, so once a tween has written to the block, later reads come from the
    // block and no longer from the material.
    if (r->PropertyBlock().HasColor(property)) return r->PropertyBlock().GetColor(property);
    // White stands in when the renderer has no shared material, so the getter has a colour to give
    // in every case.
    return r->SharedMaterial() ? r->SharedMaterial()->GetColor(property) : Color::White();
}

} // namespace

Tween RenderTweens::FieldOfView(Camera* camera, float to, float duration)
{
    if (!Usable(camera, "camera")) return Tween();
    return Tweens::Value([camera] { return camera->FieldOfView(); }, [camera](float v) { camera->SetFieldOfView(v); },
                         to, duration)
        .SetTarget(camera);
}

Tween RenderTweens::MaterialColor(std::shared_ptr<Material> material, Color to, float duration,
                                  const std::string& property)
{
    if (!Usable(material.get(), "material")) return Tween();
    // The key is the bare address. The lambdas below hold copies of the shared pointer, so that
    // address stays this material's for as long as they exist.
    const void* key = material.get();
    return Tweens::Value([material, property] { return material->GetColor(property); },
                         [material, property](Color c) { material->SetColor(property, c); }, to, duration)
        .SetTarget(key);
}

Tween RenderTweens::MaterialFade(std::shared_ptr<Material> material, float alpha, float duration,
                                 const std::string& property)
{
    if (!Usable(material.get(), "material")) return Tween();
    const void* key = material.get();
    return Tweens::Fade([material, property] { return material->GetColor(property); },
                        [material, property](Color c) { material->SetColor(property, c); }, alpha, duration)
        .SetTarget(key);
}

Tween RenderTweens::BlockColor(MeshRenderer* renderer, Color to, float duration, const std::string& property)
{
    if (!Usable(renderer, "renderer")) return Tween();
    // Reading may fall back to the material, but writing goes to the block alone, so other
    // renderers sharing the material keep their colour.
    return Tweens::Value([renderer, property] { return BlockColorOf(renderer, property); },
                         [renderer, property](Color c) { renderer->PropertyBlock().SetColor(property, c); }, to,
                         duration)
        .SetTarget(renderer);
}

Tween RenderTweens::BlockFade(MeshRenderer* renderer, float alpha, float duration, const std::string& property)
{
    if (!Usable(renderer, "renderer")) return Tween();
    // With an opaque red material and no block colour, a fade to 0 leaves red with alpha 0 in the
    // block and the material still opaque.
    return Tweens::Fade([renderer, property] { return BlockColorOf(renderer, property); },
                        [renderer, property](Color c) { renderer->PropertyBlock().SetColor(property, c); }, alpha,
                        duration)
        .SetTarget(renderer);
}

Tween RenderTweens::SpriteColor(SpriteRenderer* sprite, Color to, float duration)
{
    if (!Usable(sprite, "sprite renderer")) return Tween();
    return Tweens::Value([sprite] { return sprite->GetColor(); }, [sprite](Color c) { sprite->SetColor(c); }, to,
                         duration)
        .SetTarget(sprite);
}

Tween RenderTweens::SpriteFade(SpriteRenderer* sprite, float alpha, float duration)
{
    if (!Usable(sprite, "sprite renderer")) return Tween();
    // The whole colour is read and written back, though only an alpha is given as the end value.
    return Tweens::Fade([sprite] { return sprite->GetColor(); }, [sprite](Color c) { sprite->SetColor(c); }, alpha,
                        duration)
        .SetTarget(sprite);
}

} // namespace engine
