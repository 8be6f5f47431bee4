/*
 * Moves or shrinks a RectTransform by the top and bottom amounts of the pads whose conditions hold
 * on the running device. Conditions are looked up by name in a fixed table of getters, and a pad
 * counts when all its known conditions agree. Apply computes from the layout remembered at first
 * use rather than the current one, so repeated calls do not add up, and Restore writes that layout
 * back.
 */
#include "framework/ui/Padinator.h"

#include <cmath>

#include "bridge/native/Device.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/text/Format.h"
#include "engine/ui/RectTransform.h"

namespace Tandem {

bool Padinator::Conditions::Android() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }
// A pad that requires iOS is thus never accepted, while the negated condition always holds.
bool Padinator::Conditions::iOS() { return false; }
bool Padinator::Conditions::iPhoneX() { return Device::iPhoneX(); }
bool Padinator::Conditions::Tablet() { return Device::IsTablet(); }

const std::vector<Padinator::ConditionPropertyInfo>& Padinator::Conditions::Properties()
{
    // Built once and not changed afterwards, so the pointers Property hands out, which each
    // ConditionInfo caches, stay valid.
    static const std::vector<ConditionPropertyInfo> properties{
        {"Android", "Is", "Not", &Android},          {"iOS", "Is", "Not", &iOS},
        {"iPhoneX", "Is", "Not", &iPhoneX},          {"Tablet", "Is", "Not", &Tablet},
        {"BannerAds", "Has", "Not Has", &BannerAds},
    };
    return properties;
}

const std::vector<std::string>& Padinator::Conditions::Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& p : Properties()) list.push_back(p.name);
        return list;
    }();
    return names;
}

const Padinator::ConditionPropertyInfo* Padinator::Conditions::Property(const std::string& name)
{
    for (const auto& p : Properties())
        if (p.name == name) return &p;
    return nullptr;
}

const Padinator::ConditionPropertyInfo* Padinator::ConditionInfo::Property() const
{
    // The lookup runs once and a failed one is remembered as null, so propertyName must be final
    // before the first call, even one made through ToString.
    if (!resolved) resolved = Conditions::Property(propertyName);
    return *resolved;
}

std::string Padinator::ConditionInfo::ToString() const
{
    const ConditionPropertyInfo* p = Property();
    const std::string word = p ? (negate ? p->negative : p->positive) : (negate ? "Not" : "Is");
    return engine::Format("{0} {1}", word, propertyName);
}

// Joins the conditions with "and": a true value with negate set gives false. Unknown names are
// skipped, and a pad without conditions is accepted.
bool Padinator::Pad::Accept() const
{
    bool result = true;
    for (const ConditionInfo& c : conditions)
        if (const ConditionPropertyInfo* p = c.Property()) result = result && (p->value() != c.negate);
    return result;
}

std::string Padinator::Pad::ToString() const
{
    std::string text;
    for (const ConditionInfo& c : conditions) text += (text.empty() ? "" : " && ") + c.ToString();
    return text;
}

Padinator::Padinator()
{
    // A new component starts with one pad, 85 at the bottom when iPhoneX holds.
    Pad pad;
    pad.bottom = 85.0f;
    ConditionInfo notched;
    notched.propertyName = "iPhoneX";
    pad.conditions.push_back(notched);
    pads.push_back(pad);
}

engine::RectTransform* Padinator::Rect() const { return GetComponent<engine::RectTransform>(); }

engine::Vector2 Padinator::OriginalPosition()
{
    // Taken at the first call and kept from then on, so it must run before the rect is moved;
    // without a rect, zero is remembered.
    if (!_originalPosition) _originalPosition = Rect() ? Rect()->AnchoredPosition() : engine::Vector2{};
    return *_originalPosition;
}

engine::Vector2 Padinator::OriginalOffsetMin()
{
    if (!_originalOffsetMin) _originalOffsetMin = Rect() ? Rect()->OffsetMin() : engine::Vector2{};
    return *_originalOffsetMin;
}

engine::Vector2 Padinator::OriginalOffsetMax()
{
    if (!_originalOffsetMax) _originalOffsetMax = Rect() ? Rect()->OffsetMax() : engine::Vector2{};
    return *_originalOffsetMax;
}

