#include "game/ui/GameSounds.h"

#include "engine/audio/AudioSystem.h"
#include "framework/persistence/Settings.h"

void GameSounds::ApplySettings()
{
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return;
    audio->SetMuted(engine::AudioBus::Music, !Tandem::Settings::MusicEnabled());
    audio->SetMuted(engine::AudioBus::Effects, !Tandem::Settings::SfxEnabled());
}

void GameSounds::Play(const std::string& clip, float volume)
{
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) return;
    audio->Play(audio->Clip(clip), volume, engine::AudioBus::Effects, false);
}
