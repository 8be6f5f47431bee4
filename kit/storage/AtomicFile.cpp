#include "kit/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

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

/// Starts writing the file's data to disk without waiting, so that the flushes that follow find
/// it under way and the file system can gather them.
void StartWriteBack([[maybe_unused]] int fd)
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

/// Six characters, as mkstemp puts in place of its XXXXXX.
std::string RandomName()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random;
    thread_local pid_t seededIn = 0;
    // A forked child would go on with its parent's sequence: each process seeds its own.
    if (seededIn != ::getpid()) {
        seededIn = ::getpid();
        random.seed(std::random_device{}());
    }
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name(6, 'X');
    for (char& c : name) c = letters[pick(random)];
    return name;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return ::lstat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string DirectoryOf(const std::string& path)
{
    std::filesystem::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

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
    Group group;
    return group.Stage(path, bytes, error) && group.Commit(error);
}

AtomicFile::Group::~Group() { Discard(); }

bool AtomicFile::Group::Stage(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    Staged staged{path, path + TemporarySuffix + "XXXXXX"};
    staged.fd = ::mkstemp(staged.temporary.data());
    if (staged.fd < 0) {
        error = Reason("cannot create a temporary file for", path, errno);
        return false;
    }
    if (!WriteAll(staged.fd, bytes)) {
        error = Reason("cannot write", staged.temporary, errno);
        ::close(staged.fd);
        ::unlink(staged.temporary.c_str());
        return false;
    }
    StartWriteBack(staged.fd);
    staged_.push_back(std::move(staged));
    return true;
}

bool AtomicFile::Group::StageLink(const std::string& path, const std::string& source,
                                  std::span<const std::uint8_t> bytes, bool onDisk, std::string& error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = path + TemporarySuffix + RandomName();
        if (::link(source.c_str(), temporary.c_str()) != 0) {
            if (errno == EEXIST) continue;
            break; // no hard links here: a copy does the same
        }
        // A source not known to be on disk (another program's, say) is flushed like a staged file.
        const int fd = onDisk ? -1 : ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (!onDisk && fd < 0) {
            ::unlink(temporary.c_str());
            break;
        }
        staged_.push_back({path, std::move(temporary), fd, true});
        return true;
    }
    return Stage(path, bytes, error);
}

bool AtomicFile::Group::Commit(std::string& error)
{
    for (Staged& staged : staged_) {
        if (staged.fd < 0) continue; // a second name of a file on disk already
        if (::fsync(staged.fd) != 0) {
            error = Reason("cannot flush", staged.temporary, errno);
            Discard();
            return false;
        }
        const int fd = std::exchange(staged.fd, -1);
        if (::close(fd) != 0) {
            error = Reason("cannot close", staged.temporary, errno);
            Discard();
            return false;
        }
    }
    std::vector<std::string> directories;
    for (Staged& staged : staged_) {
        if (::rename(staged.temporary.c_str(), staged.path.c_str()) != 0) {
            error = Reason("cannot rename into place", staged.temporary, errno);
            Discard();
            return false;
        }
        // Renaming one name of a file over another name of it does nothing: the temporary stays.
        if (staged.linked && SameFile(staged.temporary, staged.path)) ::unlink(staged.temporary.c_str());
        staged.temporary.clear();
        std::string directory = DirectoryOf(staged.path);
        if (std::find(directories.begin(), directories.end(), directory) == directories.end())
            directories.push_back(std::move(directory));
    }
    const std::string first = staged_.empty() ? std::string() : staged_.front().path;
    staged_.clear();
    // The renames themselves are only durable once the directory entries are on disk.
    for (const std::string& directory : directories) {
        Descriptor dir{::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
            // Some file systems cannot flush a directory; the new files are in place all the same.
            if (errno != EINVAL && errno != ENOTSUP) {
                error = Reason("cannot flush the directory of", first, errno);
                return false;
            }
        }
    }
    return true;
}

void AtomicFile::Group::Discard()
{
    for (Staged& staged : staged_) {
        if (staged.fd >= 0) ::close(staged.fd);
        if (!staged.temporary.empty()) ::unlink(staged.temporary.c_str());
    }
    staged_.clear();
}

} // namespace Corvid