void Padinator::Log(float shift, const std::string& text) const
{
    // The cast drops the fraction, so a shift of 0.5 is applied but not logged.
    if (static_cast<int>(shift) != 0) engine::Log::Info(engine::Format("<color=blue>{0}</color>", text));
}

void Padinator::Apply()
{
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    // Every original is taken before anything moves, so later reads start from the editor's layout.
    const engine::Vector2 position = OriginalPosition();
    const engine::Vector2 offsetMin = OriginalOffsetMin();
    const engine::Vector2 offsetMax = OriginalOffsetMax();
    const std::string& name = GetGameObject()->Name();
    const engine::Vector2 anchorMin = rect->AnchorMin();
    const engine::Vector2 anchorMax = rect->AnchorMax();
    const engine::Vector2 span = anchorMax - anchorMin;
    // Anchors less than 0.01 apart count as one point: the rect has a fixed size and is moved
    // through its anchored position. Otherwise its offsets are changed.
    if (span.x * span.x + span.y * span.y < 0.0001f) {
        float y = position.y;
        for (const Pad& pad : pads) {
            if (!pad.Accept()) continue;
            // Bottom pads push up and top pads push down: from y 10, a pad with bottom 85 and top
            // 20 gives 75.
            y += pad.bottom - pad.top;
            // Absolute values are summed so that a pad whose top and bottom cancel out is still
            // logged.
            Log(std::fabs(pad.bottom) + std::fabs(pad.top), engine::Format("[{0}] Apply '{1}'", name, pad.ToString()));
        }
        rect->SetAnchoredPosition({position.x, y});
        return;
    }
    float sumBottom = 0.0f;
    float sumTop = 0.0f;
    for (const Pad& pad : pads) {
        if (!pad.Accept()) continue;
        const std::string text = engine::Format("[{0}] Apply '{1}'", name, pad.ToString());
        sumBottom += pad.bottom;
        Log(pad.bottom, text);
        sumTop += pad.top;
        Log(pad.top, text);
    }
    // The cast truncates: anchors from 0 to 1 give -1 and take this branch, while 0 to 0.5 gives
    // -0.5, cut to 0, and takes the other.
    if (static_cast<int>(anchorMin.y - anchorMax.y) != 0) {
        // Each edge moves inwards by its own sum: with bottom 85 and top 20 the rect loses 105 of
        // its height.
        rect->SetOffsetMin({offsetMin.x, offsetMin.y + sumBottom});
        rect->SetOffsetMax({offsetMax.x, offsetMax.y - sumTop});
    } else {
        // Both offsets move by the same amount, so the height is kept: bottom 85 and top 20 shift
        // the rect up by 65.
        const float d = sumBottom - sumTop;
        rect->SetOffsetMin({offsetMin.x, offsetMin.y + d});
        rect->SetOffsetMax({offsetMax.x, offsetMax.y + d});
    }
}

void Padinator::Restore()
{
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    const engine::Vector2 span = rect->AnchorMax() - rect->AnchorMin();
    // The same test as in Apply, so the values written back are the ones Apply changed, provided
    // the anchors stayed as they were. Called before any Apply, it records the current layout and
    // changes nothing.
    if (span.x * span.x + span.y * span.y < 0.0001f) {
        rect->SetAnchoredPosition(OriginalPosition());
    } else {
        rect->SetOffsetMin(OriginalOffsetMin());
        rect->SetOffsetMax(OriginalOffsetMax());
    }
}

REFLECT_VALUE_TYPE(Padinator::ConditionInfo)
{
    type.Field("negate", &Padinator::ConditionInfo::negate)
        .Field("propertyName", &Padinator::ConditionInfo::propertyName);
}

REFLECT_VALUE_TYPE(Padinator::Pad)
{
    type.Field("top", &Padinator::Pad::top)
        .Field("bottom", &Padinator::Pad::bottom)
        .Field("conditions", &Padinator::Pad::conditions);
}

REFLECT_TYPE(Padinator, engine::Component)
{
    type.Field("pads", &Padinator::pads)
        .Method("Apply", &Padinator::Apply)
        .Method("Restore", &Padinator::Restore)
        .Method("ApplyNewResolution", &Padinator::ApplyNewResolution);
}

} // namespace Tandem
