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
constexpr const char* NewBestClip = "newbest";
constexpr const char* BuyClip = "buy";

// A car pulling away: a low growl that revs up, with a little tyre hiss on top.
std::vector<std::int16_t> MakeSend()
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
    return Synth::ToPcm(s);
}

// A new best score: a quick climb of bright notes with a shimmer on the last, above the win's jingle.
std::vector<std::int16_t> MakeNewBest()
{
    using engine::Synth;
    Synth::Signal s;
    const float notes[] = {784.0f, 988.0f, 1175.0f, 1568.0f, 1976.0f}; // G5 B5 D6 G6 B6
    for (int i = 0; i < 5; ++i) {
        Synth::Signal note = Synth::Tone(notes[i], i == 4 ? 0.6 : 0.1, Synth::Wave::Square);
        Synth::LowPass(note, 4000.0f);
        Synth::Decay(note, i == 4 ? 0.25 : 0.06);
        Synth::Envelope(note, 0.004, 0.03);
        Synth::MixInto(s, note, 0.07 * i);
    }
    Synth::Signal shimmer = Synth::Siren(2300.0f, 2700.0f, 0.05, 0.5, Synth::Wave::Sine);
    Synth::Decay(shimmer, 0.2);
    Synth::Envelope(shimmer, 0.01, 0.1);
    Synth::MixInto(s, shimmer, 0.28, 0.25f);
    Synth::Normalize(s, 0.7f);
    return Synth::ToPcm(s);
}

// A purchase: two short bell strikes, a fifth apart.
std::vector<std::int16_t> MakeBuy()
{
    using engine::Synth;
    Synth::Signal s;
    const float notes[] = {1319.0f, 1976.0f}; // E6 B6
    for (int i = 0; i < 2; ++i) {
        Synth::Signal note = Synth::Tone(notes[i], 0.35, Synth::Wave::Sine);
        Synth::MixInto(note, Synth::Tone(notes[i] * 2.76f, 0.35, Synth::Wave::Sine), 0.0, 0.3f);
        Synth::Decay(note, 0.09);
        Synth::Envelope(note, 0.002, 0.05);
        Synth::MixInto(s, note, 0.08 * i);
    }
    Synth::Normalize(s, 0.7f);
    return Synth::ToPcm(s);
}

struct MadeClip {
    const char* name;
    std::vector<std::int16_t> (*make)(); // synthesises the clip when it is first needed
};
constexpr MadeClip GameClips[] = {{SendClip, MakeSend}, {NewBestClip, MakeNewBest}, {BuyClip, MakeBuy}};

// Heard peaks (clip peak × volume, in dBFS) are listed in docs/decisions/feel.md; the rule: a near
// miss and a chain are the loudest things in play, a crash and the end jingles next, the sends and
// lone passes under them, coins, ticks and buttons quietest.
struct MixEntry {
    const char* clip;
    float volume;
};
constexpr MixEntry Mix[] = {
    {"nearmiss", 1.0f}, {"chain", 0.95f}, {"crash", 0.8f}, {"win", 0.8f},  {"newbest", 0.8f}, {"lose", 0.6f},
    {"buy", 0.4f},      {"pass", 0.6f},   {"send", 0.5f},  {"coin", 0.3f}, {"tick", 0.35f},   {"click", 0.3f},
};

std::shared_ptr<const engine::AudioClip> Find(engine::AudioSystem& audio, const std::string& name)
{
    // The game's own clips join the engine's the first time they are asked for.
    for (const MadeClip& made : GameClips) {
        if (name != made.name) continue;
        const std::vector<std::string> names = audio.ClipNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            audio.AddClip(std::make_shared<engine::AudioClip>(made.name, made.make));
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
