#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlApi.h"

namespace engine::gl {

/// Replaces `path` with `bytes` whole: written aside, synced, then renamed over it, so a crash
/// leaves the old file or the new one. False with the reason in `error`; no temporary file is left.
bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string& error);

/// Linked shader programs kept between launches, where the driver can hand them out as binaries:
/// linking every program from source is a good part of opening the window. One file holds them,
/// stamped with the driver (vendor, renderer, version) that made them; each program is found by a
/// hash of its sources, so a changed shader simply misses. A file that cannot be read, or that
/// another driver made, is ignored with a log line and written again; a binary the driver refuses
/// is linked from source. The file is replaced whole (temporary file, then rename).
class ProgramCache {
public:
    /// Reads `path` for the current context's driver; an empty path keeps nothing.
    explicit ProgramCache(std::string path);

    /// The key of a program made from these sources.
    static std::uint64_t KeyOf(const std::vector<const char*>& sources);

    /// A linked program from its stored binary, or 0 when none is stored or the driver refuses it.
    GLuint Load(std::uint64_t key);
    /// Keeps the binary of a program just linked from source (made with RetrievableHint).
    void Store(std::uint64_t key, GLuint program);
    /// Call between glCreateProgram and glLinkProgram, so the driver keeps the binary to hand out.
    void RetrievableHint(GLuint program) const;
    /// Writes the file when a program was stored since it was read; false (logged) when it cannot.
    bool Save();

    /// Programs loaded from binaries, and linked from source and stored, so far.
    int Loaded() const { return loaded; }
    int Stored() const { return stored; }
    bool Active() const { return active; }

private:
    struct Binary {
        GLenum format = 0;
        std::vector<std::uint8_t> bytes;
    };

    /// Reads the file; an error text when it will not do, empty when it did (or is missing).
    std::string Read();

    std::string path;
    std::string driver;
    bool active = false; // a path, and a driver that hands out binaries
    bool dirty = false;
    int loaded = 0;
    int stored = 0;
    std::map<std::uint64_t, Binary> binaries;
};

} // namespace engine::gl
