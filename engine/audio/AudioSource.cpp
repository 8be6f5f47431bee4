/*
 * Plays clips through the current AudioSystem and remembers the voice ids it gets back, with 0
 * meaning no main sound. A voice can end by itself, so whether one still sounds is asked of the
 * system. Without a current system, nothing is played.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

void AudioSource::SetVolume(float value)
{
    volume = std::clamp(value, 0.0f, 1.0f);
    // Only the main sound follows the change; one-shots keep the volume they started with.
    if (voice)
        if (AudioSystem* audio = AudioSystem::Current()) audio->SetVoiceVolume(voice, volume);
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled()) {
        Log::Warning("Audio: the source on \"" + Name() + "\" is disabled and can't play");
        return;
    }
    if (!clip) {
        Log::Warning("Audio: the source on \"" + Name() + "\" has no clip to play");
        return;
    }
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    // The old voice is stopped before its id is overwritten, as it could not be reached
    // afterwards.
    if (voice) audio->Stop(voice);
    voice = audio->Play(clip, volume, bus, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale)
{
    if (!oneShot || !IsActiveAndEnabled()) return;
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return;
    // Only the ones still sounding are worth remembering for Stop.
    std::erase_if(oneShots, [&](VoiceId id) { return !audio->IsPlaying(id); });
    // A negative scale counts as 0.
    oneShots.push_back(audio->Play(std::move(oneShot), volume * std::max(0.0f, volumeScale), bus, false));
}

void AudioSource::Stop()
{
    AudioSystem* audio = voice || !oneShots.empty() ? AudioSystem::Current() : nullptr;
    if (audio) {
        audio->Stop(voice);
        for (VoiceId id : oneShots) audio->Stop(id);
    }
    voice = 0;
    oneShots.clear();
}

bool AudioSource::IsPlaying() const
{
    if (!voice) return false;
    const AudioSystem* audio = AudioSystem::Current();
    return audio && audio->IsPlaying(voice);
}

void AudioSource::OnDisable() { Stop(); }

} // namespace engine
