/*
 * Keeps linked GL programs in a map from source hash to driver binary and carries that map between
 * launches in one file. The constructor fills the map through Read; Load then serves programs from
 * it, Store adds freshly linked ones, and Save writes the map back. A `dirty` flag, set when the
 * map no longer matches the file, decides whether Save writes at all. Without a path or driver
 * support `active` stays false and the GL-facing calls do nothing.
 */
#include "engine/render/ProgramCache.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/log/Log.h"

namespace engine::gl {
namespace {

// The file: "LDPC", the format's version, the driver's text, a checksum of what follows it, the
// count, then per program its key, binary format, length and bytes; numbers little-endian.
constexpr char Magic[4] = {'L', 'D', 'P', 'C'};
// Read accepts only an exact match, so a change to the layout needs a new number here; older files
// are then rebuilt.
constexpr std::uint32_t FormatVersion = 1;
// Bounds that no honest file comes near: a damaged length must not become a huge allocation.
constexpr std::uint32_t MaxPrograms = 4096;
// Read sizes the buffer before it knows the bytes are there, so this limit of 64 MiB a program is
// what bounds that allocation.
constexpr std::uint32_t MaxBinaryBytes = 64u << 20;
constexpr std::uint32_t MaxDriverText = 4096;

// FNV-1a. Passing an earlier result as `hash` continues it over another piece, and size 0 returns
// it unchanged without touching `data`. Both the stored keys and the checksum depend on it.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::string DriverText()
{
    // glGetString answers null on an error, which std::string must not be built from.
    const auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "?");
    };
    return text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " + text(GL_VERSION);
}

// Lowest byte first: the value 258 in 4 bytes becomes 2, 1, 0, 0.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// Reads the file's numbers in order; any read past the end fails the reader for good.
class Reader {
public:
    // Holds a reference, so the vector must outlive the reader.
    explicit Reader(const std::vector<std::uint8_t>& data) : data(data) {}
    bool Number(std::uint64_t& value, int bytes)
    {
        if (!Has(static_cast<std::size_t>(bytes))) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(data[at++]) << (8 * i);
        return true;
    }
    bool Bytes(void* out, std::size_t size)
    {
        if (!Has(size)) return false;
        std::memcpy(out, data.data() + at, size);
        at += size;
        return true;
    }
    std::size_t At() const { return at; }
    bool AtEnd() const { return at == data.size(); }

private:
    // Subtracting cannot wrap, as `at` never passes the end; `at + size` could overflow for a huge
    // size.
    bool Has(std::size_t size) const { return data.size() - at >= size; }
    const std::vector<std::uint8_t>& data;
    std::size_t at = 0;
};

} // namespace

ProgramCache::ProgramCache(std::string path_) : path(std::move(path_))
{
    active = !path.empty() && glapi::HasProgramBinaries();
    if (!active) return;
    // Must come before Read, which compares the file's driver text with it.
    driver = DriverText();
    const std::string problem = Read();
    if (problem.empty()) return;
    // Read may have added some programs before it met the damage.
    binaries.clear();
    dirty = true;
    Log::Info("Render: the program cache " + path + " " + problem + "; linking from source and writing it again");
}

std::uint64_t ProgramCache::KeyOf(const std::vector<const char*>& sources)
{
    std::uint64_t hash = Fnv(nullptr, 0);
    for (const char* source : sources) {
        hash = Fnv(source, std::strlen(source), hash);
        hash = Fnv("", 1, hash); // "ab" + "c" is not "a" + "bc"
    }
    return hash;
}

