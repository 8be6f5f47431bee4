#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// PNG bytes of an image given as `channels` bytes a pixel (3: RGB, 4: RGBA), rows bottom first
/// (as read back from the GPU); empty when the image is empty.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels);
/// Writes EncodePng's bytes to a file (created or truncated). False when the file cannot be written.
bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int channels);

} // namespace engine
