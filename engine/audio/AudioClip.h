#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A named sound: mono 16-bit PCM at the engine's sample rate. Clips are plain data; the audio system
/// turns them into device sounds when it has a device. A synthesised clip is made when its samples
/// (or its length) are first asked for, on the thread that asks; a run that plays nothing aloud
/// never makes it.
class AudioClip {
public:
    static constexpr int SampleRate = 44100;
    using Maker = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, std::vector<std::int16_t> samples);
    /// A clip whose samples `make` answers when they are first needed.
    AudioClip(std::string name, Maker make);

    const std::string& Name() const { return name; }
    const std::vector<std::int16_t>& Samples() const
    {
        if (make) Make();
        return samples;
    }
    /// Seconds.
    double Length() const { return static_cast<double>(Samples().size()) / SampleRate; }
    /// The samples are there (a clip made on demand has been asked for them).
    bool Made() const { return !make; }
    /// The clip as the bytes of a WAV file, the form the mixer loads from memory.
    std::vector<std::uint8_t> ToWav() const;

private:
    void Make() const;

    std::string name;
    mutable std::vector<std::int16_t> samples;
    mutable Maker make;
};

} // namespace engine
