/*
 * Connects a slot bound in the editor to the event bus: enabling resolves the name and registers
 * OnEvent, disabling removes it, and each dispatch in between invokes the slot.
 */
#include "framework/events/EventListener.h"

#include "engine/reflect/Reflect.h"

#include "framework/events/EventDispatcher.h"

void EventListener::OnEnable()
{
    eventType = Tandem::EventTypeFromName(eventName).value_or(Tandem::EventType::None);
    if (eventType == Tandem::EventType::None) return;
    EventDispatcher::Instance().AddListener(eventType, EventDispatcher::Handler::Bind<&EventListener::OnEvent>(this),
                                            0);
}

void EventListener::OnDisable()
{
    // Uses the type OnEnable stored, not eventName, so a name edited while enabled still
    // unregisters under the right key.
    if (eventType == Tandem::EventType::None) return;
    EventDispatcher::Instance().RemoveListener(eventType,
                                               EventDispatcher::Handler::Bind<&EventListener::OnEvent>(this));
}

void EventListener::OnEvent(Tandem::EventType /*key*/, const std::any& /*data*/) { handler.Invoke(); }

REFLECT_TYPE(EventListener, engine::Component)
{
    type.Field("eventName", &EventListener::eventName).Field("handler", &EventListener::handler);
}
