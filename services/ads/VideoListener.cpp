/*
 * Keeps a bindable copy of the facade's rewarded-video availability. The bus event only triggers a
 * fresh read, its payload being ignored; a value that differs is stored, raised to the data
 * binders and then passed to `listener`.
 */
#include "services/ads/VideoListener.h"

#include "engine/reflect/Reflect.h"
#include "framework/events/EventDispatcher.h"
#include "services/ads/Mediation.h"

REFLECT_TYPE(VideoListener, engine::Component) { type.Property("Available", &VideoListener::Available); }

namespace {

EventDispatcher::Handler Handler(VideoListener* listener)
{
    return EventDispatcher::Handler::Bind<&VideoListener::OnAdsChanged>(listener);
}

} // namespace

void VideoListener::OnEnable()
{
    EventDispatcher::Instance().AddListener(Tandem::EventType::IncentivizedAvailabilityChanged, Handler(this), 0);
    SetAvailable(Mediation::IsRewardedAvailable());
}

void VideoListener::OnDisable()
{
    EventDispatcher::Instance().RemoveListener(Tandem::EventType::IncentivizedAvailabilityChanged, Handler(this));
}

void VideoListener::OnAdsChanged(Tandem::EventType, const std::any&) { SetAvailable(Mediation::IsRewardedAvailable()); }

void VideoListener::SetAvailable(bool value)
{
    if (available == value) return;
    // Stored before anyone is told, because GetData on the next line reads it back for the
    // binders.
    available = value;
    dataChanged.Raise(this, GetData());
    listener.Invoke(value);
}
