#pragma once
#include "engine/core/Component.h"

/// Marks the ads debug console under the canvas; the host message ShowAdsConsole activates it.
class AdsConsole : public engine::Component {
public:
    const char* TypeName() const override { return "AdsConsole"; }
};
