#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/app/Platform.h"
#include "engine/audio/BuiltInSounds.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Runs during static initialisation and puts the system's factory in the registry, from which the
// Engine constructor makes it.
[[maybe_unused]] const bool registered = SystemRegistry::Register<AudioSystem>();

// Enough for the busiest moment of play: music, sirens, a crash and a burst of coins.
constexpr int MixerChannels = 32;

double Now() { return Engine::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0; }

} // namespace

AudioSystem::AudioSystem()
{
    if (!Application::IsHeadless()) OpenDevice();
}

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem* AudioSystem::Current()
{
    if (!Engine::HasCurrent()) {
        Log::Error("Audio: no engine is running");
        return nullptr;
    }
    return Engine::Current().System<AudioSystem>();
}

void AudioSystem::Shutdown()
{
    // Unlike Current, this stays quiet when there is no engine. The destructor calls CloseDevice
    // again later, which then returns at once because deviceOpen is false.
    if (AudioSystem* audio = Engine::HasCurrent() ? Engine::Current().System<AudioSystem>() : nullptr)
        audio->CloseDevice();
}

// ---- device ------------------------------------------------------------------------------------

void AudioSystem::OpenDevice()
{
    // No sound is no reason to stop the game: say so once and play on in silence.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no audio device, playing without sound (") + SDL_GetError() + ")");
        return;
    }
    audioStarted = true;
    // SDL's subsystems are started and stopped here, on the main thread, as SDL wants; the thread
    // only opens the device. Its errors are its own thread's, so it keeps the text.
    const auto open = [this] {
        openingSucceeded = Mix_OpenAudio(AudioClip::SampleRate, AUDIO_S16SYS, 2, 1024) == 0;
        if (openingSucceeded)
            Mix_AllocateChannels(MixerChannels);
        else
            openingError = Mix_GetError();
        openingDone = true;
    };
    if (Platform::HasThreads) {
        opening = std::thread(open);
        return;
    }
    // The browser opens its audio context without waiting anyway.
    open();
    TakeOpening();
}

void AudioSystem::AwaitDevice()
{
    if (opening.joinable()) TakeOpening();
}

void AudioSystem::TakeOpening()
{
    if (opening.joinable()) opening.join();
    openingDone = false;
    if (!openingSucceeded) {
        // SDL's audio stays initialised until the engine ends: stopping it waits for its device
        // watcher, which can take a tenth of a second, and the first frames would wait with it.
        Log::Warning("Audio: the audio device did not open, playing without sound (" + openingError + ")");
        return;
    }
    deviceOpen = true;
    // What started in silence and sounds until stopped goes on aloud; one-shots end in silence.
    for (Voice& voice : voices) {
        if (!voice.loop) continue;
        if (Mix_Chunk* chunk = ChunkFor(voice.clip)) voice.channel = Mix_PlayChannel(-1, chunk, -1);
        ApplyVolume(voice);
    }
}

void AudioSystem::CloseDevice()
{
    AwaitDevice();
    if (deviceOpen) {
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : chunks) Mix_FreeChunk(entry.second);
        chunks.clear();
        Mix_CloseAudio();
        deviceOpen = false;
    }
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = false;
}

Mix_Chunk* AudioSystem::ChunkFor(const std::shared_ptr<const AudioClip>& clip)
{
    if (auto it = chunks.find(clip.get()); it != chunks.end()) return it->second.second;
    // Through a WAV image in memory, so the mixer converts to whatever format the device took.
    const std::vector<std::uint8_t> wav = clip->ToWav();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warning("Audio: clip \"" + clip->Name() + "\" could not be loaded (" + Mix_GetError() + ")");
        return nullptr;
    }
    chunks.emplace(clip.get(), std::make_pair(clip, chunk));
    return chunk;
}

// ---- clips -------------------------------------------------------------------------------------

