#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays a clip from a game object: one main sound (Play, Stop, IsPlaying) and any number of
/// fire-and-forget one-shots on top. Everything it plays stops when it is disabled or destroyed.
class AudioSource : public Component {
public:
    const char* TypeName() const override { return "AudioSource"; }

    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<const AudioClip> value) { clip = std::move(value); }
    /// 0 to 1; a change reaches the main sound while it plays.
    float Volume() const { return volume; }
    void SetVolume(float value);
    /// Read when Play starts the clip.
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    AudioBus Bus() const { return bus; }
    void SetBus(AudioBus value) { bus = value; }

    /// Starts the clip from the beginning, replacing the main sound if it is still playing. A
    /// disabled source, or one without a clip, plays nothing (with a warning).
    void Play();
    /// Plays a clip once over whatever is playing, at `volumeScale` times the source's volume.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the main sound and the one-shots.
    void Stop();
    /// The main sound is playing (one-shots do not count).
    bool IsPlaying() const;

    void OnDisable() override;

private:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    VoiceId voice = 0;
    std::vector<VoiceId> oneShots;
};

} // namespace engine
