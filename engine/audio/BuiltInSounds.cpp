#include "engine/audio/BuiltInSounds.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

using Signal = Synth::Signal;
using Wave = Synth::Wave;

// Every clip peaks at the same level, below full scale so that several sounds can play at once
// without clipping; how loud each is heard is the mix's business (the volume it is played at).
constexpr float Level = 0.7f;

/// A clip synthesised when it is first needed.
std::shared_ptr<const AudioClip> Make(const std::string& name, std::function<Signal()> synthesise, float peak = Level)
{
    return std::make_shared<AudioClip>(name, [synthesise = std::move(synthesise), peak] {
        Signal signal = synthesise();
        Synth::Normalize(signal, peak);
        return Synth::ToPcm(signal);
    });
}

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

Signal Tap()
{
    Signal s = Synth::Tone(880.0f, 0.06);
    Synth::Decay(s, 0.012);
    Synth::Envelope(s, 0.002, 0.01);
    return s;
}

Signal Click()
{
    Signal s = Synth::Tone(1760.0f, 0.03, Wave::Square);
    Synth::LowPass(s, 4000.0f);
    Synth::Envelope(s, 0.001, 0.02);
    return s;
}

Signal Coin()
{
    // Soft and bright: a coin comes often, so it stays light (triangles, no square buzz).
    Signal first = Synth::Tone(1976.0f, 0.05, Wave::Triangle);
    Signal second = Synth::Tone(2637.0f, 0.18, Wave::Triangle);
    Synth::Decay(second, 0.05);
    Signal s = Synth::Then(first, second);
    Synth::Envelope(s, 0.002, 0.03);
    return s;
}

Signal Pass()
{
    Signal s = Synth::Sweep(440.0f, 880.0f, 0.18, Wave::Triangle);
    Synth::Envelope(s, 0.01, 0.06);
    return s;
}

Signal NearMiss()
{
    // A car rushing past the ear: bright air that swells and falls, under a whistle that shoots up
    // and a high sting at its top.
    Signal air = Synth::Noise(0.42, 7);
    Synth::HighPass(air, 700.0f);
    Synth::LowPass(air, 6000.0f);
    Synth::Envelope(air, 0.16, 0.26);
    Signal whistle = Synth::Sweep(520.0f, 1900.0f, 0.24, Wave::Saw);
    Synth::LowPass(whistle, 5000.0f);
    Synth::Envelope(whistle, 0.04, 0.08);
    Signal sting = Synth::Tone(Note(27), 0.26, Wave::Square); // C7
    Synth::LowPass(sting, 7000.0f);
    Synth::Decay(sting, 0.06);
    Synth::Envelope(sting, 0.003, 0.05);
    Signal s = air;
    Synth::MixInto(s, whistle, 0.04, 1.2f);
    Synth::MixInto(s, sting, 0.22, 0.7f);
    return s;
}

/// One step of a chain: a bell-like ding whose pitch climbs a major pentatonic scale with every car
/// of the chain, from E5 up.
Signal ChainStep(int step)
{
    const int scale[] = {0, 2, 4, 7, 9};
    const int i = step - 1;
    const int semitones = 7 + scale[i % 5] + 12 * (i / 5);
    const float hz = Note(semitones);
    Signal s = Synth::Tone(hz, 0.32, Wave::Square);
    Synth::LowPass(s, 5000.0f);
    Signal octave = Synth::Tone(hz * 2.0f, 0.32, Wave::Triangle);
    Synth::MixInto(s, octave, 0.0, 0.6f);
    Signal sparkle = Synth::Noise(0.03, 31);
    Synth::HighPass(sparkle, 4000.0f);
    Synth::MixInto(s, sparkle, 0.0, 0.4f);
    Synth::Decay(s, 0.09);
    Synth::Envelope(s, 0.002, 0.06);
    return s;
}

