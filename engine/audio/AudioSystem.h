#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"

struct Mix_Chunk;

namespace engine {

/// The two mixes the player sets apart: music and sound effects.
enum class AudioBus { Music, Effects };

/// One playing sound; 0 is none.
using VoiceId = std::uint64_t;

/// Plays clips through SDL2_mixer and keeps the built-in sounds (BuiltInSounds), which it
/// synthesises when it is made. Headless runs, and runs where no audio device opens, play in
/// silence: every call works the same and a voice counts as playing for its clip's length (or until
/// stopped, when it loops), measured on the engine's clock.
///
/// One per engine (AudioSystem::Current). Unless headless, it starts opening the device as the
/// engine starts, on a thread of its own: opening can take a while (a sound server, a missing sound
/// card), and nothing waits for it. Sounds started meanwhile play in silence; once a frame finds the
/// device open, the loops among them (music, sirens) go on aloud. It closes the device when the
/// engine ends.
class AudioSystem final : public EngineSystem {
public:
    static constexpr int Order = SystemOrder::Audio;

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The current engine's system; none (with an error) without an engine.
    static AudioSystem* Current();
    /// Closes the current engine's device (sounds go on in silence); the app calls it before
    /// shutting SDL down.
    static void Shutdown();

    /// A device is open and sounds are heard.
    bool DeviceOpen() const { return deviceOpen; }
    /// Waits until the device has opened or failed to (at once when it is not opening).
    void AwaitDevice();

    /// The clip with that name, or none (with a warning).
    std::shared_ptr<const AudioClip> Clip(const std::string& name) const;
    /// Adds a clip, replacing one of the same name.
    void AddClip(std::shared_ptr<const AudioClip> clip);
    std::vector<std::string> ClipNames() const;

    /// Starts a clip; none for no clip. `volume` is 0 to 1, before the bus volume.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, AudioBus bus, bool loop);
    void Stop(VoiceId voice);
    void StopAll();
    bool IsPlaying(VoiceId voice) const;
    void SetVoiceVolume(VoiceId voice, float volume);

    float Volume(AudioBus bus) const;
    void SetVolume(AudioBus bus, float volume);
    bool Muted(AudioBus bus) const;
    void SetMuted(AudioBus bus, bool muted);
    /// Silences both buses without touching their own settings.
    bool MasterMuted() const { return masterMuted; }
    void SetMasterMuted(bool muted);

    /// Forgets voices that have finished.
    void Update() override;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        AudioBus bus;
        bool loop;
        double startedAt;
        int channel; // the mixer's channel, -1 when silent or taken over by a later voice
    };
    struct Bus {
        float volume = 1.0f;
        bool muted = false;
    };

    /// Starts opening the device; a frame (Update) or AwaitDevice takes the outcome.
    void OpenDevice();
    void TakeOpening();
    void CloseDevice();
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    bool Finished(const Voice& voice, double now) const;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Bus& BusOf(AudioBus bus) { return bus == AudioBus::Music ? music : effects; }
    const Bus& BusOf(AudioBus bus) const { return bus == AudioBus::Music ? music : effects; }
    void ApplyVolume(const Voice& voice) const;
    void ApplyVolumes() const;

    /// The clips, with the built-in sounds made on first use.
    std::map<std::string, std::shared_ptr<const AudioClip>>& Clips() const;

    bool audioStarted = false; // SDL's audio is initialised (with or without a device)
    bool deviceOpen = false;
    // The device's opening, while it runs: the thread, whether it has finished, and its outcome.
    std::thread opening;
    std::atomic<bool> openingDone{false};
    bool openingSucceeded = false;
    std::string openingError;
    mutable bool builtInsMade = false;
    mutable std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    // Device sounds by clip; the clip is held so its address is never reused while its sound lives.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, Mix_Chunk*>> chunks;
    std::vector<Voice> voices;
    VoiceId lastVoice = 0;
    Bus music, effects;
    bool masterMuted = false;
};

} // namespace engine
