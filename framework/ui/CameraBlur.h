#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Tandem {

class PopupContainer;
class Popup;

/// Blurs what its camera renders while enabled: every frame goes through `effectiveMat` (all of
/// its shader's passes) to the screen. "_Width" sets the blur radius in pixels; it fades in
/// behind the first popup and out behind the last one.
class CameraBlur : public engine::Component {
public:
    const char* TypeName() const override { return "CameraBlur"; }
    static constexpr const char* Property = "_Width";

    /// The shader asset the material is made from (a separable Gaussian by default).
    std::string blurShader = "Shaders/Blur";
    float blurWidth = 4.0f;

    /// Any blur of the loaded scenes, or none.
    static CameraBlur* Any();
    const std::shared_ptr<engine::Material>& EffectiveMaterial() const { return effectiveMat; }

    void Enable(float duration);
    void Disable(float duration);
    void DoEnable() { Enable(0.1f); }
    void DoDisable() { Disable(0.1f); }
    void UpdateBlurWidth();
    void OnPopupBeginShow(PopupContainer* container, Popup* popup);
    void OnPopupBeginDismiss(PopupContainer* container, Popup* popup);

    void Awake() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

private:
    std::shared_ptr<engine::Material> effectiveMat;
};

} // namespace Tandem
