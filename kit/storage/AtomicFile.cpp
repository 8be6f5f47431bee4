/*
 * Moves whole files between disk and memory with POSIX calls. Reading checks type and size on the
 * open descriptor before it allocates, then loops until the buffer is full or the file ends.
 * Replacing goes through a temporary sibling that is written, flushed, closed and renamed in that
 * order, so the target name never refers to half-written bytes. Errors are turned into text at
 * once, before a later call can overwrite errno.
 */
#include "kit/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Corvid {
namespace {

std::string Reason(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// Closes a descriptor however the function that opened it returns.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
    // Closes early so that the caller sees close's result; fd becomes -1 so that the destructor
    // does not close the number again.
    int Release()
    {
        int result = ::close(fd);
        fd = -1;
        return result;
    }
};

// A write may take only part of the bytes: if 4 of 10 go out, the next call sends the other 6 from
// offset 4. An interrupted call is retried with `done` unchanged, and an empty span succeeds
// without a call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

AtomicFile::ReadResult AtomicFile::Read(const std::string& path, std::size_t maxSize)
{
    // Starts as Failed, so the early returns below need only fill in the error.
    ReadResult result;
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT) {
            result.status = ReadStatus::Missing;
            return result;
        }
        result.error = Reason("cannot open", path, errno);
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.error = Reason("cannot inspect", path, errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = path + " is not a regular file";
        return result;
    }
    // A file of exactly maxSize bytes is still accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize) {
        result.error = path + " holds " + std::to_string(info.st_size) + " bytes, more than the " +
                       std::to_string(maxSize) + " a data file may hold";
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < result.bytes.size()) {
        ssize_t n = ::read(file.fd, result.bytes.data() + done, result.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = Reason("cannot read", path, errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0) break; // shrank while we read: what we have is what the file holds now
        done += static_cast<std::size_t>(n);
    }
    result.bytes.resize(done);
    result.status = ReadStatus::Ok;
    return result;
}

bool AtomicFile::Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    namespace fs = std::filesystem;
    fs::path target(path);
    // A bare name such as "save.dat" has no parent path, so the directory to flush is the current
    // one.
    fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");

    std::string temporary = path + TemporarySuffix + "XXXXXX";
    // mkstemp replaces the X's in this buffer, so `temporary` then holds the real name that rename
    // and unlink need.
    Descriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) {
        error = Reason("cannot create a temporary file for", path, errno);
        return false;
    }
    auto fail = [&](const char* what) {
        error = Reason(what, temporary, errno);
        if (file.fd >= 0) file.Release();
        ::unlink(temporary.c_str());
        return false;
    };
    if (!WriteAll(file.fd, bytes)) return fail("cannot write");
    // Must precede the rename, or after a power loss the new name could refer to data that never
    // reached the disk.
    if (::fsync(file.fd) != 0) return fail("cannot flush");
    if (file.Release() != 0) return fail("cannot close");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot rename into place");

    // The rename itself is only durable once the directory entry is on disk.
    Descriptor dir{::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
        // Some file systems cannot flush a directory; the new file is in place all the same.
        if (errno != EINVAL && errno != ENOTSUP) {
            error = Reason("cannot flush the directory of", path, errno);
            return false;
        }
    }
    return true;
}

} // namespace Corvid
