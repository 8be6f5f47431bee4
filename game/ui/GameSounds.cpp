#include "game/ui/GameSounds.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/BuiltInSounds.h"
#include "engine/audio/Synth.h"
#include "framework/persistence/Settings.h"

namespace {

constexpr const char* SendClip = "send";

// A car pulling away: a low growl that revs up, with a little tyre hiss on top.
std::shared_ptr<const engine::AudioClip> MakeSend()
{
    using engine::Synth;
    Synth::Signal s = Synth::Sweep(95.0f, 230.0f, 0.24, Synth::Wave::Saw);
    Synth::LowPass(s, 900.0f);
    Synth::Signal hiss = Synth::Noise(0.16, 5);
    Synth::LowPass(hiss, 3500.0f);
    Synth::Decay(hiss, 0.05);
    Synth::MixInto(s, hiss, 0.0, 0.25f);
    Synth::Envelope(s, 0.01, 0.08);
    Synth::Normalize(s, 0.7f);
    return std::make_shared<engine::AudioClip>(SendClip, Synth::ToPcm(s));
}

// Heard peaks (clip peak × volume, in dBFS) are listed in docs/decisions/feel.md; the rule: a near
// miss and a chain are the loudest things in play, a crash and the end jingles next, the sends and
// lone passes under them, coins, ticks and buttons quietest.
struct MixEntry {
    const char* clip;
    float volume;
};
constexpr MixEntry Mix[] = {
    {"nearmiss", 1.0f}, {"chain", 0.95f}, {"crash", 0.8f}, {"win", 0.8f},   {"lose", 0.6f},
    {"pass", 0.6f},     {"send", 0.5f},   {"coin", 0.3f},  {"tick", 0.35f}, {"click", 0.3f},
};

std::shared_ptr<const engine::AudioClip> Find(engine::AudioSystem& audio, const std::string& name)
{
    // The game's own clips join the engine's the first time they are asked for.
    if (name == SendClip) {
        const std::vector<std::string> names = audio.ClipNames();
        if (std::find(names.begin(), names.end(), name) == names.end()) audio.AddClip(MakeSend());
    }
    return audio.Clip(name);
}

} // namespace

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
    audio->Play(Find(*audio, clip), volume * MixVolume(clip), engine::AudioBus::Effects, false);
}

std::string GameSounds::PassClip(int consecutive)
{
    if (consecutive <= 0) return "pass";
    return "chain" + std::to_string(std::min(consecutive, engine::ChainSteps));
}

void GameSounds::PlayPass(int consecutive) { Play(PassClip(consecutive)); }

float GameSounds::MixVolume(const std::string& clip)
{
    // The chain's steps share one entry.
    const std::string entry = clip.rfind("chain", 0) == 0 ? "chain" : clip;
    for (const MixEntry& e : Mix)
        if (entry == e.clip) return e.volume;
    return 1.0f;
}
