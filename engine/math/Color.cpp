/*
 * Converts colours to and from hexadecimal text, two digits per channel, with 255 standing for a
 * full channel.
 */
#include "engine/math/Color.h"

#include <cstdio>

namespace engine {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ToByte(float channel)
{
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

} // namespace

bool Color::TryParseHtml(const std::string& text, Color& out)
{
    std::string s = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (s.size() != 6 && s.size() != 8) return false;
    // Alpha starts at 1, so six-digit text gives an opaque colour.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        int hi = HexDigit(s[i * 2]);
        int lo = HexDigit(s[i * 2 + 1]);
        // Failing here leaves out untouched, because it is assigned only after all digits have
        // parsed.
        if (hi < 0 || lo < 0) return false;
        // For example, "80" gives 8 * 16 + 0 = 128, or about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string Color::ToHexRGB() const
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return buf;
}

} // namespace engine
