#pragma once
#include "engine/core/Component.h"

/// A burst that plays once where it is made and then removes itself: the coin's sparkle, a crash's
/// sparks. Every particle system under the object emits `burst` particles when it starts; the
/// object goes away after `lifetime` seconds of game time, once the particles have faded.
class OneShotEffect : public engine::Component {
public:
    const char* TypeName() const override { return "OneShotEffect"; }

    int burst = 16;
    float lifetime = 1.0f;

    void Start() override;
};
