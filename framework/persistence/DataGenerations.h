#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tandem {

/// A data file's bytes kept with the generation before them and a digest of both. The file itself
/// stays exactly what the runtime's formatter reads and writes; beside it, "<path>.previous" holds
/// the last good generation and "<path>.digest" (a few lines of text, checked by a digest of its
/// own) the SHA-256 of each. A save writes and flushes all three first, then renames them into
/// place in an order that leaves a whole generation readable whenever the process is killed:
/// previous first, then the digests, then the file; the folder is flushed once at the end. The
/// previous generation is the old file itself under its second name (a hard link) where the file
/// system has them. A file without digests (written before them, or by another program) is
/// trusted as it is.
class DataGenerations {
public:
    static constexpr const char* PreviousSuffix = ".previous";
    static constexpr const char* DigestSuffix = ".digest";

    struct Read {
        /// The bytes of a good generation; none when the file is missing or cannot be read.
        std::optional<std::vector<std::uint8_t>> bytes;
        bool missing = false;
        std::string error;
        /// Set when the file does not match its digest: what is wrong (the bytes, if any, are then
        /// the previous generation's).
        std::string damaged;
        /// The bytes come from the previous generation.
        bool fromPrevious = false;
    };

    /// The newest good generation of `path`, reading at most `maxSize` bytes a file.
    static Read Load(const std::string& path, std::size_t maxSize);
    /// Makes `bytes` the new generation of `path`; false with the reason when it cannot.
    static bool Save(const std::string& path, std::span<const std::uint8_t> bytes, std::size_t maxSize,
                     std::string& error);
    /// Removes the file with its previous generation and digests.
    static void Remove(const std::string& path);
    /// The three names a generation of `path` uses.
    static std::vector<std::string> Files(const std::string& path);
};

} // namespace Tandem
