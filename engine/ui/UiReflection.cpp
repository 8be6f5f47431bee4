// The UI components in the reflection registry, so that templates and scenes can declare screens.
// Sprites are generated, so images name them by description (SpriteShape); TextAnchor is
// registered with the render types.
#include "engine/reflect/Reflect.h"
#include "engine/render/AssetDescriptions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAnimator.h"

namespace engine {

// Properties are set in the order an asset writes them: the offsets measure from the anchors and
// the pivot, so those come first.
REFLECT_TYPE(RectTransform, Component)
{
    // SizeDelta and AnchoredPosition are registered beside OffsetMin and OffsetMax, so one
    // rectangle can be described in either way. An asset that writes both has the later ones
    // applied on top of the earlier ones.
    type.Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("OffsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
        .Property("OffsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
}

// ScaleFactor is registered with a getter alone: it can be read through reflection but not set.
// SortOrder decides which root canvas is drawn later, and so above the others.
REFLECT_TYPE(Canvas, Component)
{
    type.Property("SortOrder", &Canvas::SortOrder, &Canvas::SetSortOrder).Property("ScaleFactor", &Canvas::ScaleFactor);
}

// These are the scaler's inputs; the scale factor itself is not among them and is read from the
// Canvas.
REFLECT_TYPE(CanvasScaler, Component)
{
    type.Property("ReferenceResolution", &CanvasScaler::ReferenceResolution, &CanvasScaler::SetReferenceResolution)
        .Property("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
}

// Alpha and BlocksRaycasts act separately: a group at alpha 0 is not drawn, yet its graphics still
// take hits until BlocksRaycasts is false. IgnoreParentGroups makes both start afresh at this
// group instead of combining with the groups above. The two setters registered as methods are the
// same functions the properties use.
REFLECT_TYPE(CanvasGroup, Component)
{
    type.Property("Alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
        .Property("Interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
        .Property("BlocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
        .Property("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups)
        .Method("SetAlpha", &CanvasGroup::SetAlpha)
        .Method("SetInteractable", &CanvasGroup::SetInteractable);
}

// It has no properties because the area it clips to is the screen rectangle of the element's own
// RectTransform. The empty registration is still needed for an asset to name the type.
REFLECT_TYPE(RectMask, Component) {}

// Registered as the base of Image and Text, which is why neither of them repeats Color or
// RaycastTarget. A graphic whose RaycastTarget is false is passed over by hit tests, so elements
// beneath it can be hit.
REFLECT_TYPE(Graphic, Component)
{
    type.Property("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("RaycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
}

// The strings are the names assets use, so renaming one breaks the assets that mention it, while
// renaming the C++ enumerator does not.
REFLECT_ENUM(ImageType)
{
    type.Value("Simple", ImageType::Simple).Value("Sliced", ImageType::Sliced).Value("Filled", ImageType::Filled);
}

// An enumerator added to the C++ type needs a line here too, or it has no name to be written by.
REFLECT_ENUM(FillMethod)
{
    type.Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial360", FillMethod::Radial360);
}

// The sprite goes through a pair of lambdas because the property's type is SpriteShape, not the
// sprite itself: reading describes the current sprite, and writing makes one from the description.
// The two directions have to agree, or an image that is read and written back would change its
// look.
REFLECT_TYPE(Image, Graphic)
{
    type.Property(
            "Sprite", [](const Image& i) { return SpriteShape::Of(i.GetSprite()); },
            [](Image& i, const SpriteShape& shape) { i.SetSprite(shape.Make()); })
        .Property("Type", &Image::Type, &Image::SetType)
        .Property("FillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
        .Property("FillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
        .Property("FillClockwise", &Image::FillClockwise, &Image::SetFillClockwise)
        .Property("FillAmount", &Image::FillAmount, &Image::SetFillAmount)
        .Property("FillCenter", &Image::FillCenter, &Image::SetFillCenter)
        .Property("PreserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect)
        .Method("SetFillAmount", &Image::SetFillAmount)
        .Method("SetNativeSize", &Image::SetNativeSize);
}

// The property named Text is the string shown, not the component. SetText is registered a second
// time as a method, so the string can also be changed by a call by name.
REFLECT_TYPE(Text, Graphic)
{
    type.Property("Text", &Text::GetText, &Text::SetText)
        .Property("FontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("Bold", &Text::Bold, &Text::SetBold)
        .Property("Alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("LineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("Wrap", &Text::Wrap, &Text::SetWrap)
        .Property("BestFit", &Text::BestFit, &Text::SetBestFit)
        .Property("BestFitMinSize", &Text::BestFitMinSize, &Text::SetBestFitMinSize)
        .Property("BestFitMaxSize", &Text::BestFitMaxSize, &Text::SetBestFitMaxSize)
        .Property("OutlineColor", &Text::OutlineColor, &Text::SetOutlineColor)
        .Property("OutlineWidth", &Text::OutlineWidth, &Text::SetOutlineWidth)
        .Method("SetText", &Text::SetText);
}

// A value type made of public fields: it is handled as a whole, as the Tints property of
// Selectable does, and has no setter that could react to a single colour changing.
REFLECT_VALUE_TYPE(SelectableTints)
{
    type.Field("normal", &SelectableTints::normal)
        .Field("highlighted", &SelectableTints::highlighted)
        .Field("pressed", &SelectableTints::pressed)
        .Field("disabled", &SelectableTints::disabled);
}

// The base of Button, Toggle and InputField, so a property added here reaches all three.
// TargetGraphic refers to another component instead of holding a value of its own.
REFLECT_TYPE(Selectable, Component)
{
    type.Property("Interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Property("TargetGraphic", &Selectable::TargetGraphic, &Selectable::SetTargetGraphic)
        .Property("Tints", &Selectable::Tints, &Selectable::SetTints)
        .Method("SetInteractable", &Selectable::SetInteractable);
}

// The event is registered as a field, so reflection works on the member itself and no setter runs.
REFLECT_TYPE(Button, Selectable) { type.Field("onClick", &Button::onClick); }

// IsOn is bound to SetIsOn, not to SetIsOnWithoutNotify, so writing the property takes the same
// path as a change made by game code.
REFLECT_TYPE(Toggle, Selectable)
{
    type.Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOn)
        .Property("Checkmark", &Toggle::Checkmark, &Toggle::SetCheckmark)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

// Like the other enums here, this one is registered just before the type whose property uses it.
REFLECT_ENUM(InputContentType)
{
    type.Value("Standard", InputContentType::Standard)
        .Value("IntegerNumber", InputContentType::IntegerNumber)
        .Value("DecimalNumber", InputContentType::DecimalNumber);
}

// Text is the field's content, while TextComponent and Placeholder are links to other objects. The
// activate and deactivate calls are methods because they are actions with no value to store.
REFLECT_TYPE(InputField, Selectable)
{
    type.Property("Text", &InputField::GetText, &InputField::SetText)
        .Property("TextComponent", &InputField::TextComponent, &InputField::SetTextComponent)
        .Property("Placeholder", &InputField::Placeholder, &InputField::SetPlaceholder)
        .Property("CharacterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit)
        .Property("ContentType", &InputField::ContentType, &InputField::SetContentType)
        .Property("CaretColor", &InputField::CaretColor, &InputField::SetCaretColor)
        .Property("CaretBlinkRate", &InputField::CaretBlinkRate, &InputField::SetCaretBlinkRate)
        .Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

// The names an asset gives for the MovementType property below.
REFLECT_ENUM(ScrollMovement)
{
    type.Value("Unrestricted", ScrollMovement::Unrestricted)
        .Value("Elastic", ScrollMovement::Elastic)
        .Value("Clamped", ScrollMovement::Clamped);
}

// Content and Viewport are links to other elements and the rest are settings, except
// NormalizedPosition, which is a position within the scroll range. StopMovement is an action, so
// it is registered as a method.
REFLECT_TYPE(ScrollRect, Component)
{
    type.Property("Content", &ScrollRect::Content, &ScrollRect::SetContent)
        .Property("Viewport", &ScrollRect::Viewport, &ScrollRect::SetViewport)
        .Property("Horizontal", &ScrollRect::Horizontal, &ScrollRect::SetHorizontal)
        .Property("Vertical", &ScrollRect::Vertical, &ScrollRect::SetVertical)
        .Property("MovementType", &ScrollRect::MovementType, &ScrollRect::SetMovementType)
        .Property("Elasticity", &ScrollRect::Elasticity, &ScrollRect::SetElasticity)
        .Property("Inertia", &ScrollRect::Inertia, &ScrollRect::SetInertia)
        .Property("DecelerationRate", &ScrollRect::DecelerationRate, &ScrollRect::SetDecelerationRate)
        .Property("NormalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Method("StopMovement", &ScrollRect::StopMovement);
}

// The four names match the cases UiAnimator handles when it reads and applies a track; a new
// property needs a case in both of those, a place in the list of first values, and a name here.
REFLECT_ENUM(UiTrackProperty)
{
    type.Value("Scale", UiTrackProperty::Scale)
        .Value("Alpha", UiTrackProperty::Alpha)
        .Value("Position", UiTrackProperty::Position)
        .Value("Rotation", UiTrackProperty::Rotation);
}

// When `fromCurrent` is set, `from` is not used. Times are in seconds from the trigger: a delay of
// 0.1 with a duration of 0.25 ends at 0.35.
REFLECT_VALUE_TYPE(UiTrack)
{
    type.Field("property", &UiTrack::property)
        .Field("from", &UiTrack::from)
        .Field("to", &UiTrack::to)
        .Field("fromCurrent", &UiTrack::fromCurrent)
        .Field("duration", &UiTrack::duration)
        .Field("delay", &UiTrack::delay)
        .Field("ease", &UiTrack::ease);
}

// The tracks nest inside the clip, so a whole animation is written in one place. A `loops` of -1
// repeats forever, and looping repeats the whole sequence, delays included.
REFLECT_VALUE_TYPE(UiClip)
{
    type.Field("name", &UiClip::name)
        .Field("tracks", &UiClip::tracks)
        .Field("loops", &UiClip::loops)
        .Field("loopType", &UiClip::loopType)
        .Field("unscaled", &UiClip::unscaled);
}

// IsPlaying and CurrentClip have no setters, since they report what SetTrigger and Stop have done.
// CurrentClip keeps its name after the clip ends or is stopped, so IsPlaying is the one to ask
// whether anything still runs.
REFLECT_TYPE(UiAnimator, Component)
{
    type.Field("clips", &UiAnimator::clips)
        .Property("IsPlaying", &UiAnimator::IsPlaying)
        .Property("CurrentClip", &UiAnimator::CurrentClip)
        .Method("SetTrigger", &UiAnimator::SetTrigger)
        .Method("Stop", &UiAnimator::Stop);
}

} // namespace engine
