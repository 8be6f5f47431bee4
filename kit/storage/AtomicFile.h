#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Corvid {

/// Whole-file reads and crash-safe replacement of small data files.
class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Failed };

    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::vector<std::uint8_t> bytes;
        std::string error; // why, when Failed
    };

    /// The whole file. A file larger than `maxSize` bytes, or that is not a regular file, fails
    /// without being read, so a huge or odd file cannot exhaust memory.
    static ReadResult Read(const std::string& path, std::size_t maxSize);

    /// Replaces `path` with `bytes`: writes a temporary file in the same directory, flushes it to
    /// disk, renames it over the old file and flushes the directory. A process killed at any point
    /// leaves either the old file or the new one, never a torn one. False with the reason in `error`
    /// when it fails; the old file is then untouched and no temporary file is left behind.
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    /// Write's temporary file for `path` is `path` + TemporarySuffix + six random characters.
    static constexpr const char* TemporarySuffix = ".tmp-";
};

} // namespace Corvid
