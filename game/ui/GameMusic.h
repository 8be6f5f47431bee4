#pragma once
#include <any>

#include "engine/core/Component.h"
#include "framework/events/EventType.h"

/// The background tune: the object's audio source (a looping clip on the music bus) plays while
/// the component is enabled. While an advertisement plays its own sound, the game falls silent.
class GameMusic : public engine::Component {
public:
    const char* TypeName() const override { return "GameMusic"; }

    void OnAdsAudio(Tandem::EventType type, const std::any& data);

    void OnEnable() override;
    void OnDisable() override;
};
