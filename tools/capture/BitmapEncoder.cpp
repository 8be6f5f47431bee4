/*
 * Writes RGB pixels as an uncompressed 32-bit bitmap: a 54-byte header, then blue, green, red and
 * alpha for each pixel. An image of 2 by 1 has 8 data bytes and a file size of 62.
 */
#include "tools/capture/BitmapEncoder.h"

#include <algorithm>
#include <array>

namespace {

// The low byte goes first, as the format asks: 19778 is 0x4D42 and is stored as 0x42, 0x4D.
void Put16(std::array<char, 54>& header, std::size_t at, std::uint16_t value)
{
    header[at] = static_cast<char>(value & 0xFF);
    header[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::array<char, 54>& header, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i) header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

void BitmapEncoder::WriteBitmap(std::ostream& stream, int width, int height, const std::vector<std::uint8_t>& imageData)
{
    const std::size_t w = static_cast<std::size_t>(std::max(0, width));
    const std::size_t h = static_cast<std::size_t>(std::max(0, height));
    const std::size_t pixels = w * h;
    const auto dataSize = static_cast<std::uint32_t>(pixels * 4);

    std::array<char, 54> header{};
    Put16(header, 0, 19778); // "BM"
    Put32(header, 2, dataSize + 54);
    Put32(header, 10, 54);
    Put32(header, 14, 40);
    Put32(header, 18, static_cast<std::uint32_t>(width));
    // A positive height means the bottom row comes first, so imageData must hold its rows in that
    // order.
    Put32(header, 22, static_cast<std::uint32_t>(height));
    Put16(header, 26, 1);
    Put16(header, 28, 32);
    Put32(header, 34, dataSize);
    stream.write(header.data(), header.size());

    std::vector<char> out(pixels * 4);
    // Four bytes per pixel need no row padding. Pixels beyond the end of imageData come out opaque
    // black.
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::size_t in = p * 3;
        const bool known = in + 2 < imageData.size();
        out[p * 4] = known ? static_cast<char>(imageData[in + 2]) : 0;
        out[p * 4 + 1] = known ? static_cast<char>(imageData[in + 1]) : 0;
        out[p * 4 + 2] = known ? static_cast<char>(imageData[in]) : 0;
        out[p * 4 + 3] = static_cast<char>(255);
    }
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
}
