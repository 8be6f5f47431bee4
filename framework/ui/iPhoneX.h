#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Tandem {

/// A stand-in overlay showing where a notched phone's cut-outs would sit, for laying screens out;
/// it hides itself as soon as it is enabled, so players never see it.
class iPhoneX : public engine::Component {
public:
    const char* TypeName() const override { return "iPhoneX"; }

    engine::Ref<engine::Image> top;
    engine::Ref<engine::Image> bottom;

    void Reset();
    void OnEnable() override { Reset(); }
};

} // namespace Tandem
