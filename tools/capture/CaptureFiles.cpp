/*
 * Turns arbitrary text into one path component, byte by byte, and joins it to a directory.
 */
#include "tools/capture/CaptureFiles.h"

std::string CaptureFiles::SafeFileName(std::string_view name)
{
    std::string safe;
    for (char c : name.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        safe += (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) ? '_' : c;
    }
    if (safe.empty()) return "capture";
    // Only the first byte needs changing: ".." becomes "_.", an ordinary name.
    if (safe.front() == '.') safe.front() = '_';
    return safe;
}

std::string CaptureFiles::InDirectory(const std::string& directory, std::string_view name)
{
    return directory + "/" + SafeFileName(name);
}
