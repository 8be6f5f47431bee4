#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/ScrollRect.h"

namespace Corvid {

/// Settles a scroll view on one of `snapCount` evenly spaced positions once the finger lets go.
class ScrollRectSnapper : public engine::Component {
public:
    const char* TypeName() const override { return "ScrollRectSnapper"; }

    engine::Ref<engine::ScrollRect> scrollRect;
    float snapSpeed = 0.1f;
    int snapCount = 1;
    bool vertical = false;
    bool horizontal = false;
    bool tempDisable = false;
    engine::Vector2 targetPos;

    float SnapSpeed() const { return snapSpeed / static_cast<float>(snapCount > 0 ? snapCount : 1); }
    /// Not suspended, and the primary finger is not held inside the view's viewport.
    bool Snapping() const;

    void Reset() { scrollRect = GetComponent<engine::ScrollRect>(); }
    void Awake() override;
    void Start() override { UpdateTarget(); }
    void Update() override;

private:
    void UpdateTarget();
};

} // namespace Corvid