Signal Tick()
{
    // A wood block: a short high knock for each second of a countdown.
    Signal s = Synth::Tone(1400.0f, 0.05);
    Signal knock = Synth::Noise(0.01, 13);
    Synth::LowPass(knock, 3000.0f);
    Synth::MixInto(s, knock, 0.0, 0.5f);
    Synth::Decay(s, 0.012);
    Synth::Envelope(s, 0.001, 0.01);
    return s;
}

Signal Crash()
{
    Signal s = Synth::Noise(0.9, 11);
    Synth::LowPass(s, 2500.0f);
    Synth::Decay(s, 0.15);
    Signal thump = Synth::Sweep(90.0f, 40.0f, 0.4);
    Synth::Decay(thump, 0.1);
    Synth::MixInto(s, thump, 0.0, 0.8f);
    Synth::Envelope(s, 0.002, 0.1);
    return s;
}

Signal Siren()
{
    // Two whole pitch cycles, so the pitch carries on when it loops; the short fades at both ends
    // keep the seam from clicking.
    Signal s = Synth::Siren(650.0f, 950.0f, 1.0, 2.0, Wave::Triangle);
    Synth::LowPass(s, 3000.0f);
    Synth::Envelope(s, 0.005, 0.005);
    return s;
}

Signal Win()
{
    Signal s;
    const int steps[] = {3, 7, 10, 15}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Signal note = Synth::Tone(Note(steps[i]), i == 3 ? 0.5 : 0.12, Wave::Triangle);
        Synth::Decay(note, i == 3 ? 0.2 : 0.08);
        Synth::Envelope(note, 0.005, 0.03);
        Synth::MixInto(s, note, 0.1 * i);
    }
    return s;
}

Signal Lose()
{
    Signal s = Synth::Sweep(440.0f, 110.0f, 0.6, Wave::Saw);
    Synth::LowPass(s, 1500.0f);
    Synth::Envelope(s, 0.01, 0.2);
    return s;
}

Signal Music()
{
    // Four bars at 120 beats a minute: a bass note per beat and an arpeggio in eighths, over
    // C, A minor, F and G.
    constexpr double Beat = 0.5;
    const int roots[] = {-21, -24, -28, -26}; // C3 A2 F2 G2
    const int chords[][3] = {{3, 7, 10}, {0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}};
    Signal s = Synth::Silence(16 * Beat);
    for (int bar = 0; bar < 4; ++bar) {
        for (int beat = 0; beat < 4; ++beat) {
            const double at = (bar * 4 + beat) * Beat;
            Signal bass = Synth::Tone(Note(roots[bar]), Beat * 0.9, Wave::Triangle);
            Synth::Envelope(bass, 0.01, 0.1);
            Synth::MixInto(s, bass, at, 0.6f);
            for (int half = 0; half < 2; ++half) {
                const int step = chords[bar][(beat * 2 + half) % 3];
                Signal note = Synth::Tone(Note(step), Beat * 0.45, Wave::Square);
                Synth::LowPass(note, 2500.0f);
                Synth::Decay(note, 0.1);
                Synth::Envelope(note, 0.005, 0.05);
                Synth::MixInto(s, note, at + half * Beat * 0.5, 0.25f);
            }
        }
    }
    s.resize(Synth::Samples(16 * Beat)); // exactly four bars, for a seamless loop
    return s;
}

} // namespace

std::vector<std::shared_ptr<const AudioClip>> BuiltInSounds()
{
    std::vector<std::shared_ptr<const AudioClip>> clips = {
        Make("tap", Tap),           Make("click", Click), Make("coin", Coin),          Make("pass", Pass),
        Make("nearmiss", NearMiss), Make("crash", Crash), Make("siren", Siren, 0.32f), Make("win", Win),
        Make("lose", Lose),         Make("tick", Tick),   Make("music", Music, 0.42f)};
    for (int step = 1; step <= ChainSteps; ++step)
        clips.push_back(Make("chain" + std::to_string(step), [step] { return ChainStep(step); }));
    return clips;
}

} // namespace engine
