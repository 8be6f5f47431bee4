/*
 * Draws 16 random bytes, overwrites the version and variant bits, then writes the bytes in order
 * as dashed hex text.
 */
#include "kit/base/GUIDAttribute.h"

#include <array>
#include <cstdint>
#include <random>

std::string GUIDAttribute::Generate()
{
    // A random (version 4, RFC 4122 variant) id from the system's entropy source, fresh per call.
    static std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = device();
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Keeps the low nibble: 0xab becomes 0x4b, so the third group starts with 4.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    // Keeps six bits: 0xff becomes 0xbf, so the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0f];
    }
    return text;
}