std::map<std::string, std::shared_ptr<const AudioClip>>& AudioSystem::Clips() const
{
    // Listed when first asked for; each is synthesised only when its samples are needed.
    if (!builtInsMade) {
        builtInsMade = true;
        for (auto& clip : BuiltInSounds()) clips[clip->Name()] = std::move(clip);
    }
    return clips;
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(const std::string& name) const
{
    if (auto it = Clips().find(name); it != clips.end()) return it->second;
    Log::Warning("Audio: no clip named \"" + name + "\"");
    return nullptr;
}

void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip)
{
    // Goes through Clips() so the built-ins are in the map first; made later, they would overwrite
    // an added clip of the same name.
    if (clip) Clips()[clip->Name()] = std::move(clip);
}

std::vector<std::string> AudioSystem::ClipNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, clip] : Clips()) names.push_back(name);
    return names;
}

// ---- voices ------------------------------------------------------------------------------------

VoiceId AudioSystem::Play(std::shared_ptr<const AudioClip> clip, float volume, AudioBus bus, bool loop)
{
    if (!clip) return 0;
    // Without a device a loop sounds (in silence) until stopped and needs none of its samples, so a
    // synthesised one is never made; a one-shot needs its length, and an empty clip plays nothing.
    if ((deviceOpen || !loop || clip->Made()) && clip->Samples().empty()) return 0;
    Voice voice{++lastVoice, clip, std::clamp(volume, 0.0f, 1.0f), bus, loop, Now(), -1};
    if (deviceOpen) {
        if (Mix_Chunk* chunk = ChunkFor(clip)) {
            voice.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            // A channel the mixer hands out again belongs to the new voice only.
            if (voice.channel >= 0)
                for (Voice& other : voices)
                    if (other.channel == voice.channel) other.channel = -1;
        }
    }
    voices.push_back(voice);
    ApplyVolume(voices.back());
    return voice.id;
}

void AudioSystem::Stop(VoiceId id)
{
    auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices.end()) return;
    if (deviceOpen && it->channel >= 0) Mix_HaltChannel(it->channel);
    voices.erase(it);
}

void AudioSystem::StopAll()
{
    if (deviceOpen) Mix_HaltChannel(-1);
    voices.clear();
}

bool AudioSystem::IsPlaying(VoiceId id) const
{
    const Voice* voice = Find(id);
    return voice && !Finished(*voice, Now());
}

void AudioSystem::SetVoiceVolume(VoiceId id, float volume)
{
    if (Voice* voice = Find(id)) {
        voice->volume = std::clamp(volume, 0.0f, 1.0f);
        ApplyVolume(*voice);
    }
}

bool AudioSystem::Finished(const Voice& voice, double now) const
{
    // A 0.25 second clip started at 10.0 is finished from 10.25 on; a looping voice never is.
    return !voice.loop && now - voice.startedAt >= voice.clip->Length();
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id)
{
    auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const
{
    auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == id; });
    return it == voices.end() ? nullptr : &*it;
}

void AudioSystem::Update()
{
    if (opening.joinable() && openingDone) TakeOpening();
    const double now = Now();
    std::erase_if(voices, [&](const Voice& v) { return Finished(v, now); });
}

// ---- volumes -----------------------------------------------------------------------------------

float AudioSystem::Volume(AudioBus bus) const { return BusOf(bus).volume; }

void AudioSystem::SetVolume(AudioBus bus, float volume)
{
    BusOf(bus).volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

bool AudioSystem::Muted(AudioBus bus) const { return BusOf(bus).muted; }

void AudioSystem::SetMuted(AudioBus bus, bool muted)
{
    BusOf(bus).muted = muted;
    ApplyVolumes();
}

void AudioSystem::SetMasterMuted(bool muted)
{
    masterMuted = muted;
    ApplyVolumes();
}

void AudioSystem::ApplyVolume(const Voice& voice) const
{
    if (!deviceOpen || voice.channel < 0) return;
    const Bus& bus = BusOf(voice.bus);
    // Muting sends volume 0 instead of halting, so the sound keeps its place and can be heard
    // again on unmute.
    const float level = masterMuted || bus.muted ? 0.0f : voice.volume * bus.volume;
    // A voice at 0.5 on a bus at 0.5 gives 0.25, and times MIX_MAX_VOLUME (128) that is 32.
    Mix_Volume(voice.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void AudioSystem::ApplyVolumes() const
{
    for (const Voice& voice : voices) ApplyVolume(voice);
}

} // namespace engine
