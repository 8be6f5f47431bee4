/*
 * Registers the canvas with the UI system while it is enabled, and fits its rectangle to the
 * screen. FitToScreen asks ScaleFactor for the scale, writes it to the transform, sizes the
 * rectangle and then runs the layout. Both find the neighbouring components through the cache that
 * RefreshParts keeps.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() { RectTransform::Ensure(GetGameObject()); }

void Canvas::OnEnable()
{
    // One counter serves all canvases, so enabling a canvas again gives it a higher number than
    // those enabled before.
    static std::uint64_t lastSequence = 0;
    enableSequence = ++lastSequence;
    if (UiSystem* system = UiSystem::Current()) system->AddCanvas(this);
}

void Canvas::OnDisable()
{
    if (UiSystem* system = UiSystem::Existing()) system->RemoveCanvas(this);
}

void Canvas::RefreshParts() const
{
    const std::size_t count = GetGameObject()->Components().size();
    // A scaler reference that went empty while hadScaler is true forces a new lookup even at an
    // equal count.
    if (count == seenComponents && rectTransform && (scaler || !hadScaler)) return;
    seenComponents = count;
    rectTransform = GetGameObject()->GetComponent<RectTransform>();
    scaler = GetGameObject()->GetComponent<CanvasScaler>();
    hadScaler = static_cast<bool>(scaler);
}

RectTransform* Canvas::GetRectTransform() const
{
    RefreshParts();
    return rectTransform.Get();
}

bool Canvas::IsRoot() const
{
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const Transform* transform)
{
    Canvas* found = nullptr;
    // The walk goes on past the first canvas, so the last one found is the top-most.
    for (const Transform* t = transform; t; t = t->Parent())
        if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) found = canvas;
    return found;
}

float Canvas::ScaleFactor() const
{
    if (!IsRoot()) {
        Canvas* root = RootOf(GetTransform());
        return root ? root->ScaleFactor() : 1.0f;
    }
    RefreshParts();
    const float scale = scaler ? scaler->ScaleFactor() : 1.0f;
    // FitToScreen divides by this value, so a scale of zero or less becomes 1.
    return scale > 0.0f ? scale : 1.0f;
}

void Canvas::FitToScreen()
{
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const float scale = ScaleFactor();
    if (Screen::Width() == fittedWidth && Screen::Height() == fittedHeight && scale == fittedScale) return;
    fittedWidth = Screen::Width();
    fittedHeight = Screen::Height();
    fittedScale = scale;
    const float width = static_cast<float>(fittedWidth);
    const float height = static_cast<float>(fittedHeight);
    Transform* t = GetTransform();
    const Vector3 localScale = t->LocalScale();
    if (localScale.x != scale || localScale.y != scale || localScale.z != 1.0f) t->SetLocalScale({scale, scale, 1.0f});
    // A 2160 by 3840 screen at scale 2 gives a rectangle of 1080 by 1920 units and the screen's
    // middle, (1080, 1920).
    rt->FitAsRoot({width / scale, height / scale}, {width * 0.5f, height * 0.5f});
    rt->UpdateLayout();
}

} // namespace engine
