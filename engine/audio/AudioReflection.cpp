// The audio source in the reflection registry, so that templates can carry sounds.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {
namespace {

std::string ClipName(const AudioSource& source) { return source.Clip() ? source.Clip()->Name() : std::string(); }

/// Assets name one of the built-in sounds ("coin"); an unknown name is a missing asset: a warning
/// from the audio system, and no clip.
void SetClipByName(AudioSource& source, const std::string& name)
{
    AudioSystem* audio = name.empty() ? nullptr : AudioSystem::Current();
    source.SetClip(audio ? audio->Clip(name) : nullptr);
}

} // namespace

REFLECT_ENUM(AudioBus) { type.Value("Music", AudioBus::Music).Value("Effects", AudioBus::Effects); }

REFLECT_TYPE(AudioSource, Component)
{
    type.Property("Clip", &ClipName, &SetClipByName)
        .Property("Volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("Loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("Bus", &AudioSource::Bus, &AudioSource::SetBus)
        .Property("IsPlaying", &AudioSource::IsPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

} // namespace engine
