/*
 * Fades a blur in and out by tweening one material property, and draws the camera's image through
 * that material. Awake has to run first, since the fades and the drawing use the material it
 * makes. Popup events start the fades. Both fades use the tween id made from this object, so
 * starting one kills the other and the two do not compete for the width. They run on unscaled
 * time, so game time scale does not slow them.
 */
#include "framework/ui/CameraBlur.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ScreenCapture.h"
#include "engine/tween/Tweens.h"
#include "framework/ui/PopupContainer.h"

namespace Tandem {

CameraBlur* CameraBlur::Any()
{
    return engine::Engine::HasCurrent() ? engine::Engine::Current().FindObjectOfType<CameraBlur>(true) : nullptr;
}

void CameraBlur::Awake()
{
    effectiveMat = engine::Material::Create(engine::Shader::Find(blurShader));
    effectiveMat->SetFloat(Property, 0.0f);
    SetEnabled(false);
}

void CameraBlur::Enable(float duration)
{
    SetEnabled(true);
    engine::Tweens::Kill(engine::TweenId(this));
    effectiveMat->SetFloat(Property, 0.0f);
    // The lambdas hold their own shared pointer, so the material outlives this component while a
    // tween still uses it.
    auto material = effectiveMat;
    engine::Tweens::Value([material] { return material->GetFloat(Property); },
                          [material](float v) { material->SetFloat(Property, v); }, blurWidth, duration)
        .SetUnscaled()
        .SetId(engine::TweenId(this))
        .SetTarget(this);
}

void CameraBlur::Disable(float duration)
{
    engine::Tweens::Kill(engine::TweenId(this));
    auto material = effectiveMat;
    engine::Ref<CameraBlur> self(this);
    // Starts from the current width, not from `blurWidth`, so a fade-in cut short turns back
    // without a jump.
    engine::Tweens::Value([material] { return material->GetFloat(Property); },
                          [material](float v) { material->SetFloat(Property, v); }, 0.0f, duration)
        .SetUnscaled()
        .SetId(engine::TweenId(this))
        .SetTarget(this)
        .OnComplete([self] {
            // The component may be gone when the fade ends, hence the look-up through the
            // reference.
            if (CameraBlur* blur = self.Get()) blur->SetEnabled(false);
        });
}

// Takes effect at once, but a running fade overwrites it at its next step.
void CameraBlur::UpdateBlurWidth() { effectiveMat->SetFloat(Property, blurWidth); }

void CameraBlur::OnPopupBeginShow(PopupContainer* container, Popup*)
{
    if (container && container->PopupCount() == 1) Enable(0.1f);
}

void CameraBlur::OnPopupBeginDismiss(PopupContainer* container, Popup*)
{
    if (container && container->PopupCount() == 1) Disable(0.1f);
}

void CameraBlur::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination)
{
    if (source) engine::Graphics::Blit(*source, destination, *effectiveMat);
}

REFLECT_TYPE(CameraBlur, engine::Component)
{
    type.Field("blurShader", &CameraBlur::blurShader)
        .Field("blurWidth", &CameraBlur::blurWidth)
        .Method("Enable", &CameraBlur::Enable)
        .Method("Disable", &CameraBlur::Disable)
        .Method("DoEnable", &CameraBlur::DoEnable)
        .Method("DoDisable", &CameraBlur::DoDisable)
        .Method("UpdateBlurWidth", &CameraBlur::UpdateBlurWidth)
        .Method("OnPopupBeginShow", &CameraBlur::OnPopupBeginShow)
        .Method("OnPopupBeginDismiss", &CameraBlur::OnPopupBeginDismiss);
}

} // namespace Tandem
