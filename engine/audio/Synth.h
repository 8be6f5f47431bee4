#pragma once
#include <cstdint>
#include <vector>

namespace engine {

/// Small signal toolkit for the sounds the game makes at start-up instead of shipping sound files.
/// Signals are floats in [-1, 1] at AudioClip::SampleRate.
class Synth {
public:
    enum class Wave { Sine, Square, Triangle, Saw };
    using Signal = std::vector<float>;

    static Signal Tone(float hz, double seconds, Wave wave = Wave::Sine);
    /// A pitch glide from one frequency to another (even steps in pitch, as the ear hears them).
    static Signal Sweep(float fromHz, float toHz, double seconds, Wave wave = Wave::Sine);
    /// A pitch that rises and falls between two frequencies once per cycle.
    static Signal Siren(float lowHz, float highHz, double cycleSeconds, double seconds, Wave wave = Wave::Triangle);
    /// White noise; the same seed gives the same noise.
    static Signal Noise(double seconds, std::uint32_t seed);
    static Signal Silence(double seconds);

    /// Linear fade in over `attack` and out over `release` seconds (clicks come from hard edges).
    static void Envelope(Signal& signal, double attack, double release);
    /// Exponential fade: the level halves every `halfLife` seconds.
    static void Decay(Signal& signal, double halfLife);
    /// One-pole low-pass filter.
    static void LowPass(Signal& signal, float cutoffHz);
    /// One-pole high-pass filter (what the low-pass takes away).
    static void HighPass(Signal& signal, float cutoffHz);
    /// Scales the signal so that its largest sample is `peak` (silence stays silent).
    static void Normalize(Signal& signal, float peak = 1.0f);
    /// Adds `add` times `gain` into `into` from `at` seconds on, growing `into` as needed.
    static void MixInto(Signal& into, const Signal& add, double at, float gain = 1.0f);
    /// `a` followed by `b`.
    static Signal Then(Signal a, const Signal& b);
    /// 16-bit samples, scaled by `gain` and clipped.
    static std::vector<std::int16_t> ToPcm(const Signal& signal, float gain = 1.0f);

    static std::size_t Samples(double seconds);
};

} // namespace engine
