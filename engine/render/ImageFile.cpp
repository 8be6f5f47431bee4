/*
 * Turns raw pixels in memory into PNG bytes and, if asked, into a file. The input rows are copied
 * in reverse order into a scratch buffer, the encoder hands its output to a callback that grows a
 * byte vector, and the file writer saves that vector. An empty vector is the sign of failure that
 * passes from encoding to writing.
 */
#include "engine/render/ImageFile.h"

#include <cstring>
#include <fstream>

// Private copy of the encoder: static functions, so another user of the header cannot clash.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

void Append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels)
{
    std::vector<std::uint8_t> png;
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4) return png;
    // PNG rows run top first: flip the rows.
    const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    // Rows are packed without padding, so input row y lands at height - 1 - y: with height 3, row
    // 0 goes to row 2 and row 1 stays.
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    pixels + static_cast<std::size_t>(y) * row, row);
    stbi_write_png_to_func(Append, &png, width, height, channels, flipped.data(), static_cast<int>(row));
    return png;
}

bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int channels)
{
    // Encoding comes before the file is opened, so a rejected image leaves an existing file
    // untouched.
    const std::vector<std::uint8_t> png = EncodePng(pixels, width, height, channels);
    if (png.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

} // namespace engine
