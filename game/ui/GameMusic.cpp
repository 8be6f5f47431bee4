/*
 * Plays the object's audio source while enabled and mutes the master output between the
 * advertisement start and finish events. One handler serves both events, and OnAdsAudio tells them
 * apart by type.
 */
#include "game/ui/GameMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "framework/events/EventDispatcher.h"

REFLECT_TYPE(GameMusic, engine::Component) {}

namespace {

EventDispatcher::Handler Handler(GameMusic* music)
{
    // Bound afresh on each call, so removing a listener relies on the same method and object
    // matching, not on a stored handle.
    return EventDispatcher::Handler::Bind<&GameMusic::OnAdsAudio>(music);
}

void SetHushed(bool hushed)
{
    if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetMasterMuted(hushed);
}

} // namespace

void GameMusic::OnEnable()
{
    EventDispatcher::Instance().AddListener(Tandem::EventType::AdsAudioStart, Handler(this), 0);
    EventDispatcher::Instance().AddListener(Tandem::EventType::AdsAudioFinihs, Handler(this), 0);
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    // A source that is already playing is left alone, so the tune is not restarted.
    if (source && source->Clip() && source->IsActiveAndEnabled() && !source->IsPlaying()) source->Play();
}

void GameMusic::OnDisable()
{
    EventDispatcher::Instance().RemoveListener(Tandem::EventType::AdsAudioStart, Handler(this));
    EventDispatcher::Instance().RemoveListener(Tandem::EventType::AdsAudioFinihs, Handler(this));
    // Once unsubscribed, the finish event can no longer lift the mute, so disabling in the middle
    // of an advertisement has to do it here.
    SetHushed(false);
}

void GameMusic::OnAdsAudio(Tandem::EventType type, const std::any&)
{
    SetHushed(type == Tandem::EventType::AdsAudioStart);
}
