#pragma once
#include <any>

#include "framework/events/EventType.h"
#include "framework/events/PriorityEventDispatcher.h"

/// The application's event bus. Every event of the game is raised with empty data; listeners read
/// the state they need themselves. A registered handler is called until it is removed, so a
/// receiver unregisters before it goes away.
class EventDispatcher : public PriorityEventDispatcher<Tandem::EventType, std::any, Tandem::EventTypeComparer> {
public:
    /// The one bus, created on first use and kept until the process ends.
    static EventDispatcher& Instance();
};
