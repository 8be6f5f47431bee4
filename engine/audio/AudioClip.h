#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A named sound: mono 16-bit PCM at the engine's sample rate. Clips are plain data; the audio system
/// turns them into device sounds when it has a device.
class AudioClip {
public:
    static constexpr int SampleRate = 44100;

    AudioClip(std::string name, std::vector<std::int16_t> samples);

    const std::string& Name() const { return name; }
    const std::vector<std::int16_t>& Samples() const { return samples; }
    /// Seconds.
    double Length() const { return static_cast<double>(samples.size()) / SampleRate; }
    /// The clip as the bytes of a WAV file, the form the mixer loads from memory.
    std::vector<std::uint8_t> ToWav() const;

private:
    std::string name;
    std::vector<std::int16_t> samples;
};

} // namespace engine