// Checks run from the outside in: magic, version, driver, checksum, then the entries. An early
// return can leave `binaries` half filled, which the constructor clears.
std::string ProgramCache::Read()
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {}; // none yet: the first launch writes it
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return "cannot be read";
    Reader reader(data);
    char magic[4] = {};
    std::uint64_t version = 0, driverLength = 0, checksum = 0, count = 0;
    if (!reader.Bytes(magic, 4) || std::memcmp(magic, Magic, 4) != 0 || !reader.Number(version, 4))
        return "is not a program cache";
    if (version != FormatVersion) return "has another format (" + std::to_string(version) + ")";
    if (!reader.Number(driverLength, 4) || driverLength > MaxDriverText) return "is damaged";
    std::string madeBy(driverLength, '\0');
    if (!reader.Bytes(madeBy.data(), madeBy.size())) return "is damaged";
    if (madeBy != driver) return "was made by another driver (" + madeBy + ")";
    // The number is read first, so At() then points just past it, at the count, where the
    // checksummed part begins.
    if (!reader.Number(checksum, 8) || Fnv(data.data() + reader.At(), data.size() - reader.At()) != checksum)
        return "is damaged";
    if (!reader.Number(count, 4) || count > MaxPrograms) return "is damaged";
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t key = 0, format = 0, length = 0;
        if (!reader.Number(key, 8) || !reader.Number(format, 4) || !reader.Number(length, 4) || length > MaxBinaryBytes)
            return "is damaged";
        Binary& binary = binaries[key];
        binary.format = static_cast<GLenum>(format);
        binary.bytes.resize(length);
        if (!reader.Bytes(binary.bytes.data(), binary.bytes.size())) return "is damaged";
    }
    if (!reader.AtEnd()) return "is damaged";
    return {};
}

GLuint ProgramCache::Load(std::uint64_t key)
{
    if (!active) return 0;
    const auto it = binaries.find(key);
    if (it == binaries.end()) return 0;
    const GLuint program = glCreateProgram();
    if (glapi::LoadProgramBinary(program, it->second.format, it->second.bytes)) {
        ++loaded;
        return program;
    }
    // The driver may turn down what it made before (an update it does not announce, say).
    Log::Info("Render: the driver refused a program of the program cache " + path + "; linking it from source");
    glDeleteProgram(program);
    // Dropped so that the next Save leaves it out; the 0 returned looks like a plain miss, and a
    // later Store can fill the key again.
    binaries.erase(it);
    dirty = true;
    return 0;
}

void ProgramCache::RetrievableHint(GLuint program) const
{
    if (active) glapi::MarkProgramRetrievable(program);
}

void ProgramCache::Store(std::uint64_t key, GLuint program)
{
    if (!active) return;
    // Filled aside, so a failed read leaves any entry already under the key as it was.
    Binary binary;
    if (!glapi::ReadProgramBinary(program, binary.format, binary.bytes)) return;
    binaries[key] = std::move(binary);
    dirty = true;
    ++stored;
}

bool ReplaceWhole(const std::string& path, std::string_view bytes, std::string& error)
{
    // A whole file or the old one: written aside, synced, then renamed over it.
    const std::string temporary = path + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    // Stops at the first failure. fflush hands stdio's buffer to the system and only then can
    // fsync put it on disk; both must precede the rename.
    bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0 &&
              fsync(fileno(out)) == 0;
    // Taken now because fclose may change errno.
    const std::string why = std::strerror(errno);
    // fclose stands first so that the file is closed even when a write failed.
    if (out) ok = std::fclose(out) == 0 && ok;
    std::error_code renamed;
    if (ok) std::filesystem::rename(temporary, path, renamed);
    if (ok && !renamed) return true;
    // A separate code, so that a failed removal does not hide the first error.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    error = ok ? renamed.message() : why;
    return false;
}

bool ProgramCache::Save()
{
    if (!active || !dirty) return true;
    // Built before the header, which carries its checksum.
    std::vector<std::uint8_t> body;
    Put(body, binaries.size(), 4);
    for (const auto& [key, binary] : binaries) {
        Put(body, key, 8);
        Put(body, binary.format, 4);
        Put(body, binary.bytes.size(), 4);
        body.insert(body.end(), binary.bytes.begin(), binary.bytes.end());
    }
    std::vector<std::uint8_t> file(std::begin(Magic), std::end(Magic));
    Put(file, FormatVersion, 4);
    Put(file, driver.size(), 4);
    file.insert(file.end(), driver.begin(), driver.end());
    Put(file, Fnv(body.data(), body.size()), 8);
    file.insert(file.end(), body.begin(), body.end());

    std::string why;
    if (!ReplaceWhole(path, {reinterpret_cast<const char*>(file.data()), file.size()}, why)) {
        Log::Warning("Render: cannot write the program cache " + path + " (" + why + ")");
        return false;
    }
    // Cleared only after success, so a failed Save is tried again by the next call.
    dirty = false;
    return true;
}

} // namespace engine::gl
