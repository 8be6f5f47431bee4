#pragma once
#include <any>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventSlot.h"
#include "framework/events/EventType.h"

/// Runs an editor-bound slot whenever the named bus event is raised, while the component is enabled.
class EventListener : public engine::Component {
public:
    std::string eventName;
    engine::EventSlot handler;
    /// Resolved from eventName on enable; None when the name is not an event's.
    Tandem::EventType eventType = Tandem::EventType::None;

    void OnEnable() override;
    void OnDisable() override;
    void OnEvent(Tandem::EventType key, const std::any& data);

    const char* TypeName() const override { return "EventListener"; }
};
