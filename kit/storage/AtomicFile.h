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

    class Group;
};

/// Several files replaced in one go, with as few waits for the disk as their order allows. Each
/// file is staged first: written to a temporary file beside it (named as Write names its own), its
/// way to the disk started. Commit then flushes every staged file, renames them into place in the
/// order they were staged and flushes their directories once. A process killed during Commit
/// leaves the first files renamed and the others as they were, each whole; once Commit returns
/// true all of them are on disk. What was staged and not renamed is removed when the group ends.
class AtomicFile::Group {
public:
    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    ~Group();

    /// Stages `bytes` as the new `path`. False with the reason when the temporary file cannot be
    /// written.
    bool Stage(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    /// Stages the file `source` as it is now as the new `path`, as a second name of it (a hard
    /// link: nothing is copied). Where the file system has no hard links it stages a copy of
    /// `bytes`, which must be what `source` holds. `onDisk`: the source is known to be on disk
    /// already (it was flushed when it was put in place), so Commit need not flush it again.
    bool StageLink(const std::string& path, const std::string& source, std::span<const std::uint8_t> bytes, bool onDisk,
                   std::string& error);
    /// Puts every staged file in place; false with the reason at the first step that fails (the
    /// files renamed before it stay, the others are untouched).
    bool Commit(std::string& error);

private:
    struct Staged {
        std::string path;
        std::string temporary;
        int fd = -1;
        bool linked = false;
    };
    std::vector<Staged> staged_;
    void Discard();
};

} // namespace Corvid
