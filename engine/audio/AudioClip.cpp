/*
 * Holds a clip's samples or the maker that produces them on first use, and writes them out as a
 * WAV image in memory. The Put helpers append little-endian fields, which WAV requires whatever
 * the machine's own byte order.
 */
#include "engine/audio/AudioClip.h"

#include <utility>

namespace engine {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Low half first: 0x12345678 is written as 78 56 34 12.
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

} // namespace

AudioClip::AudioClip(std::string name_, std::vector<std::int16_t> samples_)
    : name(std::move(name_)), samples(std::move(samples_))
{
}

AudioClip::AudioClip(std::string name_, Maker make_) : name(std::move(name_)), make(std::move(make_)) {}

void AudioClip::Make() const
{
    Maker maker = std::move(make);
    // An empty maker is what marks the clip as made, so Samples does not come here again.
    make = nullptr;
    samples = maker();
}

std::vector<std::uint8_t> AudioClip::ToWav() const
{
    const std::vector<std::int16_t>& samples = Samples();
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bits = 16;
    constexpr std::uint16_t blockAlign = channels * bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * blockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size excludes the tag and itself: 44 header bytes less 8. One second of sound has 88200
    // data bytes, giving 88236.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // integer PCM
    Put16(out, channels);
    Put32(out, SampleRate);
    Put32(out, SampleRate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the bit pattern, so -2 is stored as FE FF.
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace engine
