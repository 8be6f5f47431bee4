#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Clips everything below it to its screen rectangle (the axis-aligned bounds of its corners), both
/// for drawing and for pointer hits. A scroll view puts one on its viewport.
class RectMask final : public Component {
public:
    const char* TypeName() const override { return "RectMask"; }
};

} // namespace engine
