#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

/// Uncompressed 32-bit BMP files, the recorder's frame format: every image viewer opens them and
/// writing one costs no encoding time on the writer thread.
class BitmapEncoder {
public:
    /// A 54-byte header, then the pixels as BGRA with opaque alpha. `imageData` is packed RGB, rows
    /// bottom first (as read back from the GPU), width × height pixels; a shorter buffer is padded
    /// with black so the file always matches its header.
    static void WriteBitmap(std::ostream& stream, int width, int height, const std::vector<std::uint8_t>& imageData);
};
