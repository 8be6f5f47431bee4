/*
 * Builds sounds as plain vectors of float samples. Pitched generators share Oscillate and differ
 * only in the frequency function they hand it, while shapers such as Envelope and LowPass rewrite
 * a signal in place. Durations in seconds become sample counts through Samples. Mixing may push
 * values past 1, and only ToPcm clips, so Normalize belongs after the last mix and before ToPcm.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr double Rate = AudioClip::SampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;

/// One period of the wave at phase in [0, 1).
float Shape(Synth::Wave wave, double phase)
{
    switch (wave) {
    case Synth::Wave::Sine: return static_cast<float>(std::sin(TwoPi * phase));
    case Synth::Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
    // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back the same way.
    case Synth::Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Synth::Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

/// Oscillator with a frequency that may change every sample; the phase carries on so glides stay
/// smooth.
template <typename Frequency> Synth::Signal Oscillate(double seconds, Synth::Wave wave, Frequency frequencyAt)
{
    Synth::Signal out(Synth::Samples(seconds));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = Shape(wave, phase);
        phase += frequencyAt(static_cast<double>(i) / Rate) / Rate;
        // Keeps only the fraction, since Shape expects a phase in [0, 1).
        phase -= std::floor(phase);
    }
    return out;
}

} // namespace

// Negative times give zero samples, and a fractional sample is dropped.
std::size_t Synth::Samples(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * Rate); }

Synth::Signal Synth::Tone(float hz, double seconds, Wave wave)
{
    return Oscillate(seconds, wave, [hz](double) { return static_cast<double>(hz); });
}

Synth::Signal Synth::Sweep(float fromHz, float toHz, double seconds, Wave wave)
{
    // Equal times multiply the pitch equally: 440 to 880 Hz passes about 622 Hz halfway, not 660.
    // Both frequencies must be above zero.
    const double ratio = static_cast<double>(toHz) / fromHz;
    return Oscillate(seconds, wave, [=](double t) { return fromHz * std::pow(ratio, t / seconds); });
}

Synth::Signal Synth::Siren(float lowHz, float highHz, double cycleSeconds, double seconds, Wave wave)
{
    return Oscillate(seconds, wave, [=](double t) {
        // Position within the cycle, 0 to 1: from 650 to 950 Hz with a one-second cycle, t = 1.25
        // gives c = 0.25, up = 0.5 and 800 Hz.
        const double c = t / cycleSeconds - std::floor(t / cycleSeconds);
        const double up = c < 0.5 ? 2.0 * c : 2.0 - 2.0 * c;
        return lowHz + (highHz - lowHz) * up;
    });
}

Synth::Signal Synth::Noise(double seconds, std::uint32_t seed)
{
    // Its own generator: sounds must not move the game's seeded random sequence.
    std::uint32_t state = seed ? seed : 0x9e3779b9u;
    Signal out(Samples(seconds));
    for (float& s : out) {
        // Xorshift would stay at zero forever, hence the replacement for a zero seed.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        s = static_cast<float>(state / 2147483647.5 - 1.0);
    }
    return out;
}

Synth::Signal Synth::Silence(double seconds) { return Signal(Samples(seconds), 0.0f); }

void Synth::Envelope(Signal& signal, double attack, double release)
{
    const std::size_t n = signal.size();
    // Fades are cut to the signal's length; where they overlap, both factors apply. A zero-length
    // fade skips its loop, so nothing divides by zero.
    const std::size_t a = std::min(n, Samples(attack));
    const std::size_t r = std::min(n, Samples(release));
    for (std::size_t i = 0; i < a; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(a);
    for (std::size_t i = 0; i < r; ++i) signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(r);
}

void Synth::Decay(Signal& signal, double halfLife)
{
    if (halfLife <= 0.0) return;
    // Multiplied over halfLife * Rate samples, this factor comes to 0.5.
    const double perSample = std::pow(0.5, 1.0 / (halfLife * Rate));
    double level = 1.0;
    for (float& s : signal) {
        s = static_cast<float>(s * level);
        level *= perSample;
    }
}

void Synth::LowPass(Signal& signal, float cutoffHz)
{
    const double alpha = 1.0 - std::exp(-TwoPi * cutoffHz / Rate);
    double y = 0.0;
    for (float& s : signal) {
        y += alpha * (s - y);
        s = static_cast<float>(y);
    }
}

void Synth::HighPass(Signal& signal, float cutoffHz)
{
    // Filtered on a copy, because LowPass overwrites its input and the original is still needed
    // for the subtraction.
    Signal low = signal;
    LowPass(low, cutoffHz);
    for (std::size_t i = 0; i < signal.size(); ++i) signal[i] -= low[i];
}

void Synth::Normalize(Signal& signal, float peak)
{
    float largest = 0.0f;
    for (float s : signal) largest = std::max(largest, std::abs(s));
    if (largest <= 0.0f) return;
    for (float& s : signal) s *= peak / largest;
}

void Synth::MixInto(Signal& into, const Signal& add, double at, float gain)
{
    const std::size_t start = Samples(at);
    // Only ever grows; a start past the old end leaves silence between.
    if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0f);
    for (std::size_t i = 0; i < add.size(); ++i) into[start + i] += add[i] * gain;
}

Synth::Signal Synth::Then(Signal a, const Signal& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::int16_t> Synth::ToPcm(const Signal& signal, float gain)
{
    std::vector<std::int16_t> out(signal.size());
    // Clamping comes first: 1.2 would scale to 39320, beyond 16 bits.
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(signal[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return out;
}

} // namespace engine
